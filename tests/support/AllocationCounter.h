#pragma once

#include <cstdint>

namespace TestSupport {

// Heap allocations made through operator new since the test program started; the test program
// replaces the global operator new to count them. Compare two readings around the code to check.
[[nodiscard]] int64_t AllocationCount();

}  // namespace TestSupport
