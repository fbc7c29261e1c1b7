/*
 * Makes three short sound effects from lists of notes. Each method hands AssetCache a key of its
 * own and a maker; the maker calls Render, which fixes the clip's length at once but leaves the
 * samples to a callback. The callback adds the notes into one buffer, so they may overlap, and
 * then clamps the sum.
 */
#include "content/PlaySounds.h"

#include "content/AssetCache.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace Cupidora::Content {

namespace {

constexpr int32_t kRate = 22050;
constexpr float kTwoPi = 6.2831855f;

struct Note {
    float start;   // seconds
    float length;  // seconds
    float fromHz;  // pitch at the start
    float toHz;    // pitch at the end (a glide)
    float volume;
    bool square;  // a buzzier tone
};

// Mixes notes with a short attack and an exponential decay each. The samples are made when the
// clip is first played (or read), not when the scene that holds it is built.
std::shared_ptr<Platform::AudioClip> Render(const char* name, float seconds,
                                            std::initializer_list<Note> notes) {
    const auto frames = static_cast<size_t>(seconds * kRate);
    // The notes are copied into a vector because the initializer list's array is gone by the time
    // the callback runs.
    return Platform::AudioClip::CreateRendered(
        name, static_cast<int32_t>(frames), 1, kRate, [frames, notes = std::vector<Note>(notes)] {
            std::vector<float> samples(frames, 0.0f);
            for (const Note& n : notes) {
                float phase = 0.0f;
                const auto first = static_cast<size_t>(n.start * kRate);
                const auto count = static_cast<size_t>(n.length * kRate);
                // A note running past the clip's end is cut there. A zero length gives no samples,
                // so the division by it below is not reached.
                for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
                    const float t = static_cast<float>(i) / kRate;
                    const float u = t / n.length;
                    const float hz = n.fromHz + (n.toHz - n.fromHz) * u;
                    // The phase is summed step by step so that a glide keeps its pitch: sin(2 pi *
                    // hz * t) would fall twice as far, taking 320 to 160 Hz down to 0.
                    phase += kTwoPi * hz / kRate;
                    const float attack = std::min(1.0f, t / 0.008f);
                    // The 8 ms rise from zero avoids a click. The decay follows the share of the
                    // note played, so a note of any length ends at exp(-3.5), about 3%.
                    const float envelope = attack * std::exp(-3.5f * u);
                    float wave = std::sin(phase) + 0.3f * std::sin(2.0f * phase);
                    if (n.square) wave = std::sin(phase) > 0.0f ? 0.6f : -0.6f;
                    samples[first + i] += wave * envelope * n.volume;
                }
            }
            for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
            return samples;
        });
}

}  // namespace

std::shared_ptr<Platform::AudioClip> PlaySounds::MaterUp() {
    return AssetCache::Get<Platform::AudioClip>("sound/MaterUp", [] {
        return Render("MaterUp", 0.5f,
                      {{0.0f, 0.25f, 880.0f, 880.0f, 0.35f, false},
                       {0.09f, 0.3f, 1175.0f, 1175.0f, 0.3f, false},
                       {0.18f, 0.32f, 1568.0f, 1568.0f, 0.3f, false}});
    });
}

std::shared_ptr<Platform::AudioClip> PlaySounds::MaterDown() {
    return AssetCache::Get<Platform::AudioClip>("sound/MaterDown", [] {
        return Render("MaterDown", 0.5f, {{0.0f, 0.45f, 320.0f, 160.0f, 0.22f, true}});
    });
}

std::shared_ptr<Platform::AudioClip> PlaySounds::Result() {
    return AssetCache::Get<Platform::AudioClip>("sound/Result", [] {
        // Each note starts 0.03 s before the last one ends, and the final two sound together.
        return Render("Result", 1.3f,
                      {{0.0f, 0.18f, 523.0f, 523.0f, 0.3f, false},
                       {0.15f, 0.18f, 659.0f, 659.0f, 0.3f, false},
                       {0.3f, 0.18f, 784.0f, 784.0f, 0.3f, false},
                       {0.45f, 0.8f, 1047.0f, 1047.0f, 0.35f, false},
                       {0.45f, 0.8f, 659.0f, 659.0f, 0.2f, false}});
    });
}

}  // namespace Cupidora::Content
