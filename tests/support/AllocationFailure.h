#pragma once
// A program linking vilk_allocation_failure has its global allocation
// functions replaced so that a test can make allocations fail where it
// wants: memory running out in the middle of work, without a machine that
// runs out of it. Until armed, every allocation succeeds.
#include <cstddef>

namespace vilk::test {

// Allocation number n from now on (0 the next one) fails, the ones after
// succeed again.
void FailAllocationNumber(long n);
// Every allocation of at least `bytes` fails from now on.
void FailAllocationsFrom(std::size_t bytes);
// Allocations succeed again; true when one failed since the last arming.
bool AllowAllocations();

// Arms a failure for one scope; the allocations succeed again after it.
class AllocationFailureScope {
 public:
  AllocationFailureScope() = default;
  ~AllocationFailureScope() { AllowAllocations(); }
  AllocationFailureScope(const AllocationFailureScope&) = delete;
  AllocationFailureScope& operator=(const AllocationFailureScope&) = delete;
};

}  // namespace vilk::test
