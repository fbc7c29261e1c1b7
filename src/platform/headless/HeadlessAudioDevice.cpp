/*
 * Simulates playback by bookkeeping: a play logs a record and stores end times per source, which
 * the playing query compares with the current game time.
 */
#include "platform/headless/HeadlessAudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Platform {

void HeadlessAudioDevice::Play(AudioSource& source, const AudioClip& clip, float volume, bool loop,
                               bool oneShot) {
    // The older half goes at twice the kept number: amortized, one record moved a play.
    if (m_plays.size() >= 2 * kKeptPlays)
        m_plays.erase(m_plays.begin(), m_plays.begin() + static_cast<std::ptrdiff_t>(kKeptPlays));
    // At 2048 records the trim leaves 1024, and this makes 1025.
    m_plays.push_back({clip.name(), volume, loop, oneShot});
    Sounding& sounding = m_sounding[&source];
    const double until = Time::timeAsDouble() + static_cast<double>(clip.length());
    if (oneShot) {
        // Overlapping one-shots share one end time; the maximum keeps a short one from cutting off
        // a longer one.
        sounding.oneShotUntil = std::max(sounding.oneShotUntil, until);
    } else {
        sounding.clipUntil = until;
        sounding.looping = loop;
    }
}

// Ends the source's clip, loop and one-shots together.
void HeadlessAudioDevice::Stop(AudioSource& source) { m_sounding.erase(&source); }

bool HeadlessAudioDevice::IsPlaying(const AudioSource& source) const {
    auto it = m_sounding.find(&source);
    if (it == m_sounding.end()) return false;
    const double now = Time::timeAsDouble();
    return it->second.looping || now < it->second.clipUntil || now < it->second.oneShotUntil;
}

}  // namespace Platform
