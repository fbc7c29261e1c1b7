#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/sdl/SdlMixerLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Platform {

// Sound through SDL2_mixer: each play takes a mixer channel, clips are converted once to the
// device's format and kept while the clip lives. Every channel remembers the source that started it, so a
// channel handed on to another source needs no bookkeeping when it finishes.
//
// Until it is opened the device holds what it is asked to play (a scene's opening sound in the
// first frame) and starts it on opening: a held sound counts as playing, Stop drops it, and a plain
// play replaces the source's held one as it would a playing one.
class SdlAudioDevice final : public AudioDevice {
public:
    // `mixerFile` names the SDL2_mixer library to load where it is not linked.
    explicit SdlAudioDevice(std::string mixerFile = SdlMixerLibrary::kFileName);
    ~SdlAudioDevice() override;

    // Loads the mixer, opens the audio subsystem and a device, and starts the held sounds; false
    // (with a warning) when there is no device, and the held sounds are dropped: the engine then
    // goes without a device and plays sounds silently by their length.
    bool Open();
    void Close();
    [[nodiscard]] bool opened() const { return m_open; }

    void Play(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void Stop(AudioSource& source) override;
    [[nodiscard]] bool IsPlaying(const AudioSource& source) const override;
    void SetPaused(bool paused) override;
    [[nodiscard]] bool paused() const { return m_paused; }

    // Converted clips held, for checks.
    [[nodiscard]] size_t cachedClips() const { return m_clips.size(); }
    // Bytes the converted clips hold, and the bytes of their chunks (which point into them), for checks.
    [[nodiscard]] size_t cachedBytes() const;
    [[nodiscard]] size_t chunkBytes() const;
    // Sounds waiting for the device to open, for checks.
    [[nodiscard]] size_t heldSounds() const { return m_held.size(); }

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
    struct HeldSound {
        AudioSource* source = nullptr;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool oneShot = false;
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop);
    void Start(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot);

    SdlMixerLibrary m_library;
    const SdlMixerApi* m_mix = nullptr;  // the library's functions once it is loaded
    std::vector<HeldSound> m_held;
    std::vector<CachedClip> m_clips;
    std::vector<Channel> m_channels;
    int m_frequency = 0;
    uint16_t m_format = 0;
    int m_deviceChannels = 0;
    bool m_open = false;
    bool m_paused = false;
};

}  // namespace Platform
