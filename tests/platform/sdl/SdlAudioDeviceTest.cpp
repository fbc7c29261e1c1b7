#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "support/OffscreenApp.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <vector>

namespace Platform {
namespace {

// Ten seconds of a quiet tone: long enough that nothing ends on its own during a test.
std::shared_ptr<AudioClip> LongClip(const char* name, int32_t channels, int32_t frequency) {
    std::vector<float> samples(static_cast<size_t>(frequency * 10 * channels), 0.1f);
    return AudioClip::Create(name, std::move(samples), channels, frequency);
}

struct OffscreenAudio : ::testing::Test {
    OffscreenApp app{{"--screen", "16x16"}};
    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        ASSERT_NE(app.engine().audio(), nullptr)
            << "the mixer did not open with the dummy driver: " << app.Errors();
    }
};

TEST_F(OffscreenAudio, SourcesPlayThroughTheMixerUntilStopped) {
    AudioSource& a = SceneObject::Create("a").AddComponent<AudioSource>();
    AudioSource& b = SceneObject::Create("b").AddComponent<AudioSource>();
    // Mono at 22.05 kHz and stereo at 48 kHz both convert to the device's format.
    a.clip = LongClip("hum", 1, 22050);
    b.clip = LongClip("buzz", 2, 48000);
    a.Play();
    b.Play();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying()) << "stopping one source stops no other";
}

TEST_F(OffscreenAudio, APlainPlayReplacesTheSourcesClipButLeavesItsOneShotsRinging) {
    AudioSource& source = SceneObject::Create("s").AddComponent<AudioSource>();
    auto clip = LongClip("loop", 1, 44100);
    source.clip = clip;
    source.PlayOneShot(LongClip("ding", 1, 44100), 1.0f);
    source.Play();
    source.Play();
    // The one-shot and a single play of the clip: the second Play replaced the first.
    EXPECT_EQ(Mix_Playing(-1), 2);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0) << "Stop ends the one-shots too";
}

TEST_F(OffscreenAudio, LosingFocusPausesEveryChannelAndSoundsStartedMeanwhileWait) {
    AudioSource& a = SceneObject::Create("a").AddComponent<AudioSource>();
    AudioSource& b = SceneObject::Create("b").AddComponent<AudioSource>();
    a.clip = LongClip("hum", 1, 44100);
    b.clip = LongClip("buzz", 1, 44100);
    a.Play();
    app.engine().NotifyFocus(false);
    EXPECT_EQ(Mix_Paused(-1), 1);
    b.Play();
    EXPECT_EQ(Mix_Paused(-1), 2) << "a sound started during the pause waits too";
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    app.engine().NotifyFocus(true);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
}

}  // namespace
}  // namespace Platform
