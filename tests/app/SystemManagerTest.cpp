/*
 * Boots the app headless and checks what SystemManager sets up and keeps running: the group of
 * system objects, the overlay canvas, the memory profile window, the per-frame callback and the
 * lookup by name. Much of this is reached through static calls, so each test boots its own app to
 * start from fresh values. What depends on a frame is checked after Step, and the starting values
 * before it.
 */
#include "app/RenderManager.h"
#include "app/SystemManager.h"
#include "content/CupidoraApp.h"
#include "platform/core/Application.h"
#include "platform/core/Memory.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "services/FadeManager.h"
#include "services/LocalizeTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BaseSystem {
namespace {

using Platform::HeadlessApp;
using Platform::SceneObject;

// Lists direct children only, in sibling order, so comparing two lists also checks the order.
std::vector<std::string> ChildNames(const SceneObject& object) {
    std::vector<std::string> names;
    const Platform::Transform& t = object.transform();
    for (int32_t i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i)->gameObject().name());
    return names;
}

TEST(SystemManagerStartUp, BuildsTheSystemGroupInOrderAndKeepsItAcrossLoads) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty"});
    ASSERT_TRUE(app.booted()) << app.error();
    SceneObject* group = SceneObject::Find("BaseSystem");
    ASSERT_NE(group, nullptr);
    const std::vector<std::string> expected{"SystemManager", "LocalSaveData", "InputManager",
                                            "RenderManager", "SystemCanvas",  "FadeManager",
                                            "LocalizeTextManager"};
    EXPECT_EQ(ChildNames(*group), expected);
    EXPECT_EQ(group->transform().parent(), nullptr);

    SystemManager* first = SystemManager::Instance();
    ASSERT_NE(first, nullptr);
    // Calling Create again must return the existing object; a second copy would also show up in
    // the child list compared below.
    EXPECT_EQ(SystemManager::Create(), first);
    EXPECT_EQ(RenderManager::Create(), RenderManager::instance());
    EXPECT_EQ(&LocalizeTextManager::Create(), &LocalizeTextManager::Instance()->gameObject());
    EXPECT_EQ(ChildNames(*group), expected);
    EXPECT_EQ(Platform::Application::targetFrameRate(), 60);

    app.Step();
    ASSERT_TRUE(app.LoadScene("Empty"));
    app.Step();
    // Compares the pointer, not just the name: a group rebuilt by the scene load would fail here.
    ASSERT_EQ(SceneObject::Find("BaseSystem"), group);
    EXPECT_EQ(ChildNames(*group), expected);
    EXPECT_EQ(SystemManager::Instance(), first);
}

TEST(SystemManagerStartUp, SystemCanvasIsAnOverlayAtOrder100ScaledFromPortrait) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--screen", "1080x1920"});
    Platform::Canvas* canvas = SystemManager::systemCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->gameObject().name(), "SystemCanvas");
    EXPECT_EQ(canvas->sortingOrder, SystemManager::SYSTEM_CANVAS_SORT_ORDER);
    EXPECT_EQ(canvas->renderMode, Platform::Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);

    // A scene canvas of order 99 draws below it.
    auto& scene = SceneObject::Create("SceneCanvas").AddComponent<Platform::Canvas>();
    scene.sortingOrder = 99;
    const std::vector<Platform::Canvas*> order = Platform::Canvas::RootCanvasesInDrawOrder();
    ASSERT_FALSE(order.empty());
    // The list runs from the bottom canvas to the top one, so the last entry is drawn over the
    // rest.
    EXPECT_EQ(order.back(), canvas);
}

TEST(SystemManagerStartUp, TheHookRunsOncePerBootAndEachBootStartsFresh) {
    for (int boot = 0; boot < 2; ++boot) {
        HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty"});
        int systemManagers = 0;
        // Searches every root, because a hook that ran twice could leave a second group beside the
        // first.
        for (SceneObject* root : app.engine().AllRoots()) {
            if (root->transform().Find("SystemManager") != nullptr) ++systemManagers;
        }
        EXPECT_EQ(systemManagers, 1);
        EXPECT_EQ(SystemManager::gcCheckTime(), 0.0f);
        // Stepping last lets the first boot add time to the window, so the check for 0 in the
        // second boot shows that the value was reset.
        app.Step();
    }
}

TEST(SystemManagerProfile, WindowStartsWithOneReadingAndResetsOnlyPastThreeSeconds) {
    // 0.25 s frames add up exactly, so frame 12 sums to 3.0 and frame 13 passes it.
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--dt", "0.25"});
    // The minimum starts very high and the maximum at 0, so the first reading replaces both and
    // they become equal.
    EXPECT_EQ(SystemManager::gcMinUseMemorySize(), 9999999999);
    EXPECT_EQ(SystemManager::gcMaxUseMemorySize(), 0);
    app.Step();
    EXPECT_EQ(SystemManager::gcMinUseMemorySize(), SystemManager::gcMaxUseMemorySize());
    EXPECT_GT(SystemManager::gcMaxUseMemorySize(), 0);
    EXPECT_FLOAT_EQ(SystemManager::gcCheckTime(), 0.25f);
    app.Step(11);
    EXPECT_FLOAT_EQ(SystemManager::gcCheckTime(), 3.0f);
    app.Step();
    EXPECT_FLOAT_EQ(SystemManager::gcCheckTime(), 0.0f);
    // Equal values show that the new window took its first reading in the same frame as the reset;
    // the starting values alone would differ.
    EXPECT_EQ(SystemManager::gcMinUseMemorySize(), SystemManager::gcMaxUseMemorySize());
}

TEST(SystemManagerDoUpdate, RunsAfterTheMetricsAndStopsWhenCleared) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--screen", "1080x1920"});
    SystemManager* manager = SystemManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Without an argument DoUpdate returns the current callback, which is empty until one is set.
    EXPECT_FALSE(manager->DoUpdate());
    std::vector<float> seenWidths;
    manager->DoUpdate([&] { seenWidths.push_back(SystemManager::ScreenSize().x); });
    app.Step();
    // The callback must see 1920 in the very next frame; if it ran before the metrics were
    // refreshed, it would record 1080 again.
    Platform::Screen::SetSize(1920, 1080);
    app.Step();
    // The third Step would add another 1920 if the callback were still set. Clearing it also
    // matters because it refers to seenWidths, which is destroyed before the app.
    manager->DoUpdate(nullptr);
    app.Step();
    EXPECT_EQ(seenWidths, (std::vector<float>{1080.0f, 1920.0f}));
}

TEST(SystemManagerLookup, IsExistSceneObjectLooksUnderQuorvelOnly) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty"});
    // FadeManager does exist, but under BaseSystem; with no Quorvel object yet, the lookup simply
    // gives false.
    EXPECT_FALSE(SystemManager::IsExistSceneObject("FadeManager"));
    SceneObject& quorvel = SceneObject::Create("Quorvel");
    SceneObject::Create("Shop", &quorvel.transform());
    EXPECT_TRUE(SystemManager::IsExistSceneObject("Shop"));
    EXPECT_FALSE(SystemManager::IsExistSceneObject("Quorvel"));
}

}  // namespace
}  // namespace BaseSystem
