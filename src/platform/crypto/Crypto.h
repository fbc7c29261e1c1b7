#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// AES-128-CBC with PKCS#7 padding, standard Base64 and cryptographic random bytes, all through
// OpenSSL's EVP interface. The one place that sees OpenSSL's headers.
class Crypto {
public:
    Crypto() = delete;

    static constexpr size_t kAesKeyBytes = 16;
    static constexpr size_t kAesBlockBytes = 16;

    // The ciphertext, padded to whole blocks; nullopt when the key or IV is not 16 bytes or the
    // cipher fails.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> EncryptAes128Cbc(std::span<const uint8_t> key,
                                                                              std::span<const uint8_t> iv,
                                                                              std::span<const uint8_t> plain);
    // The plaintext without its padding; nullopt for a wrong key or IV size, a ciphertext that is
    // not whole blocks, or padding that does not check out (most often: the wrong key).
    [[nodiscard]] static std::optional<std::vector<uint8_t>> DecryptAes128Cbc(
        std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> cipher);

    // Standard alphabet, "=" padding, no line breaks.
    [[nodiscard]] static std::string Base64Encode(std::span<const uint8_t> bytes);
    // Strict: only the standard alphabet, a length that is a multiple of 4, at most two closing
    // "=" and nothing after them. nullopt otherwise.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

    // Fills `out` from OpenSSL's generator; false when it cannot.
    [[nodiscard]] static bool RandomBytes(std::span<uint8_t> out);
};

}  // namespace Platform
