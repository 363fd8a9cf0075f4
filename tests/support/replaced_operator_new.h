#pragma once
// The replaceable forms of the global operator new and delete for a test
// program that watches its allocations, all going through two functions the
// program defines: TestAllocate (a block of at least `size` bytes, or
// std::bad_alloc) and TestRelease (a block from it, or nullptr). Include
// this in exactly one file of the program.

#include <cstddef>
#include <new>

void* TestAllocate(std::size_t size);
void TestRelease(void* block) noexcept;

void* operator new(std::size_t size) { return TestAllocate(size); }
void* operator new[](std::size_t size) { return TestAllocate(size); }
void operator delete(void* block) noexcept { TestRelease(block); }
void operator delete[](void* block) noexcept { TestRelease(block); }
void operator delete(void* block, std::size_t) noexcept { TestRelease(block); }
void operator delete[](void* block, std::size_t) noexcept { TestRelease(block); }
// The nothrow forms too, so that every block reaches the matching release.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return TestAllocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block, const std::nothrow_t&) noexcept { TestRelease(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { TestRelease(block); }
