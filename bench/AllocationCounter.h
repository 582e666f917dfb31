#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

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

// Reports the allocations of a benchmark's loop as "allocs/iter".
inline void ReportAllocations(benchmark::State& state, const AllocationScope& scope) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
}

}  // namespace Brindlewood::Bench
