#include "platform/core/Random.h"

#include <array>

namespace Platform {
namespace {

// xoshiro128**: small, fast and the same on every platform and compiler.
struct Xoshiro128 {
    std::array<uint32_t, 4> s{};

    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    void Seed(uint32_t seed) {
        // splitmix32 spreads one word over the four state words; the state can never be all zero.
        uint32_t z = seed;
        for (auto& word : s) {
            z += 0x9E3779B9u;
            uint32_t v = z;
            v = (v ^ (v >> 16)) * 0x85EBCA6Bu;
            v = (v ^ (v >> 13)) * 0xC2B2AE35u;
            word = v ^ (v >> 16);
        }
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }

    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

Xoshiro128& Source() {
    static Xoshiro128 source = [] {
        Xoshiro128 x;
        x.Seed(0);
        return x;
    }();
    return source;
}

}  // namespace

void Random::InitState(uint32_t seed) { Source().Seed(seed); }

uint32_t Random::NextUInt() { return Source().Next(); }

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(Source().Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    const uint64_t draw = (static_cast<uint64_t>(Source().Next()) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(draw));
}

}  // namespace Platform
