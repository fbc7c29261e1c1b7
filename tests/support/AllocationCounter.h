#pragma once

#include <cstdint>

namespace TestSupport {

// Heap allocations made through operator new since the test program started; the test program
// replaces the global operator new to count them. Compare two readings around the code to check.
[[nodiscard]] int64_t AllocationCount();

// Allocations our own code made while the watch is on: an operator new whose first caller outside
// the C++ runtime library lies in the test program itself. What a shared library does on its own
// account (the GL driver, its shader compiler, SDL) is left out, even when it goes through operator
// new, and so is everything made with plain malloc, which our code does not call. The watch walks
// the stack of every allocation, so it is for counting windows of a few hundred frames.
class OwnAllocationWatch {
public:
    OwnAllocationWatch();
    OwnAllocationWatch(const OwnAllocationWatch&) = delete;
    OwnAllocationWatch& operator=(const OwnAllocationWatch&) = delete;
    ~OwnAllocationWatch();

    // Allocations of our code since the watch began.
    [[nodiscard]] int64_t count() const;
    // Where the latest of them was made: the return addresses up from operator new, for a report
    // (addr2line -e on the test program turns them into lines). Zero where there is none.
    [[nodiscard]] const uintptr_t* lastStack(int& depth) const;
};

}  // namespace TestSupport
