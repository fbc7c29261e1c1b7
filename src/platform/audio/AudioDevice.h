#pragma once

namespace Platform {

class AudioClip;
class AudioSource;

// What a backend provides to make sound. Sources call it; a device keyed on the source must drop
// the source on Stop, which the source calls when it is destroyed.
class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice() = default;

    // `volume` 0 to 1, already the source's times the one-shot's scale. A one-shot plays over
    // whatever the source plays; a plain play replaces the source's clip.
    virtual void Play(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) = 0;
    // Stops everything the source plays.
    virtual void Stop(AudioSource& source) = 0;
    [[nodiscard]] virtual bool IsPlaying(const AudioSource& source) const = 0;
    // While paused nothing is heard and nothing moves on; what plays (or starts) waits, and
    // still counts as playing, until the pause ends.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace Platform
