#pragma once

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>

// FUZZ_CHECK(condition): a property every input must keep. A broken one is reported through the
// sanitizers' report channel (which stays open while the fuzzer closes stderr) and aborts, so
// libFuzzer saves the input as a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            __sanitizer_report_error_summary("FUZZ_CHECK failed: " #condition " at " __FILE__ ":" \
                                             FUZZ_CHECK_LINE_TEXT(__LINE__));                     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

#define FUZZ_CHECK_LINE_TEXT(line) FUZZ_CHECK_LINE_TEXT_2(line)
#define FUZZ_CHECK_LINE_TEXT_2(line) #line
