#include "platform/input/ScriptedInput.h"

#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/input/Input.h"
#include "support/ScratchDir.h"
#include "support/ScriptFile.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Platform {
namespace {

namespace fs = std::filesystem;

using TestSupport::ScriptFile;

TEST(ScriptedInput, AValueBeyondTheFloatRangeIsABadLineNamedByItsNumber) {
    const char* const bad[] = {
        R"({"frame":2,"mouse":{"x":1e300,"y":10}})",
        R"({"frame":2,"mouse":{"x":10,"y":-1e39}})",
        R"({"frame":2,"mouse":{"wheel":1e300}})",
        R"({"frame":2,"touch":{"finger":0,"phase":"began","x":1e300,"y":1}})",
        R"({"frame":2,"accel":[0,1e300,0]})",
    };
    for (const char* line : bad) {
        ScriptFile file({R"({"frame":1,"focus":true})", line});
        std::string error;
        EXPECT_FALSE(ScriptedInput::Load(file.path(), error)) << line;
        EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
    // The largest float itself is still a number the engine can hold.
    ScriptFile edge({R"({"frame":1,"mouse":{"x":3.4e38,"y":-3.4e38}})"});
    std::string error;
    EXPECT_TRUE(ScriptedInput::Load(edge.path(), error)) << error;
}

TEST(ScriptedInput, AFolderIsNotAScript) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Load(fs::temp_directory_path().string(), error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
}

// What is not a regular file of a script's size is refused before a byte is read: /dev/zero
// never ends (it ate gigabytes), a pipe with no writer would wait for one for ever, and a file
// over the limit would be held in memory whole.
TEST(ScriptedInput, OnlyARegularFileWithinTheSizeLimitIsRead) {
    TestSupport::ScratchDir dir;
    const std::string fifo = dir.File("script.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.File("huge.jsonl");
    { std::ofstream(huge) << R"({"frame":1,"focus":true})" << '\n'; }
    // Sparse: nothing of it is on the disk, and nothing of it may be read.
    fs::resize_file(huge, ScriptedInput::kMaxFileBytes + 1);
    struct Case {
        std::string path;
        std::string mention;
    };
    const Case cases[] = {
        {"/dev/zero", "it is not a regular file"},
        {fifo, "it is not a regular file"},
        {huge, "is larger than " + std::to_string(ScriptedInput::kMaxFileBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedInput::Load(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.path << ": " << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    // At the limit exactly it is read (and this one's padding is a bad second line).
    fs::resize_file(huge, ScriptedInput::kMaxFileBytes);
    std::string error;
    EXPECT_FALSE(ScriptedInput::Load(huge, error));
    EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
}

// A long script in descending frame order loads (a one-by-one sorted insert took quadratic time,
// beyond the test's time limit under the sanitizers) and plays in frame order, events of one
// frame in the order they were written.
TEST(ScriptedInput, ALongScriptInDescendingFrameOrderPlaysInFrameOrder) {
    constexpr int kLines = 100000;
    std::vector<std::string> lines;
    lines.reserve(kLines + 2);
    // Focus lost on odd frames, back on even ones.
    for (int frame = kLines; frame >= 1; --frame) {
        lines.push_back(R"({"frame":)" + std::to_string(frame) +
                        (frame % 2 != 0 ? R"(,"focus":false})" : R"(,"focus":true})"));
    }
    lines.push_back(R"({"frame":2,"mouse":{"x":5,"y":0}})");
    lines.push_back(R"({"frame":2,"mouse":{"x":-7,"y":0}})");
    ScriptFile file(lines);
    HeadlessApp app{TestSupport::BareApp(), {"--input", file.path()}};
    ASSERT_TRUE(app.booted()) << app.error();
    for (int frame = 1; frame <= 4; ++frame) {
        app.Step();
        EXPECT_EQ(Application::isFocused(), frame % 2 == 0) << "frame " << frame;
    }
    EXPECT_EQ(Input::mousePosition().x, -7.0f) << "the later line of frame 2 acts last";
}

TEST(ScriptedInput, OnTheDesktopTheFirstFingerAlsoDrivesTheMouse) {
    HeadlessApp app{TestSupport::BareApp(), {"--screen", "720x1280"}};
    ASSERT_TRUE(app.booted()) << app.error();
    ASSERT_TRUE(app.Inject(R"({"touch":{"finger":0,"phase":"began","x":100,"y":200}})"));
    app.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 1080, 0}));
    ASSERT_TRUE(app.Inject(R"({"touch":{"finger":0,"phase":"moved","x":150,"y":250}})"));
    app.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{150, 1030, 0}));
    ASSERT_TRUE(app.Inject(R"({"touch":{"finger":1,"phase":"began","x":600,"y":600}})"));
    app.Step();
    EXPECT_EQ(Input::mousePosition(), (Vector3{150, 1030, 0})) << "only the first finger is the mouse";
    ASSERT_TRUE(app.Inject(R"({"touch":{"finger":0,"phase":"ended","x":160,"y":260}})"));
    app.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(ScriptedInput, OnAPhoneATouchLeavesTheMouseAlone) {
    HeadlessApp app{TestSupport::BareApp(), {"--platform", "android"}};
    ASSERT_TRUE(app.booted()) << app.error();
    ASSERT_TRUE(app.Inject(R"({"touch":{"finger":0,"phase":"began","x":100,"y":200}})"));
    app.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace Platform
