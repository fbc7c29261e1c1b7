#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

namespace Platform {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int32_t channels,
                                             int32_t frequency) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(channels) + " channels; only 1 or 2 play");
        return nullptr;
    }
    if (frequency <= 0) {
        Log::Error("AudioClip '" + name + "': the frequency must be above 0");
        return nullptr;
    }
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(samples.size()) +
                   " samples do not make whole stereo frames");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int32_t channels, int32_t frequency)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_frequency(frequency) {}

int32_t AudioClip::sampleCount() const {
    return static_cast<int32_t>(m_samples.size() / static_cast<size_t>(m_channels > 0 ? m_channels : 1));
}

float AudioClip::length() const {
    return m_frequency > 0 ? static_cast<float>(sampleCount()) / static_cast<float>(m_frequency) : 0.0f;
}

}  // namespace Platform
