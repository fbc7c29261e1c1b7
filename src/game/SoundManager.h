#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Cupidora {

// Plays the play's sound effects, one at a time, through the audio source beside it.
class SoundManager final : public Platform::Component {
public:
    enum class SoundIndex : int32_t { MaterUp = 0, MaterDown = 1, Result = 2 };

    // Indexed by SoundIndex.
    std::vector<std::shared_ptr<Platform::AudioClip>> m_audioClips;
    Platform::Handle<Platform::AudioSource> m_audioSource;

    [[nodiscard]] static SoundManager* Instance() { return m_instance.get(); }

    // Stops what plays, then plays the clip once.
    void Play(SoundIndex index);

    void Awake() override;

private:
    static inline Platform::Handle<SoundManager> m_instance;
};

}  // namespace Cupidora
