/*
 * Replaces the global operator new and delete so that a test can make chosen allocations fail, by
 * their place in the sequence or by their size. Both limits may be set together, and they stay in
 * force for the whole process until AllowAllocations lifts them and tells whether one struck.
 */
#include "support/AllocationFailure.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
long gCountdown = -1;        // allocations left before the one that fails
std::size_t gLargest = kNever;  // allocations from this size fail
bool gFailed = false;

bool Fails(std::size_t n) {
  bool fail = n >= gLargest;
  // The countdown comes first in the test so that it moves even when the size limit already fails
  // the request. Set to 2, it lets two allocations pass, fails the third and rests at -1.
  if (gCountdown >= 0) fail = gCountdown-- == 0 || fail;
  if (fail) gFailed = true;
  return fail;
}

void* Allocate(std::size_t n) {
  // malloc(0) may return null, which would look like a failure.
  return Fails(n) ? nullptr : std::malloc(n == 0 ? 1 : n);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// The model store's large chunks ask for large-page alignment.
void* operator new(std::size_t n, std::align_val_t a) {
  const auto align = static_cast<std::size_t>(a);
  if (Fails(n)) throw std::bad_alloc();
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128.
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace vilk::test {

void FailAllocationNumber(long n) {
  gFailed = false;
  gCountdown = n;
}

void FailAllocationsFrom(std::size_t bytes) {
  gFailed = false;
  gLargest = bytes;
}

bool AllowAllocations() {
  gCountdown = -1;
  gLargest = kNever;
  return gFailed;
}

}  // namespace vilk::test
