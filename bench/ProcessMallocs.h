#pragma once

#include <cstdint>

namespace BenchSupport {

// Every malloc, calloc, realloc and aligned allocation the whole process made since it started,
// the GL driver's and SDL's included: the benchmark program puts its own counting entry points in
// front of the C library's. Compare two readings around the frames to count.
[[nodiscard]] int64_t ProcessMallocCount();

}  // namespace BenchSupport
