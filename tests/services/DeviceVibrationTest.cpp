/*
 * Checks how long the device vibrates for each strength and system sound, by reading the vibrate
 * events that calls leave in the headless app's trace. One table of cases runs on a simulated
 * phone and on a desktop, because the strength calls ask for a vibrator first and the others do
 * not. The remaining tests call the same functions with no engine at all, and in an offscreen
 * window without a controller.
 */
#include "content/CupidoraApp.h"
#include "platform/haptics/Handheld.h"
#include "platform/harness/HeadlessApp.h"
#include "services/DeviceVibration.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillkit {
namespace {

using Platform::HeadlessApp;

// The vibrate events a call leaves in the trace, as their "ms" figures.
std::vector<int> VibrationsOf(HeadlessApp& app, const std::function<void()>& call) {
    // The trace keeps growing, so only the lines added after this mark belong to the call.
    const size_t before = app.trace().size();
    call();
    std::vector<int> ms;
    for (size_t i = before; i < app.trace().size(); ++i) {
        const std::string& line = app.trace()[i];
        if (line.find(R"("type":"vibrate")") == std::string::npos) continue;
        const size_t at = line.find(R"("ms":)");
        // The search text "ms": is five characters long, so the number starts at + 5, and stoi
        // stops at the first character after its digits. An event without the figure gives -1,
        // which matches no expected list.
        ms.push_back(at == std::string::npos ? -1 : std::stoi(line.substr(at + 5)));
    }
    return ms;
}

struct VibrationCase {
    const char* name;
    std::function<void()> call;
    // Expected durations in milliseconds, one for each vibrate event; an empty list means that the
    // call must leave none.
    std::vector<int> onPhone;
    std::vector<int> onDesktop;
};

TEST(DeviceVibration, DurationsByStrengthAndSoundId) {
    using V = DeviceVibration::VibType;
    const std::vector<VibrationCase> cases{
        {"Small", [] { DeviceVibration::Vibrate(V::Small); }, {20}, {}},
        {"Small2", [] { DeviceVibration::Vibrate(V::Small2); }, {40}, {}},
        {"Middle", [] { DeviceVibration::Vibrate(V::Middle); }, {100}, {}},
        {"Large", [] { DeviceVibration::Vibrate(V::Large); }, {400}, {}},
        {"unknown strength", [] { DeviceVibration::Vibrate(static_cast<V>(7)); }, {}, {}},
        // The system sounds do not ask whether the device can vibrate.
        {"1519", [] { DeviceVibration::PlaySystemSound(1519); }, {25}, {25}},
        {"1520", [] { DeviceVibration::PlaySystemSound(1520); }, {40}, {40}},
        {"1521", [] { DeviceVibration::PlaySystemSound(1521); }, {100}, {100}},
        {"1000", [] { DeviceVibration::PlaySystemSound(1000); }, {}, {}},
        {"VibrateAndroid", [] { DeviceVibration::VibrateAndroid(75); }, {75}, {75}},
    };
    for (const char* platform : {"android", "desktop"}) {
        // Each platform gets its own app, since the platform is chosen by a boot argument.
        HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--platform", platform});
        ASSERT_TRUE(app.booted()) << app.error();
        const bool phone = std::string(platform) == "android";
        EXPECT_EQ(Platform::Handheld::HasVibrator(), phone);
        for (const VibrationCase& c : cases) {
            EXPECT_EQ(VibrationsOf(app, c.call), phone ? c.onPhone : c.onDesktop)
                << platform << " " << c.name;
        }
    }
}

TEST(DeviceVibration, WithoutAnEngineNothingHappens) {
    // No app exists here. The query must answer false and the two calls must return without an
    // engine to work on.
    EXPECT_FALSE(Platform::Handheld::HasVibrator());
    DeviceVibration::Vibrate(DeviceVibration::VibType::Middle);
    DeviceVibration::PlaySystemSound(1519);
}

// A desktop window vibrates through a game controller's rumble; with none attached it cannot.
TEST(OffscreenVibration, WithoutAControllerTheDesktopCannotVibrate) {
    Platform::OffscreenApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty"});
    ASSERT_TRUE(app.booted()) << app.error();
    EXPECT_FALSE(Platform::Handheld::HasVibrator());
    DeviceVibration::Vibrate(DeviceVibration::VibType::Middle);
    // This sound produces a vibrate event on the headless desktop, so here it tests that the
    // request passes without an error when no device can carry it out.
    DeviceVibration::PlaySystemSound(1521);
    app.DrawFrame();
    EXPECT_EQ(app.Errors(), "");
}

}  // namespace
}  // namespace Quillkit
