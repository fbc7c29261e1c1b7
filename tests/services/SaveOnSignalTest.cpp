// A signal (Ctrl-C, a kill, a closed terminal) ends the game as a quit does, so what the player
// changed is saved on the way out.

#include "content/CupidoraApp.h"
#include "platform/harness/HeadlessApp.h"
#include "services/LocalSaveData.h"
#include "support/ExeRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

class SaveOnSignalTest : public TestSupport::ExeTest {};

TEST_F(SaveOnSignalTest, SigintSigtermAndSighupSaveTheChangedStoreBeforeTheProcessEnds) {
    // A click on the sample's "save" button stores its record under TestKey; the sample logs it.
    const std::filesystem::path script =
        WriteLines("click.jsonl", {R"({"frame":10,"mouse":{"left":true,"x":150,"y":50}})",
                                   R"({"frame":11,"mouse":{"left":false,"x":150,"y":50}})"});
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::filesystem::remove_all(File("data"));
        const std::filesystem::path trace = File("trace-" + std::to_string(signal) + ".jsonl");
        const pid_t pid = Start({"--headless", "--scene", "SampleLocalSaveData", "--input", script.string(),
                                 "--trace", trace.string()});
        ASSERT_TRUE(WaitForLine(pid, trace, "playData")) << signal;
        ::kill(pid, signal);
        const TestSupport::ExeResult run = Wait(pid);
        EXPECT_EQ(run.exitCode, 0) << signal;

        Platform::HeadlessApp app(
            Cupidora::Content::MakeApp(),
            std::vector<std::string>{"--scene", "Empty", "--data-dir", File("data").string()});
        ASSERT_TRUE(app.booted()) << app.error();
        const std::string saved = Quillkit::LocalSaveData::instance()->GetString("TestKey");
        EXPECT_NE(saved.find(R"({"playData":)"), std::string::npos) << signal << ": " << saved;
    }
}

}  // namespace
