/*
 * Makes clips from finished samples or from a function that renders them later. Both factories
 * check the format and give nullptr when it is refused; the constructor checks nothing. A rendered
 * clip starts with no samples but its full frame count, and the first data() call runs RenderNow,
 * which fills the samples and drops the renderer. Length and frame count come from m_frames, so
 * asking for them renders nothing.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

namespace Platform {

namespace {

bool Playable(const std::string& name, int32_t channels, int32_t frequency) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(channels) + " channels; only 1 or 2 play");
        return false;
    }
    if (frequency <= 0) {
        Log::Error("AudioClip '" + name + "': the frequency must be above 0");
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int32_t channels,
                                             int32_t frequency) {
    if (!Playable(name, channels, frequency)) return nullptr;
    // Playable has limited channels to 1 or 2, so only stereo can fail here: 5 samples leave 1
    // over.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(samples.size()) +
                   " samples do not make whole stereo frames");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::CreateRendered(std::string name, int32_t sampleFrames, int32_t channels,
                                                     int32_t frequency, std::function<std::vector<float>()> render) {
    if (!Playable(name, channels, frequency)) return nullptr;
    if (sampleFrames < 0 || render == nullptr) {
        Log::Error("AudioClip '" + name + "': a rendered clip needs a renderer and a length of 0 frames or more");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, channels, frequency);
    // The constructor counted 0 frames from the empty vector, so the declared length is set after
    // it.
    clip->m_frames = sampleFrames;
    clip->m_render = std::move(render);
    return clip;
}

// m_samples is declared before m_frames and is therefore filled when the frames are counted from
// it: 88200 stereo samples make 44100 frames. Channels of 0 or less divide by 1 instead.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int32_t channels, int32_t frequency)
    : m_name(std::move(name)),
      m_samples(std::move(samples)),
      m_frames(static_cast<int32_t>(m_samples.size() / static_cast<size_t>(channels > 0 ? channels : 1))),
      m_channels(channels),
      m_frequency(frequency) {}

void AudioClip::RenderNow() const {
    const std::function<std::vector<float>()> render = std::move(m_render);
    // A moved-from std::function is not guaranteed to be empty, and data() tests m_render to
    // decide whether to render, so it is cleared explicitly and before the renderer runs.
    m_render = nullptr;
    std::vector<float> samples = render();
    const size_t expected = static_cast<size_t>(m_frames) * static_cast<size_t>(m_channels);
    if (samples.size() != expected) {
        Log::Error("The renderer of audio clip '" + m_name + "' made " + std::to_string(samples.size()) +
                   " samples, it needs " + std::to_string(expected));
        // Silence of the declared length keeps data() in step with sampleCount().
        samples.assign(expected, 0.0f);
    }
    m_samples = std::move(samples);
}

int32_t AudioClip::sampleCount() const { return m_frames; }

float AudioClip::length() const {
    return m_frequency > 0 ? static_cast<float>(sampleCount()) / static_cast<float>(m_frequency) : 0.0f;
}

}  // namespace Platform
