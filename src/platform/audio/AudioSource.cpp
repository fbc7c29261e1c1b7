/*
 * Starts and stops sounds on the engine's audio device and also notes the game time at which they
 * end. Play and PlayOneShot set those times and then go through Emit, which traces the sound and
 * passes it to the device if there is one. isPlaying trusts the device when it exists and the
 * noted times otherwise.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

#include <algorithm>

namespace Platform {

AudioDevice* AudioSource::Device() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->audio() : nullptr;
}

void AudioSource::Start() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    // The device must not keep a source that is gone.
    if (AudioDevice* device = Device()) device->Stop(*this);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Error("AudioSource on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    const double now = Time::timeAsDouble();
    m_clipUntil = now + static_cast<double>(clip->length());
    m_looping = loop;
    Emit(*clip, std::clamp(volume, 0.0f, 1.0f), loop, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("AudioSource on '" + gameObject().name() + "': PlayOneShot without a clip");
        return;
    }
    // All one-shots share one end time, so the latest end is kept: a 3 second sound begun at 10
    // still gives 13 after a 1 second one begins at 11.
    m_oneShotUntil = std::max(m_oneShotUntil, Time::timeAsDouble() + static_cast<double>(oneShot->length()));
    Emit(*oneShot, std::clamp(volume * volumeScale, 0.0f, 1.0f), false, true);
}

void AudioSource::Emit(const AudioClip& played, float playVolume, bool looping, bool oneShot) {
    // Traced before the device is looked up, so the event appears with or without one.
    Trace::Emit("sound", {{"clip", played.name()}});
    if (AudioDevice* device = Device()) device->Play(*this, played, playVolume, looping, oneShot);
}

void AudioSource::Stop() {
    m_clipUntil = 0.0;
    m_oneShotUntil = 0.0;
    m_looping = false;
    if (AudioDevice* device = Device()) device->Stop(*this);
}

bool AudioSource::isPlaying() const {
    if (AudioDevice* device = Device()) return device->IsPlaying(*this);
    const double now = Time::timeAsDouble();
    // A looping clip passes m_clipUntil after its first round, so m_looping alone keeps it playing
    // until Stop or a Play without loop.
    return m_looping || now < m_clipUntil || now < m_oneShotUntil;
}

}  // namespace Platform
