#pragma once
#include <cstdint>

// Counts heap allocations made through the global operator new (linked into every benchmark).
namespace bench {
uint64_t AllocationCount();
}  // namespace bench
