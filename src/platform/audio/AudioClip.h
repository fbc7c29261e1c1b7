#pragma once

#include <cstdint>
#include <functional>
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

    // A clip of `sampleFrames` frames whose samples `render` makes the first time they are read: a
    // sound made with its scene is then not synthesized before the first frame, nor at all when
    // nothing plays it. Its length is known from the start. Checked as Create checks.
    [[nodiscard]] static std::shared_ptr<AudioClip> CreateRendered(std::string name, int32_t sampleFrames,
                                                                   int32_t channels, int32_t frequency,
                                                                   std::function<std::vector<float>()> render);

    AudioClip(std::string name, std::vector<float> samples, int32_t channels, int32_t frequency);

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] int32_t channels() const { return m_channels; }
    // Sample frames per second.
    [[nodiscard]] int32_t frequency() const { return m_frequency; }
    // Sample frames (one sample per channel each).
    [[nodiscard]] int32_t sampleCount() const;
    [[nodiscard]] const std::vector<float>& data() const {
        if (m_render != nullptr) RenderNow();
        return m_samples;
    }
    // Seconds.
    [[nodiscard]] float length() const;

private:
    void RenderNow() const;

    std::string m_name;
    // Mutable for a rendered clip, whose samples are made on first reading.
    mutable std::vector<float> m_samples;
    mutable std::function<std::vector<float>()> m_render;
    int32_t m_frames = 0;
    int32_t m_channels = 1;
    int32_t m_frequency = 44100;
};

}  // namespace Platform
