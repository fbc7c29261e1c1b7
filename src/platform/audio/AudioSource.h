#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>

namespace Platform {

class AudioDevice;

// Plays clips from a scene object through the backend's audio device. Every play is traced as a
// "sound" event. With no device (or a silent one) a sound still counts as playing for its clip's
// length in game time, so game logic that waits on isPlaying behaves the same everywhere.
class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    // 0 to 1.
    float volume = 1.0f;
    bool loop = false;
    // Plays `clip` when the source starts.
    bool playOnAwake = true;

    // Plays `clip` from its start, replacing what the source played with Play before.
    void Play();
    // Plays another clip over whatever plays, at volume × volumeScale; loop does not apply.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    [[nodiscard]] bool isPlaying() const;

    void Start() override;
    void OnDestroy() override;

private:
    void Emit(const AudioClip& played, float playVolume, bool looping, bool oneShot);
    [[nodiscard]] static AudioDevice* Device();

    // Game time until which the clip and the one-shots sound when no device answers.
    double m_clipUntil = 0.0;
    double m_oneShotUntil = 0.0;
    bool m_looping = false;
};

}  // namespace Platform
