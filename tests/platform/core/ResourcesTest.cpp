/*
 * Each test boots a headless app whose resources root is a scratch folder on disk, then asks for
 * texts by path and checks what comes back and what is logged. Synchronous loads answer at once
 * with the text or nothing. Asynchronous ones hand out a shared request that is finished during
 * the following frame, so those tests step the app before they read it. The folder has to exist
 * before the app boots and outlive it, which is why it is declared first wherever the two appear
 * together.
 */
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace Platform {
namespace {

namespace fs = std::filesystem;

using TestSupport::BareApp;

// Creates missing parent folders first, because an ofstream cannot. Binary mode keeps the CR LF in
// Hello.txt byte for byte, which the load test compares.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A scratch folder holding a "res" resources root and, beside it, a file the root must not reach.
struct TempFolder {
    fs::path base;
    TempFolder() {
        // mkdtemp replaces the trailing X characters inside the string itself, so the pattern has
        // to be a writable copy and holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "cupidora-res-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) base = pattern;
        WriteFile(base / "res" / "Text" / "Hello.txt", "key,Hello\nother,World\r\n");
        WriteFile(base / "res" / "Text" / "Table.csv", "a,b,c");
        WriteFile(base / "res" / "Bare", "no extension");
        WriteFile(base / "res" / "Both.txt", "from txt");
        WriteFile(base / "res" / "Both.csv", "from csv");
        // A directory whose name looks like a text file: a lookup of "Folder" reaches it once .txt
        // is appended, and has to treat it as missing.
        fs::create_directories(base / "res" / "Folder.txt");
        WriteFile(base / "secret.txt", "outside the root");
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the test process.
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
    [[nodiscard]] std::string root() const { return (base / "res").string(); }
};

struct ResourcesFixture : ::testing::Test {
    TempFolder folder;
    HeadlessApp app{BareApp(), {"--resources", folder.root()}};
};

TEST_F(ResourcesFixture, LoadsByPathWithoutExtensionTryingTxtThenCsvThenBare) {
    struct Case {
        const char* path;
        const char* text;
    };
    // "Both" exists as .txt and .csv with different contents, so its text shows which extension is
    // tried first.
    for (const Case c : {Case{"Text/Hello", "key,Hello\nother,World\r\n"}, Case{"Text/Table", "a,b,c"},
                         Case{"Bare", "no extension"}, Case{"Both", "from txt"}}) {
        std::optional<std::string> text = Resources::LoadText(c.path);
        ASSERT_TRUE(text.has_value()) << c.path;
        EXPECT_EQ(*text, c.text) << c.path;  // bytes as stored, CR included
    }
    EXPECT_FALSE(app.LogContains("", LogLevel::Error));
}

TEST_F(ResourcesFixture, MissingResourceIsNulloptWithAnError) {
    // The extension is not part of a path: "Text/Hello.csv" finds nothing although Hello.txt lies
    // there. "Folder" and "Text" name directories.
    for (const char* path : {"Text/TextLNK07_Klingon", "Text/Hello.csv", "Folder", "Text"}) {
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
    }
    EXPECT_TRUE(app.LogContains("Text/TextLNK07_Klingon", LogLevel::Error));
}

TEST_F(ResourcesFixture, PathsThatCouldLeaveTheRootAreRefused) {
    // With .txt appended this names the real secret.txt beside the root, as "../secret" does, so
    // an empty result means the path was turned down and not that the file was absent.
    const std::string absolute = (folder.base / "secret").string();
    // The explicit length of 12 keeps the NUL and the x after it. Built from a plain C string, the
    // path would end at "Text/Hello", which loads.
    for (const std::string& path :
         {std::string("../secret"), std::string("Text/../../secret"), absolute, std::string("/etc/passwd"),
          std::string("a/../../b"), std::string("Text\\Hello"), std::string("Text/Hello\0x", 12),
          std::string("")}) {
        // Counting entries around the call proves that a refusal logs exactly one error, with no
        // second one for a missing file.
        const size_t before = app.log().size();
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        ASSERT_EQ(app.log().size(), before + 1) << path;
        EXPECT_EQ(app.log().back().level, LogLevel::Error) << path;
        EXPECT_NE(app.log().back().text.find("refused"), std::string::npos) << path;
    }
}

TEST_F(ResourcesFixture, AsyncRequestCompletesOnTheNextFrameWithTheText) {
    std::shared_ptr<ResourceRequest> request = Resources::LoadTextAsync("Text/Table");
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(request->text().has_value());
    app.Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), std::optional<std::string>("a,b,c"));
}

// A failed load still completes, so a routine awaiting it goes on and has to check text() for a
// value.
TEST_F(ResourcesFixture, AsyncRequestForAMissingOrRefusedPathCompletesEmpty) {
    auto missing = Resources::LoadTextAsync("Text/Nothing");
    auto refused = Resources::LoadTextAsync("../secret");
    app.Step();
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(refused->isDone());
    EXPECT_FALSE(missing->text().has_value());
    EXPECT_FALSE(refused->text().has_value());
    EXPECT_TRUE(app.LogContains("Text/Nothing", LogLevel::Error));
}

// Loads a resource asynchronously from a routine and records the frame it resumed on.
class AsyncLoader : public Component {
public:
    std::shared_ptr<ResourceRequest> request;
    std::optional<std::string> text;
    // Minus one stands for "not yet"; frame counts start at 0.
    int32_t resumedOnFrame = -1;
    int32_t requestedOnFrame = -1;

    // Runs up to the co_await inside StartRoutine, so the request is made in the frame of Start
    // and the remaining lines run one frame later.
    Routine CoLoad() {
        requestedOnFrame = Time::frameCount();
        request = Resources::LoadTextAsync("Text/Hello");
        co_await request;  // a ResourceRequest is awaited like any operation
        resumedOnFrame = Time::frameCount();
        text = request->text();
    }
    void Start() override { StartRoutine(CoLoad()); }
};

TEST_F(ResourcesFixture, RoutineAwaitsARequestMadeInAFrameAndResumesOnTheNext) {
    auto& loader = SceneObject::Create("loader").AddComponent<AsyncLoader>();
    app.Step();  // frame 1: Start requests, the request is not done in its own frame
    ASSERT_EQ(loader.requestedOnFrame, 1);
    EXPECT_FALSE(loader.request->isDone());
    EXPECT_EQ(loader.resumedOnFrame, -1);
    app.Step();
    EXPECT_EQ(loader.resumedOnFrame, 2);
    EXPECT_EQ(loader.text, std::optional<std::string>("key,Hello\nother,World\r\n"));
}

TEST(Resources, RequestsLeftByOneBootNeverCompleteInTheNext) {
    TempFolder folder;
    // Held outside the inner scope so that the request outlives the app that issued it and can
    // still be inspected after the second boot.
    std::shared_ptr<ResourceRequest> left;
    {
        HeadlessApp first(BareApp(), {"--resources", folder.root()});
        left = Resources::LoadTextAsync("Text/Hello");
    }
    HeadlessApp second(BareApp(), {"--resources", folder.root()});
    // One frame would be enough for a live request, so two leave no doubt that this one was
    // dropped with its engine.
    second.Step(2);
    EXPECT_FALSE(left->isDone());
}

}  // namespace
}  // namespace Platform
