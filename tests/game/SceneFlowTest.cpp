/*
 * Covers the code around the play: layer changes on an object tree, the scene load behind a fade,
 * the logo sequence and the review request. Each test has its own headless app, often on the Empty
 * scene, so that only the objects it creates are at work. Where timing counts, the --dt argument
 * makes frames of 0.05 or 0.1 s, which turns durations into small frame counts. The tests then
 * step to just before and just after an expected change and compare the two.
 */
#include "content/CupidoraApp.h"
#include "game/CommonDefines.h"
#include "game/CommonExtensions.h"
#include "game/LogoScene.h"
#include "game/ReviewManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/review/LocalReviewClient.h"
#include "platform/ui/Image.h"
#include "services/FadeManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Cupidora {
namespace {

using Platform::HeadlessApp;
using Platform::SceneObject;

TEST(AllLayerChange, ChangesTheWholeTreeOwnObjectFirst) {
    HeadlessApp app(Content::MakeApp(), {"--scene", "Empty"});
    SceneObject& suitor = SceneObject::Create("Suitor");
    SceneObject& model = SceneObject::Create("character", &suitor.transform());
    SceneObject& hips = SceneObject::Create("hips", &model.transform());
    SceneObject& head = SceneObject::Create("head", &hips.transform());
    // A root object outside the suitor's tree, there to show that the change does not spread
    // beyond the object it was given.
    SceneObject& other = SceneObject::Create("Other");
    CommonExtensions::AllLayerChange(suitor, CommonDefines::OBJ_LAYER_SELECTCHARA);
    for (SceneObject* o : {&suitor, &model, &hips, &head}) EXPECT_EQ(o->layer(), 9) << o->name();
    EXPECT_EQ(other.layer(), 0);
}

// Runs the fading scene loader and notes, frame by frame, whether the fader was still fading.
class Loader : public Platform::Component {
public:
    std::vector<bool> fadingAtLateUpdate;
    void Start() override { StartRoutine(CommonExtensions::LoadScene("Game", 0.5f)); }
    // Sampled in LateUpdate, after the frame's updates, so each entry tells how the fader stood at
    // the end of that frame.
    void LateUpdate() override {
        fadingAtLateUpdate.push_back(BaseSystem::FadeManager::instance()->IsFading());
    }
};

TEST(LoadSceneBehindAFade, LoadsOnTheFirstFrameAfterTheFadeHasEnded) {
    HeadlessApp app(Content::MakeApp(), {"--scene", "Empty", "--dt", "0.1"});
    auto& loader = SceneObject::Create("Loader").AddComponent<Loader>();
    std::optional<int> fadeEndedAt;
    int loadedAt = -1;
    for (int frame = 1; frame <= 20 && loadedAt < 0; ++frame) {
        app.Step();
        // The scene is tested first, so the loader, which was created in the Empty scene, is read
        // only while Game is not yet active. The fade's end is looked for from the second sample
        // on, since the first may be taken before the fade has begun.
        if (Platform::SceneManager::ActiveSceneName() == "Game") {
            loadedAt = frame;
        } else if (!fadeEndedAt && loader.fadingAtLateUpdate.size() > 1 &&
                   !loader.fadingAtLateUpdate.back()) {
            fadeEndedAt = frame;
        }
    }
    ASSERT_TRUE(fadeEndedAt.has_value());
    // The fade of 0.5 s at 0.1 s frames ends in frame 6; the loader sees that on the next frame
    // and loads then, never earlier.
    EXPECT_EQ(*fadeEndedAt, 6);
    EXPECT_EQ(loadedAt, *fadeEndedAt + 1);
    // The trace has to agree with the loop's own count: the fade ends in frame 6, so the one load
    // is written in frame 7.
    EXPECT_EQ(app.CountTrace(R"("type":"scene","frame":7,)"), 1);
    EXPECT_TRUE(BaseSystem::FadeManager::instance()->IsDisp());
}

TEST(LogoSequence, FadesInHoldsFadesOutAndLoadsTheGame) {
    // No scene is named here, so the app starts in its default one, which the checks below expect
    // to be Logo.
    HeadlessApp app(Content::MakeApp(), {"--dt", "0.05"});
    ASSERT_TRUE(app.booted()) << app.error();
    auto* logo = SceneObject::Find("LogoScene")->GetComponent<Logo::LogoScene>();
    ASSERT_NE(logo, nullptr);
    ASSERT_EQ(logo->m_images.size(), 2u);
    auto alpha = [&] { return logo->m_images[0].get()->color.a; };
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(logo->m_images[1].get()->color.a, 0.0f);

    struct Sample {
        double at;
        float expected;
    };
    // The samples trace the curve: half visible at 0.5 s, opaque from about 1 s to 4 s, and half
    // faded at 4.6 s. A frame of 0.05 s moves the alpha by roughly 0.05 during a fade, so the
    // tolerance of 0.12 allows for about two frames.
    const Sample samples[] = {{0.5, 0.5f}, {1.1, 1.0f}, {2.5, 1.0f}, {3.9, 1.0f}, {4.6, 0.5f}};
    for (const Sample& s : samples) {
        while (Platform::Time::timeAsDouble() + 1e-9 < s.at) app.Step();
        EXPECT_NEAR(alpha(), s.expected, 0.12f) << "at " << s.at << " s";
    }
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), "Logo");
    // This brings the time to about 5.3 s, past the end of the fade-out, when Game must have
    // replaced Logo. The two scene lines in the trace are the start in Logo and this load.
    app.StepSeconds(0.7);
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(app.CountTrace(R"("type":"scene")"), 2);
}

class Review : public ::testing::Test {
protected:
    HeadlessApp app{Content::MakeApp(), {"--scene", "Empty", "--dt", "0.1"}};
    ReviewManager* Start(Platform::LocalReviewClient::Answer answer) {
        // The answer is static and outlives a single test, so every review test sets its own
        // through Start, and it is in place before the manager exists.
        Platform::LocalReviewClient::answer = answer;
        return &SceneObject::Create("Review").AddComponent<ReviewManager>();
    }
};

TEST_F(Review, AnErrorAtOnceEndsOnTheFirstFrame) {
    ReviewManager* review = Start(Platform::LocalReviewClient::Answer::Error);
    // Creating the manager settles nothing yet; even an immediate error is seen only after a frame
    // has run.
    EXPECT_FALSE(review->IsEnd());
    app.Step();
    EXPECT_TRUE(review->IsEnd());
    EXPECT_TRUE(review->HasError());
}

TEST_F(Review, NoAnswerTimesOutAfterTwoSecondsWithoutALaunch) {
    ReviewManager* review = Start(Platform::LocalReviewClient::Answer::NoAnswer);
    // 1.8 s and then 2.2 s enclose the limit of two seconds with two frames of 0.1 s on either
    // side, so rounding in the summed time cannot tip the result.
    app.StepSeconds(1.8);
    EXPECT_FALSE(review->IsEnd());
    app.StepSeconds(0.4);
    EXPECT_TRUE(review->IsEnd());
    EXPECT_TRUE(review->HasError());
}

TEST_F(Review, ASuccessfulFlowEndsWithoutError) {
    ReviewManager* review = Start(Platform::LocalReviewClient::Answer::Success);
    app.Step();
    EXPECT_TRUE(review->IsEnd());
    EXPECT_FALSE(review->HasError());
}

TEST(ReviewSetting, ParsesTheThreeAnswers) {
    using Answer = Platform::LocalReviewClient::Answer;
    // Starts with a value that the first word does not stand for, so the check after it proves
    // that the parser really wrote to it.
    Answer a = Answer::Error;
    EXPECT_TRUE(Platform::LocalReviewClient::ParseAnswer("success", a));
    EXPECT_EQ(a, Answer::Success);
    EXPECT_TRUE(Platform::LocalReviewClient::ParseAnswer("none", a));
    EXPECT_EQ(a, Answer::NoAnswer);
    // An unknown word returns false and leaves the output alone, so it still holds NoAnswer from
    // the call before.
    EXPECT_FALSE(Platform::LocalReviewClient::ParseAnswer("maybe", a));
    EXPECT_EQ(a, Answer::NoAnswer);
}

}  // namespace
}  // namespace Cupidora
