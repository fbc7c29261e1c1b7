// The autoplay's decisions on views of a play made by hand: where it taps, when, what it counts,
// and where it aims through the camera. The whole bot against the real play is tested with the
// game's own scene.

#include "content/CupidoraApp.h"
#include "content/SceneKit.h"
#include "game/AutoPlayer.h"
#include "game/CameraController.h"
#include "game/CommonDefines.h"
#include "game/Female.h"
#include "game/GameManager.h"
#include "game/Male.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "support/FeedFunction.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Cupidora {
namespace {

using Platform::Vector2;
using Platform::Vector3;
using Stage = AutoPlayView::Stage;

// Counts the clicks that reach its window and runs what a window would do on one.
class ClickCounter : public Platform::Component, public Platform::PointerClickHandler {
public:
    int clicks = 0;
    std::function<void()> onClick;
    void OnPointerClick(const Platform::PointerEventData&) override {
        ++clicks;
        if (onClick) onClick();
    }
};

// A camera placed as the game's, windows and suitors made by hand, and a bot that acts on `view`
// every frame.
class AutoPlayerOnAView : public ::testing::Test {
protected:
    Platform::HeadlessApp app{Content::MakeApp(), {"--scene", "Empty", "--platform", "android"}};
    AutoPlayView view;
    std::unique_ptr<AutoPlayer> bot;
    // What the pointer did on each frame, as "down", "up" or "-".
    std::vector<Vector2> presses;

    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        Platform::Camera* camera = Platform::Camera::main();
        ASSERT_NE(camera, nullptr);
        camera->transform().position({0.5f, 2.4f, -6.0f});
        camera->transform().localEulerAngles({12.0f, 0.0f, 0.0f});
        camera->fieldOfView(45.0f);
    }

    // The play in Game: the heroine took suitor `heroineMaleId`'s hobbies {1, 2, 3}, and the
    // podium's drop point stands in front of the camera.
    void InGame(int32_t heroineMaleId) {
        view.stage = Stage::Game;
        view.heroineMaleId = heroineMaleId;
        view.heroineHobbies = {1, 2, 3};
        view.hasDropPoint = true;
        view.dropPoint = {0.9f, -1.0f, 3.0f};
    }
    void Boot(AutoPlayer::Mode mode, int32_t plays = 1) {
        bot = std::make_unique<AutoPlayer>(mode, plays, 7, true);
        view.scene = 1;
        view.camera = Platform::Camera::main();
        app.engine().SetInputSource(std::make_unique<TestSupport::FeedFunction>([this](Platform::Engine& e) {
            const bool wasDown = bot->pointer().down();
            bot->Act(e, view);
            if (!wasDown && bot->pointer().down()) presses.push_back(bot->pointer().position());
        }));
    }
    ClickCounter& Window(const char* name) {
        Platform::Canvas& canvas = Content::SceneKit::MakeGameCanvas(name, 10);
        Content::SceneKit::MakeImage(canvas, "Panel", {0, 0}, {720, 1280}, nullptr).raycastTarget = true;
        return canvas.gameObject().AddComponent<ClickCounter>();
    }
    // A suitor's stand-in: a box collider on the crowd's layer. The reference lasts until the next.
    AutoPlayView::Suitor& Suitor(int32_t id, Vector3 at, std::vector<int32_t> hobbies) {
        Platform::SceneObject& object = Platform::SceneObject::Create("Suitor" + std::to_string(id));
        object.transform().position(at);
        object.layer(CommonDefines::OBJ_LAYER_CHARACTER);
        object.AddComponent<Platform::BoxCollider>().size({0.8f, 1.8f, 0.8f});
        AutoPlayView::Suitor s;
        s.object = &object;
        s.maleId = id;
        s.hobbies = std::move(hobbies);
        s.aim = at;
        view.suitors.push_back(s);
        return view.suitors.back();
    }
    [[nodiscard]] Platform::SceneObject* SuitorUnder(Vector2 at) const {
        Platform::RaycastHit hit;
        const bool any = Platform::Physics::Raycast(view.camera->ScreenPointToRay({at.x, at.y, 0}), hit,
                                                    std::numeric_limits<float>::infinity(),
                                                    1 << CommonDefines::OBJ_LAYER_CHARACTER);
        return any ? hit.gameObject() : nullptr;
    }
};

TEST(AutoPlayerModes, AreNamedAsOnTheCommandLine) {
    EXPECT_EQ(AutoPlayer::ModeNamed("match"), AutoPlayer::Mode::Match);
    EXPECT_EQ(AutoPlayer::ModeNamed("mismatch"), AutoPlayer::Mode::Mismatch);
    EXPECT_EQ(AutoPlayer::ModeNamed("idle"), AutoPlayer::Mode::Idle);
    EXPECT_EQ(AutoPlayer::ModeNamed("random"), AutoPlayer::Mode::Random);
    EXPECT_FALSE(AutoPlayer::ModeNamed("Match"));
}

TEST_F(AutoPlayerOnAView, TapsTheReadyWindowOnceItsFadeInIsOver) {
    ClickCounter& ready = Window("Ready");
    ready.onClick = [this] { view.stage = Stage::Game; };
    Boot(AutoPlayer::Mode::Idle);
    view.stage = Stage::Ready;
    view.readyWindow = &ready.gameObject();
    app.StepSeconds(0.5);
    EXPECT_EQ(ready.clicks, 0);
    app.StepSeconds(1.0);
    EXPECT_EQ(ready.clicks, 1);
    app.StepSeconds(3.0);
    EXPECT_EQ(ready.clicks, 1) << "an idle player touches nothing in the play";
    EXPECT_EQ(presses.size(), 1u);
}

TEST_F(AutoPlayerOnAView, WaitsForTheFinalWindowToOpenThenCountsThePlayAndQuitsAfterTheLast) {
    ClickCounter& final = Window("Timeout");
    final.onClick = [this] { view.finalWindowClosing = true; };
    Boot(AutoPlayer::Mode::Match, 2);
    view.stage = Stage::Ended;
    view.finalWindow = &final.gameObject();
    app.StepSeconds(2.0);
    EXPECT_EQ(final.clicks, 0) << "no tap while the window opens";
    view.finalWindowOpen = true;
    app.StepSeconds(0.5);
    EXPECT_EQ(final.clicks, 1);
    EXPECT_EQ(bot->playsFinished(), 1);
    EXPECT_FALSE(app.engine().quitRequested());
    // The next play: a reloaded scene.
    view = AutoPlayView{};
    view.scene = 2;
    view.camera = Platform::Camera::main();
    view.stage = Stage::Ended;
    view.finalWindow = &final.gameObject();
    view.finalWindowOpen = true;
    const size_t traceBefore = app.trace().size();
    app.StepSeconds(1.0);
    EXPECT_EQ(final.clicks, 2);
    EXPECT_EQ(bot->playsFinished(), 2);
    EXPECT_TRUE(app.engine().finished());
    EXPECT_EQ(app.engine().exitStatus(), 0);
    ASSERT_EQ(app.trace().size(), traceBefore + 1) << "the bot writes nothing; the engine its exit line";
    EXPECT_NE(app.trace().back().find(R"("type":"exit")"), std::string::npos);
}

TEST_F(AutoPlayerOnAView, DoesNothingWhileTheAppHasNoFocus) {
    ClickCounter& ready = Window("Ready");
    Boot(AutoPlayer::Mode::Match);
    view.stage = Stage::Ready;
    view.readyWindow = &ready.gameObject();
    app.Inject(R"({"frame":2,"focus":false})");
    app.Step(600);
    EXPECT_EQ(ready.clicks, 0);
    app.Inject(R"({"focus":true})");
    app.StepSeconds(1.0);
    EXPECT_EQ(ready.clicks, 1);
}

TEST_F(AutoPlayerOnAView, GivesUpWithAnErrorAndStatusOneWhenThePlayStandsStill) {
    Boot(AutoPlayer::Mode::Match);
    view.stage = Stage::Check;
    app.StepSeconds(AutoPlayer::kStallSeconds - 1.0);
    EXPECT_FALSE(app.engine().finished());
    app.StepSeconds(2.0);
    EXPECT_TRUE(app.engine().finished());
    EXPECT_EQ(app.engine().exitStatus(), AutoPlayer::kExitStalled);
    EXPECT_TRUE(app.LogContains("Autoplay: the play has stood at Check", Platform::LogLevel::Error));
}

TEST_F(AutoPlayerOnAView, PicksTheHeroinesSuitorWhereNoOneInFrontCoversHim) {
    // The camera looks down +z from x 0.5; the target stands behind another suitor who hides the
    // middle of him.
    Platform::SceneObject* targetObject = Suitor(4, {0.8f, 0.0f, 7.0f}, {1, 2, 3}).object;
    Suitor(1, {0.5f, 0.0f, 5.0f}, {4, 5, 6});
    Boot(AutoPlayer::Mode::Match);
    InGame(4);
    app.Step(2);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(SuitorUnder(presses[0]), targetObject);
}

TEST_F(AutoPlayerOnAView, AMismatchPicksASuitorMissingOneOfHerHobbies) {
    Suitor(0, {0.0f, 0.0f, 5.0f}, {1, 2, 3});
    Suitor(1, {1.0f, 0.0f, 5.0f}, {3, 2, 1});  // her hobbies in another order: a match too
    Platform::SceneObject* mismatch = Suitor(2, {2.0f, 0.0f, 5.0f}, {1, 2, 4}).object;
    Boot(AutoPlayer::Mode::Mismatch);
    InGame(0);
    app.Step(2);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(SuitorUnder(presses[0]), mismatch);
}

TEST_F(AutoPlayerOnAView, SlidesTheViewOverEmptyGroundTowardASuitorOffScreen) {
    Suitor(3, {14.0f, 0.0f, 5.0f}, {1, 2, 3});
    Boot(AutoPlayer::Mode::Match);
    InGame(3);
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        app.Step();
        if (bot->pointer().down()) xs.push_back(bot->pointer().position().x);
    }
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(SuitorUnder(presses[0]), nullptr) << "a slide starts where no suitor stands";
    ASSERT_GE(xs.size(), 3u);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_LT(xs[i], xs[i - 1]) << "the finger moves left to look right";
}

// The engine's draw after some frames of an empty scene, with or without a random bot busy in it.
uint32_t EngineDrawAfterFrames(bool withBot) {
    Platform::HeadlessApp app{Content::MakeApp(), {"--scene", "Empty", "--seed", "5"}};
    EXPECT_TRUE(app.booted()) << app.error();
    auto view = std::make_shared<AutoPlayView>();
    view->scene = 1;
    view->stage = Stage::Game;
    view->camera = Platform::Camera::main();
    view->hasDropPoint = true;
    view->dropPoint = {0.0f, 0.0f, 3.0f};
    auto bot = std::make_shared<AutoPlayer>(AutoPlayer::Mode::Random, 1, 5, false);
    if (withBot) {
        app.engine().SetInputSource(std::make_unique<TestSupport::FeedFunction>(
            [bot, view](Platform::Engine& e) { bot->Act(e, *view); }));
    }
    app.Step(600);
    return Platform::Random::NextUInt();
}

TEST(AutoPlayerDraws, LeaveTheEnginesRandomSourceAsItWouldBeWithoutTheBot) {
    EXPECT_EQ(EngineDrawAfterFrames(true), EngineDrawAfterFrames(false));
}

}  // namespace
}  // namespace Cupidora

namespace Cupidora {
namespace {

// The whole bot on the real play, in-process.
class AutoPlayerInThePlay : public ::testing::Test {
protected:
    std::unique_ptr<Platform::HeadlessApp> app;

    void Boot(const char* mode) {
        app = std::make_unique<Platform::HeadlessApp>(
            Content::MakeApp(),
            std::vector<std::string>{"--scene", "Game", "--autoplay", mode, "--seed", "21"});
        ASSERT_TRUE(app->booted()) << app->error();
    }
    [[nodiscard]] static GameManager::Sequence Sequence() {
        GameManager* game = GameManager::Instance();
        return game != nullptr ? game->GetCurrentSequence() : GameManager::Sequence::Start;
    }
    // Steps until the play reaches the sequence; false when it does not within the frames.
    bool StepUntil(GameManager::Sequence sequence, int32_t frames = 20000) {
        for (int32_t i = 0; i < frames && !app->engine().finished(); ++i) {
            if (Sequence() == sequence) return true;
            app->Step();
        }
        return Sequence() == sequence;
    }
};

TEST_F(AutoPlayerInThePlay, APauseHoldsTheClockAndTheBotUntilFocusReturns) {
    Boot("idle");
    ASSERT_TRUE(StepUntil(GameManager::Sequence::Game));
    const int32_t gameFrame = Platform::Time::frameCount();
    app->StepSeconds(5.0);
    const float clock = GameManager::Instance()->m_time;
    app->Inject(R"({"focus":false})");
    app->Step(300);
    EXPECT_FLOAT_EQ(GameManager::Instance()->m_time, clock) << "the clock stands still";
    EXPECT_EQ(Sequence(), GameManager::Sequence::Game);
    app->Inject(R"({"focus":true})");
    ASSERT_TRUE(StepUntil(GameManager::Sequence::Timeout));
    // 40 seconds of play at 60 frames a second and the time-out frame, plus the paused frames
    // (the frame on which focus returned counts again).
    EXPECT_NEAR(Platform::Time::frameCount() - gameFrame, 2401 + 301, 2);
}

TEST_F(AutoPlayerInThePlay, ADragHeldThroughAPauseStillDropsWithTheClockOfThePlayedTime) {
    Boot("match");
    ASSERT_TRUE(StepUntil(GameManager::Sequence::Game));
    const double gameAt = Platform::Time::timeAsDouble();
    // Until the bot holds its suitor.
    CameraController* controller = nullptr;
    for (int i = 0; i < 600 && controller == nullptr; ++i) {
        app->Step();
        for (auto* c : Platform::Camera::main()->gameObject().GetComponents<CameraController>()) {
            if (c->m_selectCharacter.get() != nullptr) controller = c;
        }
    }
    ASSERT_NE(controller, nullptr) << "the bot never picked a suitor up";
    app->Inject(R"({"focus":false})");
    app->Step(120);
    EXPECT_NE(controller->m_selectCharacter.get(), nullptr) << "the finger is still down";
    app->Inject(R"({"focus":true})");
    ASSERT_TRUE(StepUntil(GameManager::Sequence::Check, 600));
    const double played = Platform::Time::timeAsDouble() - gameAt;
    EXPECT_NEAR(GameManager::Instance()->m_time, 40.0 - played, 2.0 / 60.0);
}

}  // namespace
}  // namespace Cupidora
