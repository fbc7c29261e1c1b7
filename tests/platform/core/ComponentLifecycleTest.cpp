/*
 * Steps a HeadlessApp frame by frame and compares the journal its Recorder components write, which
 * turns the engine's calls into strings such as "a:Awake". A recorder writes through a pointer set
 * by the test, so each test declares its journal before the app and the journal outlives whatever
 * is still written at teardown.
 */
#include "content/CupidoraApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Platform {
namespace {

using TestSupport::Recorder;

// The lambdas run when their scene is loaded, not here, so the journal must still exist by then.
// Tests that pass nullptr watch a recorder of their own; the one in scene A then writes nowhere.
AppDefinition AppWithScenes(std::vector<std::string>* journal) {
    AppDefinition app;
    app.firstScene = "A";
    app.scenes.push_back({"A", [journal] {
                              SceneObject& o = SceneObject::Create("a");
                              Recorder& r = o.AddComponent<Recorder>();
                              // Editor values are set after AddComponent: Awake must see them.
                              r.journal = journal;
                              r.label = "a";
                          }});
    app.scenes.push_back({"B", [] { SceneObject::Create("b"); }});
    return app;
}

// Matches by substring, so leaving out "Update" removes "a:LateUpdate" as well as "a:Update".
std::vector<std::string> Without(const std::vector<std::string>& all, const std::string& step) {
    std::vector<std::string> kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
                 [&](const std::string& s) { return s.find(step) == std::string::npos; });
    return kept;
}

TEST(ComponentLifecycle, RunsTheStepsInFrameOrder) {
    std::vector<std::string> journal;
    HeadlessApp app(AppWithScenes(&journal));
    ASSERT_TRUE(app.booted()) << app.error();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake"})) << "Awake runs at load with the editor values";
    // Two frames: Start comes once, ahead of the first Update, and the second frame repeats only
    // the four steps from Update on.
    app.Step(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:Awake", "a:Start", "a:Update", "a:LateUpdate", "a:OnPostRender",
                                        "a:OnGUI", "a:Update", "a:LateUpdate", "a:OnPostRender", "a:OnGUI"}));
}

// Outside a scene load Awake runs inside AddComponent, before the caller can set a field. In scene
// A it waits for the scene's lambda to finish, which is why "a:Awake" does reach the journal
// there.
TEST(ComponentLifecycle, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    std::vector<std::string> journal;
    HeadlessApp app(AppWithScenes(nullptr));
    app.Step();
    SceneObject& o = SceneObject::Create("late");
    Recorder& r = o.AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty()) << "the journal is set after Awake ran";
    r.journal = &journal;
    r.label = "late";
    app.Step();
    EXPECT_EQ(journal.front(), "late:Start");
}

TEST(ComponentLifecycle, InactiveObjectsAwakeOnActivationAndSkipUpdates) {
    std::vector<std::string> journal;
    HeadlessApp app(AppWithScenes(nullptr));
    SceneObject& parent = SceneObject::Create("parent");
    parent.SetActive(false);
    SceneObject& child = SceneObject::Create("child", &parent.transform());
    Recorder& r = child.AddComponent<Recorder>();
    r.journal = &journal;
    r.label = "c";
    app.Step(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // Awake runs inside this call, with no Step between. It was held back while the parent was
    // inactive, so unlike in the test above the journal was set in time to record it.
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake"}));
    app.Step();
    EXPECT_EQ(journal[1], "c:Start");
    EXPECT_EQ(journal[2], "c:Update");
}

TEST(ComponentLifecycle, DisabledComponentGetsNoPerFrameSteps) {
    std::vector<std::string> journal;
    HeadlessApp app(AppWithScenes(&journal));
    app.Step();
    // Drops the entries of the first frame, so anything found later was written after the
    // component was disabled.
    journal.clear();
    SceneObject::Find("a")->GetComponent<Recorder>()->enabled(false);
    app.Step(2);
    EXPECT_TRUE(journal.empty());
}

TEST(ComponentLifecycle, FocusAndQuitReachEveryComponent) {
    std::vector<std::string> journal;
    HeadlessApp app(AppWithScenes(&journal), {"--frames", "3"});
    app.Inject(R"({"frame":2,"focus":false})");
    // Asks for more frames than --frames allows: the run ends after frame 3 and the remaining
    // steps must not add a second Quit or exit record.
    app.Step(5);
    const auto steps = Without(Without(Without(Without(journal, "Update"), "OnGUI"), "PostRender"), "Start");
    EXPECT_EQ(steps, (std::vector<std::string>{"a:Awake", "a:Focus:false", "a:Quit"}));
    EXPECT_TRUE(app.engine().finished());
    EXPECT_EQ(app.CountTrace(R"("type":"exit","frame":3)"), 1);
}

TEST(ComponentLifecycle, QuitScriptLineEndsTheRunAfterThatFrame) {
    std::vector<std::string> journal;
    HeadlessApp app(AppWithScenes(&journal));
    app.Inject(R"({"frame":4,"quit":true})");
    app.Step(10);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_EQ(journal.back(), "a:Quit");
}

}  // namespace
}  // namespace Platform
