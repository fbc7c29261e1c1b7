#pragma once

#include <cstdint>

namespace Platform {

// The engine's one random source. Every draw in the game comes from here, so a run is
// reproducible from its seed (`--seed`). The engine reseeds it at every boot.
class Random {
public:
    Random() = delete;

    static void InitState(uint32_t seed);
    // Uniform float in [min, max], both ends included.
    [[nodiscard]] static float Range(float min, float max);
    // Uniform integer in [min, max): max is excluded; min when the range is empty.
    [[nodiscard]] static int32_t Range(int32_t min, int32_t max);
    // Uniform float in [0, 1].
    [[nodiscard]] static float value();
    [[nodiscard]] static uint32_t NextUInt();
};

}  // namespace Platform
