/*
 * Checks the Crypto functions against known results and inputs they must refuse: AES-128-CBC with
 * PKCS#7 padding, strict Base64 and random bytes. A refusal shows as a result that tests false,
 * not as an exception. Hex() and Bytes() turn literals into the byte vectors the calls work on.
 */
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Takes two digits for each byte, so "2b7e" gives 0x2b and 0x7e, and drops an odd last digit.
// Writing the bound as i + 1 keeps an empty string from wrapping the unsigned size.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(CryptoAes, MatchesTheStandardTestVectorAndRoundTrips) {
    // The first block of the standard AES-128-CBC example; PKCS#7 adds one block of padding.
    const auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = Hex("000102030405060708090a0b0c0d0e0f");
    const auto plain = Hex("6bc1bee22e409f96e93d7e117393172a");
    const auto cipher = Crypto::EncryptAes128Cbc(key, iv, plain);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(cipher->begin(), cipher->begin() + 16),
              Hex("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(Crypto::DecryptAes128Cbc(key, iv, *cipher), plain);
    // An empty text is one block of padding.
    EXPECT_EQ(Crypto::EncryptAes128Cbc(key, iv, {})->size(), 16u);
}

TEST(CryptoAes, RefusesWrongSizesAndBadPadding) {
    const auto key = Bytes("0123456789abcdef");
    const auto iv = Bytes("fedcba9876543210");
    const auto cipher = Crypto::EncryptAes128Cbc(key, iv, Bytes("hello"));
    ASSERT_TRUE(cipher);
    EXPECT_FALSE(Crypto::EncryptAes128Cbc(Bytes("short"), iv, Bytes("x")));
    EXPECT_FALSE(Crypto::EncryptAes128Cbc(key, Bytes("short"), Bytes("x")));
    // Even an empty text encrypts to one block, so no bytes at all cannot be a valid cipher text.
    EXPECT_FALSE(Crypto::DecryptAes128Cbc(key, iv, {}));
    // "hello" pads to 16 bytes; cutting one leaves 15, which is not a whole number of blocks.
    EXPECT_FALSE(Crypto::DecryptAes128Cbc(key, iv, std::vector<uint8_t>(cipher->begin(), cipher->end() - 1)));
    // Another key leaves padding that does not check out (this pair is known to fail).
    EXPECT_FALSE(Crypto::DecryptAes128Cbc(Bytes("0123456789abcdeX"), iv, *cipher));
}

TEST(CryptoBase64, EncodesTheStandardFormAndDecodesOnlyIt) {
    struct Case {
        const char* text;
        const char* base64;
    };
    // The texts leave 0, 1 or 2 bytes over after groups of three, which covers each amount of
    // padding. The bytes fb ff give the sextets 62 and 63, the characters '+' and '/'.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"}, Case{"\xfb\xff", "+/8="}}) {
        EXPECT_EQ(Crypto::Base64Encode(Bytes(c.text)), c.base64);
        EXPECT_EQ(Crypto::Base64Decode(c.base64), Bytes(c.text)) << c.base64;
    }
    // Missing or misplaced padding, white space, two joined texts and the URL alphabet's '-' and
    // '_' are all refused.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9", "Zm9*", "=Zm9", "Zg==Zg==", "Zm-_"})
        EXPECT_FALSE(Crypto::Base64Decode(bad)) << bad;
}

TEST(CryptoRandom, FillsTheBufferWithFreshBytes) {
    std::vector<uint8_t> a(32), b(32);
    ASSERT_TRUE(Crypto::RandomBytes(a));
    ASSERT_TRUE(Crypto::RandomBytes(b));
    // Two honest fills of 32 bytes match with a chance of 1 in 2^256.
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace Platform
