// The speed run's count of heap allocations: it replaces the global operator new, so that a
// benchmark can count what the code it measures allocates.
#pragma once

#include <cstdint>

// The calls of the global operator new this thread has made.
std::uint64_t Allocations();
