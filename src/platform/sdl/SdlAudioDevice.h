#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace Platform {

// Sound through SDL2_mixer: each play takes a mixer channel, clips are converted once to the
// device's format and kept while the clip lives. Every channel remembers the source that started it, so a
// channel handed on to another source needs no bookkeeping when it finishes.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;

    // Opens the audio subsystem and the mixer; false (with a warning) when there is no device,
    // in which case the engine plays sounds silently by their length.
    bool Open();
    void Close();

    void Play(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void Stop(AudioSource& source) override;
    [[nodiscard]] bool IsPlaying(const AudioSource& source) const override;
    void SetPaused(bool paused) override;
    [[nodiscard]] bool paused() const { return m_paused; }

    // Converted clips held, for checks.
    [[nodiscard]] size_t cachedClips() const { return m_clips.size(); }

private:
    struct CachedClip {
        const AudioClip* key = nullptr;
        std::weak_ptr<const AudioClip> clip;  // tells a live clip from a new one at a recycled address
        std::vector<uint8_t> bytes;           // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        const AudioSource* owner = nullptr;
        bool oneShot = false;
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop);

    std::vector<CachedClip> m_clips;
    std::vector<Channel> m_channels;
    int m_frequency = 0;
    uint16_t m_format = 0;
    int m_deviceChannels = 0;
    bool m_open = false;
    bool m_paused = false;
};

}  // namespace Platform
