#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A sound as samples in memory: float samples from -1 to 1, interleaved when stereo. Clips are
// assets shared by the sources that play them; an audio device that plays one asynchronously
// keeps it alive through shared_from_this.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // One or two channels, a positive frequency and a whole number of sample frames; anything
    // else logs an error and gives nullptr.
    [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                                           int32_t channels, int32_t frequency);

    AudioClip(std::string name, std::vector<float> samples, int32_t channels, int32_t frequency);

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] int32_t channels() const { return m_channels; }
    // Sample frames per second.
    [[nodiscard]] int32_t frequency() const { return m_frequency; }
    // Sample frames (one sample per channel each).
    [[nodiscard]] int32_t sampleCount() const;
    [[nodiscard]] const std::vector<float>& data() const { return m_samples; }
    // Seconds.
    [[nodiscard]] float length() const;

private:
    std::string m_name;
    std::vector<float> m_samples;
    int32_t m_channels = 1;
    int32_t m_frequency = 44100;
};

}  // namespace Platform
