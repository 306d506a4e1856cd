/*
 * Replaces the global operator new and delete so that a test can make chosen allocations fail. The
 * replaced forms of new all end in Allocate, which obeys a countdown and a size limit held in
 * globals. A test sets one, runs its code, then calls AllowAllocations to lift both and learn
 * whether anything failed.
 */
#include "AllocationFailure.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
long gCountdown = -1;        // allocations left before the one that fails
std::size_t gLargest = kNever;  // allocations from this size fail
bool gFailed = false;

void* Allocate(std::size_t n) {
  bool fail = n >= gLargest;
  // With a count of 2 two allocations pass and the third fails; the count is then -1, so later
  // ones pass again.
  if (gCountdown >= 0) fail = gCountdown-- == 0 || fail;
  if (fail) {
    gFailed = true;
    return nullptr;
  }
  // malloc(0) may return null, which would look like a failure.
  return std::malloc(n == 0 ? 1 : n);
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
