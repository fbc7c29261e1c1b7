/*
 * Checks audio clips and the sources that play them, without real sound. Clips are built from
 * constant samples, either given at once or rendered on first reading. A source is then played in
 * a headless app, and the tests compare three views of it: the trace, the device's record of
 * plays, and isPlaying as frames pass. The last test swaps in a backend with no audio device,
 * where playing must still be traced and must still end after the clip's length.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::BareApp;

// Mono at 8000 samples a second, so 0.5 s makes 4000 samples. The samples all hold 0.25, since
// only the length matters to these tests.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    constexpr int32_t kFrequency = 8000;
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * kFrequency), 0.25f), 1,
                             kFrequency);
}

TEST(AudioClip, CreateChecksItsShapeAndKnowsItsLength) {
    struct Case {
        size_t samples;
        int32_t channels;
        int32_t frequency;
        bool valid;
        float length;
    };
    // Length is samples / channels / frequency: 44100 / 2 / 22050 = 1 s. No samples at all is a
    // valid clip of length 0, whereas 3 samples cannot be shared out between 2 channels.
    const Case cases[] = {
        {22050, 1, 44100, true, 0.5f}, {44100, 2, 22050, true, 1.0f}, {0, 1, 44100, true, 0.0f},
        {3, 2, 44100, false, 0},       {100, 3, 44100, false, 0},     {100, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        const auto clip = AudioClip::Create("c", std::vector<float>(c.samples), c.channels, c.frequency);
        ASSERT_EQ(clip != nullptr, c.valid) << c.samples << " " << c.channels << " " << c.frequency;
        if (clip) {
            EXPECT_FLOAT_EQ(clip->length(), c.length);
        }
    }
}

// A rendered clip knows its length before its samples are made, makes them once on first reading,
// and a renderer that makes the wrong number of samples gives silence of the right length.
TEST(AudioClip, RenderedClipMakesItsSamplesOnceWhenFirstRead) {
    HeadlessApp app(BareApp());
    int renders = 0;
    // The count is given per channel, so 4000 at 8000 Hz makes 0.5 s before anything is rendered.
    // The lambda counts its calls to show when the rendering happens.
    const auto clip = AudioClip::CreateRendered("Rendered", 4000, 1, 8000, [&renders] {
        ++renders;
        return std::vector<float>(4000, 0.5f);
    });
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->sampleCount(), 4000);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(clip->data(), std::vector<float>(4000, 0.5f));
    // A second read must reuse the stored samples, so the counter stays at 1.
    static_cast<void>(clip->data());
    EXPECT_EQ(renders, 1);

    const auto wrong = AudioClip::CreateRendered("Wrong", 10, 2, 8000, [] { return std::vector<float>(3, 1.0f); });
    ASSERT_TRUE(wrong);
    // 10 per channel with 2 channels needs 20 samples. The 3 that were made are dropped, not
    // padded, so no 1.0 is left among the zeros.
    EXPECT_EQ(wrong->data(), std::vector<float>(20, 0.0f));
    EXPECT_TRUE(app.LogContains("renderer of audio clip 'Wrong' made 3 samples, it needs 20", LogLevel::Error));
    EXPECT_FALSE(AudioClip::CreateRendered("NoRenderer", 10, 1, 8000, nullptr));
    EXPECT_FALSE(AudioClip::CreateRendered("ThreeChannels", 10, 3, 8000, [] { return std::vector<float>(30); }));
}

class AudioSourceTest : public ::testing::Test {
protected:
    HeadlessApp app{BareApp()};
    AudioSource& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    // The cast is by reference, so a different kind of device throws std::bad_cast and fails the
    // test.
    [[nodiscard]] const HeadlessAudioDevice& device() {
        return dynamic_cast<const HeadlessAudioDevice&>(*app.engine().audio());
    }
};

TEST_F(AudioSourceTest, PlayOneShotTracesTheSoundAndPlaysForTheClipLength) {
    app.Step();
    source.volume = 0.5f;
    source.PlayOneShot(Tone("Chime", 0.5f), 0.5f);
    EXPECT_EQ(app.CountTrace(R"("type":"sound")"), 1);
    EXPECT_EQ(app.CountTrace(R"("clip":"Chime")"), 1);
    ASSERT_EQ(device().plays().size(), 1u);
    // The source's volume and the shot's own multiply: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(device().plays()[0].volume, 0.25f);
    EXPECT_TRUE(device().plays()[0].oneShot);
    EXPECT_TRUE(source.isPlaying());
    // The clip lasts 0.5 s: at 0.45 s it still sounds, and at 0.55 s it has ended.
    app.StepSeconds(0.45);
    EXPECT_TRUE(source.isPlaying());
    app.StepSeconds(0.1);
    EXPECT_FALSE(source.isPlaying());
}

// A soak run plays thousands of sounds headless; the device's record of them keeps the latest only.
TEST_F(AudioSourceTest, TheRecordOfPlaysKeepsTheLatestAndStaysBounded) {
    app.Step();
    const auto clip = Tone("Tick", 0.01f);
    constexpr size_t kPlays = 5 * HeadlessAudioDevice::kKeptPlays + 7;
    // The volume carries the number of the play, i / kPlays, so each record can later be traced
    // back to its call.
    for (size_t i = 0; i < kPlays; ++i) source.PlayOneShot(clip, static_cast<float>(i) / kPlays);
    const auto& plays = device().plays();
    ASSERT_GE(plays.size(), HeadlessAudioDevice::kKeptPlays);
    EXPECT_LE(plays.size(), 2 * HeadlessAudioDevice::kKeptPlays);
    // In order, ending with the last play.
    for (size_t i = 0; i < plays.size(); ++i) {
        // Records must be the newest plays in order. If just kKeptPlays were left, the first would
        // be play 4 * kKeptPlays + 7.
        const size_t play = kPlays - plays.size() + i;
        ASSERT_FLOAT_EQ(plays[i].volume, static_cast<float>(play) / kPlays) << "record " << i;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysAtStartAndLoopsUntilStopped) {
    // Set before the first Step, because that is the frame in which playOnAwake starts the clip.
    source.clip = Tone("Music", 0.2f);
    source.loop = true;
    app.Step();
    EXPECT_EQ(app.CountTrace(R"("clip":"Music")"), 1);
    // Five times the clip's length, so only looping can keep it playing.
    app.StepSeconds(1.0);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, AOneShotOutlastsAShorterClip) {
    source.playOnAwake = false;
    source.clip = Tone("Short", 0.1f);
    app.Step();
    EXPECT_EQ(app.CountTrace(R"("type":"sound")"), 0) << "playOnAwake is off";
    source.Play();
    source.PlayOneShot(Tone("Long", 0.5f));
    // After 0.3 s the 0.1 s clip is over and only the one-shot keeps isPlaying true. After 0.6 s
    // both have ended.
    app.StepSeconds(0.3);
    EXPECT_TRUE(source.isPlaying());
    app.StepSeconds(0.3);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipLogsAnError) {
    source.playOnAwake = false;
    app.Step();
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(app.LogContains("has no clip", LogLevel::Error));
    EXPECT_TRUE(app.LogContains("without a clip", LogLevel::Error));
    EXPECT_EQ(app.CountTrace(R"("type":"sound")"), 0);
}

// A backend with no audio device at all.
class SilentBackend final : public Backend {
public:
    bool Initialize(Engine&) override { return true; }
    double NextFrameSeconds(Engine&) override { return 0.1; }
    void PollEvents(Engine&) override {}
    // The backend itself has to run these engine steps within each frame, here the post-render
    // step and then the GUI step.
    void Render(Engine& engine) override {
        engine.RunPostRenderStep();
        engine.RunGuiStep();
    }
    void Shutdown(Engine&) override {}
};

TEST(AudioSourceWithoutDevice, PlaysSilentlyForTheClipLength) {
    EngineOptions options;
    options.dataDir = ::testing::TempDir();
    Engine engine(BareApp(), options, std::make_unique<SilentBackend>());
    ASSERT_TRUE(engine.Boot());
    ASSERT_EQ(engine.audio(), nullptr);
    engine.trace().SetCapture(true);
    AudioSource& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    engine.Step();
    source.PlayOneShot(Tone("Pop", 0.25f));
    // Capture was switched on after Boot and the frame before the play traces nothing, so the
    // single line is the sound's.
    EXPECT_EQ(engine.trace().lines().size(), 1u);
    EXPECT_TRUE(source.isPlaying());
    engine.Step();
    engine.Step();
    // Frames last 0.1 s, so the 0.25 s clip ends between the second and the third.
    EXPECT_TRUE(source.isPlaying());  // 0.2 s in
    engine.Step();
    EXPECT_FALSE(source.isPlaying());  // 0.3 s in
}

}  // namespace
}  // namespace Platform
