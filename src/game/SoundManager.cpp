/*
 * Registers itself as the shared instance on waking, then plays clips by index through its own
 * object's audio source.
 */
#include "game/SoundManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace Cupidora {

void SoundManager::Awake() {
    m_instance = this;
    m_audioSource = gameObject().GetComponent<Platform::AudioSource>();
}

void SoundManager::Play(SoundIndex index) {
    Platform::AudioSource* source = m_audioSource.get();
    const auto i = static_cast<size_t>(index);
    // The unsigned cast makes a negative index huge, so one bound check covers both ends. An unset
    // clip is also logged and skipped.
    if (source == nullptr || i >= m_audioClips.size() || m_audioClips[i] == nullptr) {
        Platform::Log::Error("SoundManager: cannot play sound " +
                             std::to_string(static_cast<int32_t>(index)));
        return;
    }
    if (source->isPlaying()) source->Stop();
    source->PlayOneShot(m_audioClips[i]);
}

}  // namespace Cupidora
