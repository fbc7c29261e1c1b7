#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Vibrator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlMixerLibrary.h"
#include "support/OffscreenApp.h"
#include "support/TestApps.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <link.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Ten seconds of a quiet tone: long enough that nothing ends on its own during a test.
std::shared_ptr<AudioClip> LongClip(const char* name, int32_t channels, int32_t frequency) {
    std::vector<float> samples(static_cast<size_t>(frequency * 10 * channels), 0.1f);
    return AudioClip::Create(name, std::move(samples), channels, frequency);
}

// The mixer the device plays through: loading it again by the same name gives the same library.
const SdlMixerApi& Mixer() {
    static SdlMixerLibrary library;
    EXPECT_TRUE(library.Load());
    return library.api();
}

bool MixerMapped() {
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void*) {
                   return info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "libSDL2_mixer") != nullptr
                              ? 1
                              : 0;
               },
               nullptr) != 0;
}

std::string Warnings(OffscreenApp& app) {
    std::string all;
    for (const LogLine& line : app.engine().trace().logLines()) {
        if (line.level == LogLevel::Warning) all += line.text + "\n";
    }
    return all;
}

SdlAudioDevice* DeviceOf(OffscreenApp& app) { return dynamic_cast<SdlAudioDevice*>(app.engine().audio()); }

// Booted, with its first frame out and so its device open.
struct OffscreenAudio : ::testing::Test {
    OffscreenApp app{{"--screen", "16x16"}};
    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        app.DrawFrame();
        ASSERT_NE(app.engine().audio(), nullptr)
            << "the mixer did not open with the dummy driver: " << Warnings(app) << app.Errors();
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

// A clip's converted copy is kept for the run: it holds what the conversion made, not the room the
// conversion asked for at worst (for a mono clip at 22.05 kHz, some three times what it made).
TEST_F(OffscreenAudio, AConvertedClipHoldsOnlyWhatTheConversionMade) {
    AudioSource& source = SceneObject::Create("a").AddComponent<AudioSource>();
    for (const auto& [channels, frequency] : {std::pair{1, 22050}, std::pair{2, 48000}, std::pair{1, 44100}}) {
        source.clip = LongClip("tone", channels, frequency);
        source.Play();
        EXPECT_TRUE(source.isPlaying());
    }
    const SdlAudioDevice* device = DeviceOf(app);
    ASSERT_NE(device, nullptr);
    ASSERT_GT(device->chunkBytes(), 0u);
    EXPECT_EQ(device->cachedBytes(), device->chunkBytes());
}

TEST_F(OffscreenAudio, APlainPlayReplacesTheSourcesClipButLeavesItsOneShotsRinging) {
    AudioSource& source = SceneObject::Create("s").AddComponent<AudioSource>();
    auto clip = LongClip("loop", 1, 44100);
    source.clip = clip;
    source.PlayOneShot(LongClip("ding", 1, 44100), 1.0f);
    source.Play();
    source.Play();
    // The one-shot and a single play of the clip: the second Play replaced the first.
    EXPECT_EQ(Mixer().Playing(-1), 2);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Mixer().Playing(-1), 0) << "Stop ends the one-shots too";
}

TEST_F(OffscreenAudio, LosingFocusPausesEveryChannelAndSoundsStartedMeanwhileWait) {
    AudioSource& a = SceneObject::Create("a").AddComponent<AudioSource>();
    AudioSource& b = SceneObject::Create("b").AddComponent<AudioSource>();
    a.clip = LongClip("hum", 1, 44100);
    b.clip = LongClip("buzz", 1, 44100);
    a.Play();
    app.engine().NotifyFocus(false);
    EXPECT_EQ(Mixer().Paused(-1), 1);
    b.Play();
    EXPECT_EQ(Mixer().Paused(-1), 2) << "a sound started during the pause waits too";
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    app.engine().NotifyFocus(true);
    EXPECT_EQ(Mixer().Paused(-1), 0);
    EXPECT_EQ(Mixer().Playing(-1), 2);
}

// Notes, while the first frame is drawn, whether the device has opened, the mixer is mapped and
// SDL's controller support (the desktop's rumble) has started.
class FrameOneProbe : public Component {
public:
    std::optional<bool> openAtFrameOne;
    std::optional<bool> mappedAtFrameOne;
    std::optional<bool> controllersAtFrameOne;

    void OnGUI() override {
        if (openAtFrameOne) return;
        auto* device = dynamic_cast<SdlAudioDevice*>(Engine::Current()->audio());
        openAtFrameOne = device != nullptr && device->opened();
        mappedAtFrameOne = MixerMapped();
        controllersAtFrameOne = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    }
};

TEST(OffscreenAudioStart, TheFirstFrameIsDrawnBeforeTheMixerIsLoadedAndItsSoundsStartAfter) {
    // Earlier tests run in this same process leave the mixer mapped; alone (as CTest runs each
    // test) the process has not loaded it.
    const bool mappedAtStart = MixerMapped();
    OffscreenApp app({"--screen", "16x16"});
    ASSERT_TRUE(app.booted()) << app.error();
    auto& probe = SceneObject::Create("probe").AddComponent<FrameOneProbe>();
    AudioSource& looped = SceneObject::Create("looped").AddComponent<AudioSource>();
    AudioSource& rung = SceneObject::Create("rung").AddComponent<AudioSource>();
    AudioSource& stopped = SceneObject::Create("stopped").AddComponent<AudioSource>();
    AudioSource& replaced = SceneObject::Create("replaced").AddComponent<AudioSource>();
    for (AudioSource* s : {&looped, &rung, &stopped, &replaced}) s->playOnAwake = false;
    // A scene's opening sound: played as the source starts, in the first frame.
    AudioSource& opening = SceneObject::Create("opening").AddComponent<AudioSource>();
    opening.clip = LongClip("fanfare", 1, 44100);
    looped.clip = LongClip("loop", 1, 44100);
    looped.loop = true;
    looped.Play();
    rung.PlayOneShot(LongClip("ding", 2, 48000), 0.5f);
    stopped.clip = LongClip("hum", 1, 44100);
    stopped.Play();
    stopped.Stop();
    replaced.clip = LongClip("first", 1, 44100);
    replaced.PlayOneShot(LongClip("tick", 1, 44100), 1.0f);
    replaced.Play();
    replaced.Play();  // replaces the held play, not the held one-shot

    SdlAudioDevice* device = DeviceOf(app);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->opened()) << "the device opens only once the first frame is out";
    EXPECT_EQ(device->heldSounds(), 4u);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_TRUE(rung.isPlaying());
    EXPECT_FALSE(stopped.isPlaying()) << "Stop drops a held sound";
    EXPECT_TRUE(replaced.isPlaying());

    app.DrawFrame();
    EXPECT_TRUE(opening.isPlaying());
    ASSERT_TRUE(probe.openAtFrameOne.has_value()) << "the probe saw no first frame";
    EXPECT_FALSE(*probe.openAtFrameOne);
    if (!mappedAtStart) {
        EXPECT_FALSE(*probe.mappedAtFrameOne) << "SDL2_mixer was loaded before the first frame";
        EXPECT_TRUE(MixerMapped()) << "SDL2_mixer is loaded once the first frame is out";
    }
    ASSERT_EQ(DeviceOf(app), device);
    EXPECT_TRUE(device->opened()) << Warnings(app);
    EXPECT_EQ(device->heldSounds(), 0u);
    EXPECT_EQ(Mixer().Playing(-1), 5) << "the held sounds started, the stopped one not";
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_TRUE(rung.isPlaying());
    EXPECT_FALSE(stopped.isPlaying());
    replaced.Stop();
    EXPECT_EQ(Mixer().Playing(-1), 3) << "the replaced source's play and one-shot both started";
}

// The controllers' rumble starts, like the sound, once the first frame is out: starting SDL's
// controller support scans the input devices.
TEST(OffscreenDeviceStart, ControllerSupportStartsOnlyOnceTheFirstFrameIsOut) {
    OffscreenApp app({"--screen", "16x16"});
    ASSERT_TRUE(app.booted()) << app.error();
    auto& probe = SceneObject::Create("probe").AddComponent<FrameOneProbe>();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    app.DrawFrame();
    ASSERT_TRUE(probe.controllersAtFrameOne.has_value()) << "the probe saw no first frame";
    EXPECT_FALSE(*probe.controllersAtFrameOne);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    ASSERT_NE(app.backend().vibrator(), nullptr);
    EXPECT_FALSE(app.backend().vibrator()->HasVibrator()) << "no controller here";
}

TEST(OffscreenAudioStart, APauseBeforeTheDeviceOpensHoldsTheSoundsItStarts) {
    OffscreenApp app({"--screen", "16x16"});
    ASSERT_TRUE(app.booted()) << app.error();
    AudioSource& a = SceneObject::Create("a").AddComponent<AudioSource>();
    a.playOnAwake = false;
    a.clip = LongClip("hum", 1, 44100);
    a.Play();
    app.engine().NotifyFocus(false);
    app.DrawFrame();
    ASSERT_NE(DeviceOf(app), nullptr);
    ASSERT_TRUE(DeviceOf(app)->opened()) << Warnings(app);
    EXPECT_EQ(Mixer().Playing(-1), 1);
    EXPECT_EQ(Mixer().Paused(-1), 1);
    app.engine().NotifyFocus(true);
    EXPECT_EQ(Mixer().Paused(-1), 0);
}

// Sets an environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* before = std::getenv(name)) m_saved = before;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_saved) {
            setenv(m_name, m_saved->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

TEST(OffscreenAudioStart, ADeviceThatCannotOpenIsDroppedAndSoundsAreTimedAsWithNone) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "cupidora-no-such-driver");
    OffscreenApp app({"--screen", "16x16", "--dt", "0.5"});
    ASSERT_TRUE(app.booted()) << app.error();
    AudioSource& looped = SceneObject::Create("looped").AddComponent<AudioSource>();
    AudioSource& brief = SceneObject::Create("brief").AddComponent<AudioSource>();
    looped.playOnAwake = false;
    brief.playOnAwake = false;
    looped.clip = LongClip("loop", 1, 44100);
    looped.loop = true;
    looped.Play();
    brief.clip = AudioClip::Create("blip", std::vector<float>(4410, 0.1f), 1, 44100);  // 0.1 s
    brief.Play();
    app.DrawFrame();
    EXPECT_EQ(app.engine().audio(), nullptr) << "a device that did not open is not handed out";
    EXPECT_NE(Warnings(app).find("No audio"), std::string::npos) << Warnings(app);
    EXPECT_TRUE(looped.isPlaying()) << "a loop with no device plays on until stopped";
    EXPECT_FALSE(brief.isPlaying()) << "a sound with no device ends after its length";
    looped.Stop();
    EXPECT_FALSE(looped.isPlaying());
    app.DrawFrame();
    EXPECT_FALSE(app.engine().finished());
}

// A mixer library that is missing, or that is not the mixer, leaves the device unopened with a
// warning that names what was missing, and what it held is dropped.
TEST(SdlMixerLoading, AMissingLibraryOrFunctionIsAWarningAndNoDevice) {
    struct Case {
        const char* file;
        const char* named;
    };
    const Case cases[] = {
        {"libcupidora-no-such-mixer.so.0", "libcupidora-no-such-mixer.so.0"},
        // SDL itself loads, but has none of the mixer's functions.
        {"libSDL2-2.0.so.0", "Mix_OpenAudio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HeadlessApp app(TestSupport::BareApp());
        ASSERT_TRUE(app.booted()) << app.error();
        AudioSource& source = SceneObject::Create("s").AddComponent<AudioSource>();
        auto clip = LongClip("hum", 1, 44100);
        SdlAudioDevice device(c.file);
        device.Play(source, *clip, 1.0f, true, false);
        EXPECT_TRUE(device.IsPlaying(source)) << "held until the device opens";
        EXPECT_FALSE(device.Open());
        EXPECT_FALSE(device.opened());
        EXPECT_TRUE(app.LogContains("No audio", LogLevel::Warning));
        EXPECT_TRUE(app.LogContains(c.named, LogLevel::Warning));
        EXPECT_EQ(device.heldSounds(), 0u);
        EXPECT_FALSE(device.IsPlaying(source));
        device.Stop(source);
        device.SetPaused(true);
    }
}

}  // namespace
}  // namespace Platform
