#include "HeapCount.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread: the toolkit's own threads allocate at their own pace.
thread_local std::uint64_t Count = 0;

void* Allocate(std::size_t Size) {
    ++Count;
    if (void* P = std::malloc(Size == 0 ? 1 : Size))
        return P;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t Size, std::align_val_t Align) {
    ++Count;
    const std::size_t A = static_cast<std::size_t>(Align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* P = std::aligned_alloc(A, (Size + A - 1) / A * A))
        return P;
    throw std::bad_alloc();
}

} // namespace

std::uint64_t HeapCount::Allocations() {
    return Count;
}

void* operator new(std::size_t Size) {
    return Allocate(Size);
}
void* operator new[](std::size_t Size) {
    return Allocate(Size);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    ++Count;
    return std::malloc(Size == 0 ? 1 : Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    ++Count;
    return std::malloc(Size == 0 ? 1 : Size);
}
void* operator new(std::size_t Size, std::align_val_t Align) {
    return AllocateAligned(Size, Align);
}
void* operator new[](std::size_t Size, std::align_val_t Align) {
    return AllocateAligned(Size, Align);
}

void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete[](void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete(void* P, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t, std::align_val_t) noexcept {
    std::free(P);
}
