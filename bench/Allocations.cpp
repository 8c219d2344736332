#include "Allocations.h"

#include <cstdlib>
#include <new>

// Every allocation of the run but the over-aligned ones comes through here (the library's array
// and nothrow forms call it), so that a figure's can be counted; per thread, since the toolkit's
// own threads allocate at their own pace.
namespace {
thread_local std::uint64_t AllocationCount = 0;
}

std::uint64_t Allocations() {
    return AllocationCount;
}

void* operator new(std::size_t Size) {
    ++AllocationCount;
    if (void* P = std::malloc(Size == 0 ? 1 : Size))
        return P;
    throw std::bad_alloc();
}
void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}
