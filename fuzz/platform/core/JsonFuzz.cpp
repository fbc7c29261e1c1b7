// JSON of plain records: any bytes are either a value or a logged error, never an exception or a
// crash. A value written out reads back as the same value, and writing never fails, not even for
// a string of bytes that are not UTF-8. The save-store sample's record reads the same bytes: what
// it accepts writes back to a text that reads as the same record.
#include "platform/core/Json.h"
#include "samples/SampleLocalSaveData.h"
#include "support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const std::optional<nlohmann::json> value = Platform::Json::Parse(text, "fuzz input")) {
        const std::string written = Platform::Json::Dump(*value);
        const std::optional<nlohmann::json> again = Platform::Json::Parse(written, "fuzz input written out");
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(*again == *value);
        FUZZ_CHECK(Platform::Json::Dump(*again) == written);
    }

    // The same bytes as a string field of a record.
    const nlohmann::json record = {{"text", std::string(text)}};
    const std::string written = Platform::Json::Dump(record);
    const std::optional<nlohmann::json> again = Platform::Json::Parse(written, "fuzz record");
    FUZZ_CHECK(again.has_value() && again->is_object() && (*again)["text"].is_string());

    if (const std::optional<BaseSample::SaveData> data = BaseSample::SaveData::FromJson(text)) {
        const std::optional<BaseSample::SaveData> reread = BaseSample::SaveData::FromJson(data->ToJson());
        FUZZ_CHECK(reread.has_value() && *reread == *data);
    }
    return 0;
}
