/*
 * Boots the engine twice in one process through HeadlessApp and checks that the second boot finds
 * nothing left over from the first, then checks that another Engine cannot boot while one is
 * running. CountingApp gives every boot the same small application, whose hooks write into a
 * BootLog owned by the test, so its counts outlive each engine. An app is torn down when its block
 * ends, so what teardown did is read only after that point.
 */
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::Recorder;

// What the hooks of every boot saw, kept across boots.
struct BootLog {
    int startups = 0;
    // Trails startups by one while an app runs: 0 during the first boot, 1 during the second, 2
    // after both have gone.
    int resets = 0;
    std::vector<size_t> rootsAtStartup;
};

// The hooks hold the log by reference, so it must outlive the app, teardown included.
AppDefinition CountingApp(BootLog& log) {
    AppDefinition app;
    app.firstScene = "S";
    app.scenes.push_back({"S", [] { SceneObject::Create("sceneObject"); }});
    app.startupHooks.push_back([&log] {
        ++log.startups;
        // Counted before the resident is created, so a 0 here really means no root survived.
        log.rootsAtStartup.push_back(Engine::Current()->AllRoots().size());
        SceneObject::DontDestroyOnLoad(SceneObject::Create("resident"));
    });
    app.resetHooks.push_back([&log] { ++log.resets; });
    return app;
}

TEST(EngineReboot, EachBootStartsAsANewProcessWould) {
    ASSERT_EQ(Engine::Current(), nullptr);
    ASSERT_EQ(Object::LiveCount(), 0u);
    BootLog log;
    std::vector<std::string> journal;
    // Kept outside the loop so that it outlives the object it points at.
    Handle<SceneObject> firstResident;
    std::vector<uint32_t> draws[2];
    for (int boot = 0; boot < 2; ++boot) {
        HeadlessApp app(CountingApp(log), {"--seed", "42"});
        ASSERT_TRUE(app.booted()) << app.error();
        EXPECT_EQ(log.startups, boot + 1) << "the start-up hook runs once per boot";
        EXPECT_EQ(log.resets, boot);
        EXPECT_EQ(log.rootsAtStartup.back(), 0u) << "nothing of an earlier boot is left when the hook runs";
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_EQ(Time::time(), 0.0f);
        for (int i = 0; i < 3; ++i) draws[boot].push_back(Random::NextUInt());

        SceneObject* resident = SceneObject::Find("resident");
        ASSERT_NE(resident, nullptr);
        EXPECT_EQ(resident->scene(), &app.engine().pinnedScene());
        Recorder& r = resident->AddComponent<Recorder>();
        r.journal = &journal;
        r.label = "resident" + std::to_string(boot);
        EXPECT_EQ(app.engine().pinnedScene().rootCount(), 1u);
        if (boot == 0) firstResident = resident;
        if (boot == 1) {
            EXPECT_FALSE(firstResident) << "a handle from the first boot stays null";
        }
        app.Step(5);
        EXPECT_GT(Object::LiveCount(), 0u);
    }
    EXPECT_EQ(log.resets, 2);
    EXPECT_EQ(Object::LiveCount(), 0u);
    EXPECT_EQ(Engine::Current(), nullptr);
    // The pinned object of each boot was destroyed at its teardown, OnDestroy included.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "resident0:OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "resident1:OnDestroy"), 1);
    EXPECT_EQ(draws[0], draws[1]) << "the random source is reseeded at every boot";
}

TEST(EngineReboot, ASecondEngineWhileOneRunsIsRefused) {
    BootLog log;
    HeadlessApp app(CountingApp(log));
    ASSERT_TRUE(app.booted());
    Engine* running = Engine::Current();
    {
        // The inner block destroys the refused engine before the checks that follow it, so they
        // cover its destructor too.
        Engine second(CountingApp(log), EngineOptions{}, nullptr);
        EXPECT_FALSE(second.Boot());
        EXPECT_EQ(Engine::Current(), running);
    }
    EXPECT_EQ(Engine::Current(), running);
    EXPECT_NE(SceneObject::Find("resident"), nullptr) << "the running engine is untouched by the refused one";
    EXPECT_EQ(log.resets, 0);
}

}  // namespace
}  // namespace Platform
