/*
 * Wraps OpenSSL's EVP calls for AES-128-CBC, Base64 and random bytes behind spans and optionals.
 * Both cipher directions share one routine, which runs init, update and final in that order on a
 * context freed on every return path. Sizes are checked against int before each call, since these
 * OpenSSL functions take int lengths.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace Platform {
namespace {

// Lets unique_ptr free the context, so the early returns need no cleanup.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// OpenSSL is handed bare key and IV pointers and reads 16 bytes from each, so the sizes must be
// checked before the init call.
std::optional<std::vector<uint8_t>> RunCipher(bool encrypt, std::span<const uint8_t> key,
                                              std::span<const uint8_t> iv, std::span<const uint8_t> in) {
    if (key.size() != Crypto::kAesKeyBytes || iv.size() != Crypto::kAesBlockBytes) return std::nullopt;
    // Leaves a block of headroom, so that the padded output length still fits in an int.
    if (in.size() > static_cast<size_t>(INT_MAX) - Crypto::kAesBlockBytes) return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so one extra block is enough. 20 bytes in give 16 from the
    // update and 16 from the final call: 32 written into 36.
    std::vector<uint8_t> out(in.size() + Crypto::kAesBlockBytes);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        return std::nullopt;
    int last = 0;
    // Padding is checked here on decryption: a wrong key almost always fails at this step.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
    // Cuts the buffer to what both calls wrote; on decryption this also drops the padding.
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::optional<std::vector<uint8_t>> Crypto::EncryptAes128Cbc(std::span<const uint8_t> key,
                                                             std::span<const uint8_t> iv,
                                                             std::span<const uint8_t> plain) {
    return RunCipher(true, key, iv, plain);
}

std::optional<std::vector<uint8_t>> Crypto::DecryptAes128Cbc(std::span<const uint8_t> key,
                                                             std::span<const uint8_t> iv,
                                                             std::span<const uint8_t> cipher) {
    // Padded ciphertext has at least one block, even for an empty plaintext.
    if (cipher.empty() || cipher.size() % kAesBlockBytes != 0) return std::nullopt;
    return RunCipher(false, key, iv, cipher);
}

std::string Crypto::Base64Encode(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {};
    // Four characters per 3 bytes: this bound keeps the encoded length within the int that
    // EVP_EncodeBlock returns.
    if (bytes.size() > static_cast<size_t>(INT_MAX) / 4 * 3) return {};
    // EVP_EncodeBlock writes 4 characters per 3 bytes and a closing NUL, and no line breaks.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    // The returned count leaves out the closing NUL, so this drops it from the string.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::optional<std::vector<uint8_t>> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    if (text.empty()) return std::vector<uint8_t>{};
    // "TQ==" gives 2 and "TWE=" gives 1; a third "=" is left for the alphabet check to refuse.
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    // EVP_DecodeBlock tolerates surrounding whitespace, so strictness comes from this loop.
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    std::vector<uint8_t> out(text.size() / 4 * 3);
    // EVP_DecodeBlock keeps the bytes that the padding stands for as zeros; they are cut below.
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
    // "TWE=" decodes to 3 bytes, and cutting 1 leaves the 2 real ones.
    out.resize(out.size() - padding);
    return out;
}

bool Crypto::RandomBytes(std::span<uint8_t> out) {
    if (out.empty()) return true;
    if (out.size() > static_cast<size_t>(INT_MAX)) return false;
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

}  // namespace Platform
