#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "support/HeapHole.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace Platform {
namespace {

// The width and height from a PNG's header chunk; zeros when the file is not a PNG.
std::array<uint32_t, 2> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return {0, 0};
    const auto be = [&](size_t at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 |
               head[at + 3];
    };
    return {be(16), be(20)};
}

TEST(OffscreenBackend, TheScreenIsTheDrawableSizeAndTheClockTakesTheFixedStep) {
    OffscreenApp app({"--screen", "90x160", "--dt", "0.05"});
    ASSERT_TRUE(app.booted()) << app.error();
    EXPECT_EQ(Screen::width(), 90);
    EXPECT_EQ(Screen::height(), 160);
    EXPECT_EQ(Screen::orientation(), DeviceOrientation::Portrait);
    app.DrawFrame();
    app.DrawFrame();
    EXPECT_NEAR(Time::timeAsDouble(), 0.1, 1e-6);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// A scene load is where the scene that is gone leaves its pages free in among live blocks (the new
// scene's, the GL driver's); the backend hands them back there, so a long drawn run stays flat.
TEST(OffscreenBackend, ASceneLoadGivesBackTheFreePagesInsideTheHeap) {
    OffscreenApp app({"--screen", "90x160"});
    ASSERT_TRUE(app.booted()) << app.error();
    app.DrawFrame();
    constexpr int64_t kHoleKb = 16 * 1024;
    const TestSupport::HeapHole hole(kHoleKb * 1024);
    const int64_t afterFree = TestSupport::ResidentKb();
    app.backend().SceneLoaded(app.engine());
    const int64_t afterLoad = TestSupport::ResidentKb();
    ASSERT_GT(afterFree, 0);
    EXPECT_GE(afterFree - afterLoad, kHoleKb * 3 / 4)
        << afterFree << " kB resident before the load's step, " << afterLoad << " kB after it";
}

// The GL driver frees texture stores of megabytes as a play goes on; a drawn run keeps the large
// blocks that come after them mapped, so each goes back to the system when it is freed.
TEST(OffscreenBackend, ADrawnRunGivesBackEachLargeBlockItFrees) {
    OffscreenApp app({"--screen", "90x160"});
    ASSERT_TRUE(app.booted()) << app.error();
    app.DrawFrame();
    EXPECT_TRUE(TestSupport::ALargeBlockIsMappedOnItsOwn());
}
#endif

TEST(OffscreenBackend, AScreenshotOfFrameNIsWrittenAtThatFrameAsAPngOfTheScreenSize) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("cupidora-shot-" + std::to_string(::getpid()) + ".png"))
            .string();
    std::filesystem::remove(path);
    OffscreenApp app({"--screen", "48x80", "--screenshot", path, "--screenshot-frame", "3"});
    ASSERT_TRUE(app.booted()) << app.error();
    app.DrawFrame();
    app.DrawFrame();
    EXPECT_FALSE(std::filesystem::exists(path)) << "written before its frame";
    app.DrawFrame();
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto size = PngSize(path);
    EXPECT_EQ(size[0], 48u);
    EXPECT_EQ(size[1], 80u);
    std::filesystem::remove(path);
}

TEST(OffscreenBackend, AScreenshotThatCannotBeWrittenIsAnErrorAndTheRunGoesOn) {
    OffscreenApp app({"--screen", "16x16", "--frames", "5", "--screenshot", "/nonexistent-folder/shot.png"});
    ASSERT_TRUE(app.booted()) << app.error();
    app.DrawFrame();
    EXPECT_NE(app.Errors().find("/nonexistent-folder/shot.png"), std::string::npos) << app.Errors();
    app.DrawFrame();
    EXPECT_FALSE(app.engine().finished());
    EXPECT_EQ(app.engine().exitStatus(), 1) << "the run ends with a failure when it ends";
}

}  // namespace
}  // namespace Platform
