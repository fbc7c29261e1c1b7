#pragma once

#include "game/AutoPlayView.h"
#include "platform/input/InputSource.h"
#include "platform/input/SyntheticPointer.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Platform {
struct EngineOptions;
}

namespace Cupidora {

// A player for the command line's --autoplay: it plays through the real input pipeline only,
// with finger 0 on a phone or the left mouse button on a desktop, at screen points it projects
// through the game camera. It taps the ready window, slides the view over empty ground while its
// suitor is off screen, drags him onto the right podium's pointer and lets go, waits for the final
// window to open and taps it; after its plays it quits as a player closing the app would. It
// reads the play and never calls into it, and writes nothing to the trace. Its random draws come
// from a generator of its own, so the game draws what it would draw without it.
class AutoPlayer final : public Platform::InputSource {
public:
    enum class Mode : int32_t {
        // Drops the suitor whose hobby list the heroine took.
        Match = 0,
        // Drops a suitor who shares at most two of her hobbies.
        Mismatch = 1,
        // Never drags: the clock runs out.
        Idle = 2,
        // Taps, slides and drags at random, dropping near the pointer and far from it.
        Random = 3,
    };

    // Seconds of game time the play may stand at one stage before the bot gives up with an error
    // and quits with kExitStalled. A whole play moves on well within it.
    static constexpr float kStallSeconds = 120.0f;
    static constexpr int kExitStalled = 1;

    [[nodiscard]] static std::optional<Mode> ModeNamed(std::string_view name);
    // The application's autoplay factory: mode, plays and seed from the options; touches on the
    // phone platforms, the mouse elsewhere.
    [[nodiscard]] static std::unique_ptr<Platform::InputSource> Create(
        const Platform::EngineOptions& options);

    AutoPlayer(Mode mode, int32_t plays, uint64_t seed, bool touch);

    // Reads the play and acts on it.
    void Feed(Platform::Engine& engine) override;
    // One frame's decisions on a view of the play.
    void Act(Platform::Engine& engine, const AutoPlayView& view);

    // Plays whose final window took the bot's tap.
    [[nodiscard]] int32_t playsFinished() const { return m_playsFinished; }
    [[nodiscard]] const Platform::SyntheticPointer& pointer() const { return m_pointer; }

private:
    enum class Gesture : int32_t { None, Tap, Stroke, Drag, Wait };
    enum class DragGoal : int32_t { Drop, Far };

    // Where a frame's decisions start, by stage.
    void BeginScene(uint64_t scene);
    void BeginStage(AutoPlayView::Stage stage);
    void DecideReady(const AutoPlayView& view);
    void DecideGame(const AutoPlayView& view);
    void DecideAimed(const AutoPlayView& view);
    void DecideRandom(const AutoPlayView& view);
    void DecideEnded(const AutoPlayView& view);
    // A stray tap or a pause, for the random mode while the play takes no input.
    void Dawdle(const AutoPlayView& view);
    void CountPlay(Platform::Engine& engine);

    // Gestures: each starts on one frame and goes on over the next ones.
    void StartTap(Platform::Vector2 at, int32_t holdFrames);
    void StartStroke(Platform::Vector2 from, Platform::Vector2 velocity, int32_t frames, bool followTarget);
    bool StartScroll(const AutoPlayView& view, float direction);
    bool StartDrag(const AutoPlayView& view, const AutoPlayView::Suitor& suitor, DragGoal goal);
    void StartWait(float seconds);
    void ContinueGesture(const AutoPlayView& view);
    void ContinueStroke(const AutoPlayView& view);
    void ContinueDrag(const AutoPlayView& view);
    void EndDrag();
    void EndGesture();

    // Screen points, engine pixels from the bottom-left.
    [[nodiscard]] static std::optional<Platform::Vector2> WindowPoint(const Platform::SceneObject& window);
    [[nodiscard]] static std::optional<Platform::Vector2> PickPoint(const AutoPlayView& view,
                                                                    const AutoPlayView::Suitor& suitor);
    [[nodiscard]] static std::optional<Platform::Vector2> EmptyGround(const AutoPlayView& view, float x);
    [[nodiscard]] static bool HitsSuitor(const AutoPlayView& view, Platform::Vector2 at,
                                         const Platform::SceneObject* suitor);
    [[nodiscard]] static Platform::Vector2 ClampToScreen(Platform::Vector2 p);
    [[nodiscard]] const AutoPlayView::Suitor* ChooseTarget(const AutoPlayView& view) const;
    [[nodiscard]] Platform::Vector2 RandomPoint();

    // The bot's own generator (xorshift64*).
    uint64_t NextBits();
    float Uniform();
    float Range(float low, float high);
    int32_t Below(int32_t count);

    Mode m_mode;
    int32_t m_playsWanted;
    int32_t m_playsFinished = 0;
    uint64_t m_random;
    Platform::SyntheticPointer m_pointer;
    AutoPlayView m_view;
    bool m_quitting = false;

    // The play being played.
    uint64_t m_scene = 0;
    AutoPlayView::Stage m_stage = AutoPlayView::Stage::None;
    float m_stageSeconds = 0.0f;
    // Stage seconds before which no new tap or drag starts.
    float m_nextTryAt = 0.0f;
    int32_t m_targetId = -1;
    bool m_noTarget = false;
    // The view cannot be slid any closer to the target.
    bool m_scrollStuck = false;
    bool m_counted = false;

    // The gesture under way.
    Gesture m_gesture = Gesture::None;
    AutoPlayView::Stage m_gestureStage = AutoPlayView::Stage::None;
    int32_t m_gestureFrames = 0;
    int32_t m_gestureLength = 0;
    float m_waitLeft = 0.0f;
    Platform::Vector2 m_velocity{};
    bool m_followTarget = false;
    float m_targetXBefore = 0.0f;
    int32_t m_dragMaleId = -1;
    DragGoal m_dragGoal = DragGoal::Drop;
    Platform::Vector2 m_farPoint{};
    float m_releaseDistance = 0.3f;
    float m_dragSpeed = 36.0f;
};

}  // namespace Cupidora
