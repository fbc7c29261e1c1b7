// The save file ("where.bytes"). The first byte picks what the rest is:
//   even: a whole file as it lies on disk (lengths, IV, Base64 of the ciphertext);
//   odd:  the text inside one, which is encrypted with the store's key and framed as the store
//         writes it, so the entry parser behind the cipher gets inputs of its own.
// Either way the reader returns a table the store could have written, or an error and the table
// it was given untouched.
#include "services/LocalSaveData.h"
#include "platform/crypto/Crypto.h"
#include "support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

void PutInt32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The file the store writes for `text`: int32 LE IV length, the IV, int32 LE data length, the data.
std::vector<uint8_t> FileFor(std::span<const uint8_t> text) {
    const auto encrypted = Quillkit::LocalSaveData::EncryptAes(text);
    FUZZ_CHECK(encrypted.has_value());
    const std::string base64 = Platform::Crypto::Base64Encode(encrypted->dst);
    std::vector<uint8_t> file;
    PutInt32(file, static_cast<uint32_t>(encrypted->iv.size()));
    file.insert(file.end(), encrypted->iv.begin(), encrypted->iv.end());
    PutInt32(file, static_cast<uint32_t>(base64.size()));
    file.insert(file.end(), base64.begin(), base64.end());
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const bool asText = (data[0] & 1) != 0;
    const std::vector<uint8_t> file = asText ? FileFor(rest) : std::vector<uint8_t>(rest.begin(), rest.end());

    const std::map<std::string, std::string> given{{"left", "as it was"}};
    std::map<std::string, std::string> table = given;
    std::string error;
    if (!Quillkit::LocalSaveData::ReadFile(file, table, error)) {
        FUZZ_CHECK(!asText);  // a file the store wrote always reads
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(table == given);
        return 0;
    }
    for (const auto& [key, value] : table) {
        FUZZ_CHECK(key.find_first_of("=\n") == std::string::npos);
        FUZZ_CHECK(value.find_first_of("=\n") == std::string::npos);
    }
    return 0;
}
