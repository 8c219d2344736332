// Counts the calls of the global operator new made by the calling thread, so that a benchmark
// can show that an operation leaves the heap alone.
#pragma once

#include <cstdint>

namespace HeapCount {
std::uint64_t Allocations();
}
