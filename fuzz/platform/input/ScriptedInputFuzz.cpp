// One line of an input script: an event that keeps to the script's ranges, or an error that says
// why not. Never an exception or a crash.
#include "platform/input/ScriptedInput.h"
#include "support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void CheckEvent(const Platform::ScriptedInputEvent& e) {
    using Kind = Platform::ScriptedInputEvent::Kind;
    FUZZ_CHECK(e.frame >= 1);
    FUZZ_CHECK(e.kind >= Kind::Touch && e.kind <= Kind::Quit);
    if (e.kind == Kind::Touch) {
        FUZZ_CHECK(e.finger >= 0 && e.finger <= 1000);
        FUZZ_CHECK(e.phase >= Platform::ScriptedInputEvent::Phase::Began &&
                   e.phase <= Platform::ScriptedInputEvent::Phase::Canceled);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto event = Platform::ScriptedInput::ParseLine(line, error)) {
        CheckEvent(*event);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    // As a test injects a line: the frame may be left out.
    error.clear();
    if (const auto event = Platform::ScriptedInput::ParseLine(line, error, 7)) {
        CheckEvent(*event);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
