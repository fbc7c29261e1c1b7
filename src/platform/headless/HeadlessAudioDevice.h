#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

// No sound at all, but every request is recorded and a sound counts as playing for its clip's
// length in game time (until Stop when it loops), as it would through speakers.
class HeadlessAudioDevice final : public AudioDevice {
public:
    struct PlayRecord {
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        bool oneShot = false;
    };

    void Play(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void Stop(AudioSource& source) override;
    [[nodiscard]] bool IsPlaying(const AudioSource& source) const override;
    // Sounds last in game time, which stands still while paused; the flag is kept for checks.
    void SetPaused(bool paused) override { m_paused = paused; }
    [[nodiscard]] bool paused() const { return m_paused; }

    // Plays the record keeps at least: a run of thousands of plays forgets the older ones, so the
    // record stays bounded.
    static constexpr size_t kKeptPlays = 1024;
    // The latest plays in order: every one since the boot up to kKeptPlays of them, then at least
    // the last kKeptPlays.
    [[nodiscard]] const std::vector<PlayRecord>& plays() const { return m_plays; }

private:
    struct Sounding {
        double clipUntil = 0.0;
        double oneShotUntil = 0.0;
        bool looping = false;
    };

    std::vector<PlayRecord> m_plays;
    std::unordered_map<const AudioSource*, Sounding> m_sounding;
    bool m_paused = false;
};

}  // namespace Platform
