// A text resource ("key,text" lines): whatever the bytes, the table holds only what the format
// allows, and a key met twice stops the read instead of replacing the first.
#include "services/LocalizeTextManager.h"
#include "support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> table;
    (void)BaseSystem::LocalizeTextManager::ParseInto(table, text, "fuzz input");
    for (const auto& [key, value] : table) {
        FUZZ_CHECK(key.find(',') == std::string::npos);
        FUZZ_CHECK(key.find("<br>") == std::string::npos && value.find("<br>") == std::string::npos);
        FUZZ_CHECK(value.empty() || (value.front() != '"' && value.back() != '"'));
        FUZZ_CHECK(key.size() + value.size() <= size);
    }
    // A second read of the same text into the filled table meets its first key again.
    if (!table.empty()) FUZZ_CHECK(!BaseSystem::LocalizeTextManager::ParseInto(table, text, "fuzz input"));
    return 0;
}
