#pragma once

#include <cstdint>

// Counts every heap allocation of the process (operator new is replaced in the .cpp).
// Benchmarks read the count before and after the work they measure.
namespace Brindlewood::Bench {

uint64_t AllocationCount();

// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    uint64_t count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

}  // namespace Brindlewood::Bench
