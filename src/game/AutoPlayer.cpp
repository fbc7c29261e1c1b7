#include "game/AutoPlayer.h"

#include "game/CommonDefines.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineOptions.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace Cupidora {
namespace {

using Platform::Vector2;
using Platform::Vector3;
using Stage = AutoPlayView::Stage;

// A person's pace, in game seconds: the ready window is tapped once its fade-in is over, and a
// missed tap or drag is tried again after a moment.
constexpr float kReadyDelay = 0.6f;
constexpr float kFinalDelay = 0.2f;
constexpr float kRetryDelay = 0.4f;
// A dragged suitor is let go this close to the pointer (the game drops him under 0.5 units).
constexpr float kDropDistance = 0.3f;
// Pixels a frame: a drag or slide a finger makes in about half a second across the screen.
constexpr float kDragSpeed = 36.0f;
constexpr float kScrollSpeed = 24.0f;
// Share of the screen's width a suitor must stand inside to be picked without sliding first, and
// the middle band a slide toward him stops in.
constexpr float kVisibleMargin = 0.12f;
constexpr float kCentreBand = 0.3f;
// A drag that has not got anywhere in this many frames is given up (the suitor goes back).
constexpr int32_t kDragFrameLimit = 240;

const char* StageName(Stage stage) {
    switch (stage) {
        case Stage::None:
            return "no play";
        case Stage::Loading:
            return "loading";
        case Stage::Ready:
            return "Ready";
        case Stage::Game:
            return "Game";
        case Stage::Check:
            return "Check";
        case Stage::Ended:
            return "its final window";
    }
    return "?";
}

float ScreenWidth() { return static_cast<float>(Platform::Screen::width()); }
float ScreenHeight() { return static_cast<float>(Platform::Screen::height()); }

// Where a world point shows on the screen, or nothing behind the camera.
std::optional<Vector2> Project(const AutoPlayView& view, Vector3 world) {
    if (view.camera == nullptr) return std::nullopt;
    const Vector3 s = view.camera->WorldToScreenPoint(world);
    if (s.z <= 0.0f) return std::nullopt;
    return Vector2{s.x, s.y};
}

bool InsideScreen(Vector2 p, float marginShare) {
    const float margin = marginShare * ScreenWidth();
    return p.x >= margin && p.x <= ScreenWidth() - margin && p.y >= 0.0f && p.y <= ScreenHeight();
}

Vector2 Limit(Vector2 v, float length) {
    const float m = v.magnitude();
    return m > length && m > 0.0f ? v * (length / m) : v;
}

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

std::optional<AutoPlayer::Mode> AutoPlayer::ModeNamed(std::string_view name) {
    if (name == "match") return Mode::Match;
    if (name == "mismatch") return Mode::Mismatch;
    if (name == "idle") return Mode::Idle;
    if (name == "random") return Mode::Random;
    return std::nullopt;
}

std::unique_ptr<Platform::InputSource> AutoPlayer::Create(const Platform::EngineOptions& options) {
    const std::optional<Mode> mode = ModeNamed(options.autoplay);
    if (!mode) {
        Platform::Log::Error("Unknown autoplay '" + options.autoplay + "'");
        return nullptr;
    }
    // Without a seed the run differs every time anyway, as the game's own draws do.
    const uint64_t seed =
        options.seed ? *options.seed
                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const bool touch = options.platform != Platform::RuntimePlatform::Desktop;
    return std::make_unique<AutoPlayer>(*mode, options.plays, seed, touch);
}

AutoPlayer::AutoPlayer(Mode mode, int32_t plays, uint64_t seed, bool touch)
    : m_mode(mode), m_playsWanted(std::max(1, plays)), m_random(SplitMix(seed) | 1u), m_pointer(touch) {}

void AutoPlayer::Feed(Platform::Engine& engine) {
    m_view.Read(engine);
    Act(engine, m_view);
}

// ---- decisions --------------------------------------------------------------------------------

void AutoPlayer::Act(Platform::Engine& engine, const AutoPlayView& view) {
    // A paused app takes no input: the finger stays as it is until focus returns.
    if (m_quitting || !Platform::Application::isFocused()) return;
    if (view.scene != m_scene) BeginScene(view.scene);
    if (view.stage != m_stage) {
        BeginStage(view.stage);
    } else {
        m_stageSeconds += Platform::Time::deltaTime();
    }
    if (m_stageSeconds > kStallSeconds) {
        Platform::Log::Error(std::string("Autoplay: the play has stood at ") + StageName(m_stage) + " for " +
                             std::to_string(static_cast<int>(kStallSeconds)) + " seconds; giving up");
        m_pointer.Release();
        m_quitting = true;
        engine.RequestQuit(kExitStalled);
        return;
    }
    // The bot is the only input, so a closing final window took one of its taps: the play is
    // over, whatever stage it stands at (the game-clear window opens before the check's end).
    if (view.finalWindowClosing && !m_counted) {
        CountPlay(engine);
        if (m_quitting) return;
    }
    if (m_gesture != Gesture::None) {
        // A stage change ends the gesture; nothing new starts on the frame of its release.
        if (view.stage != m_gestureStage) {
            EndGesture();
        } else {
            ContinueGesture(view);
        }
        return;
    }
    switch (view.stage) {
        case Stage::Ready:
            DecideReady(view);
            break;
        case Stage::Game:
            DecideGame(view);
            break;
        case Stage::Check:
            if (m_mode == Mode::Random) Dawdle(view);
            break;
        case Stage::Ended:
            DecideEnded(view);
            break;
        case Stage::None:
        case Stage::Loading:
            break;
    }
}

void AutoPlayer::BeginScene(uint64_t scene) {
    m_scene = scene;
    m_stage = Stage::None;
    m_stageSeconds = 0.0f;
    m_targetId = -1;
    m_noTarget = false;
    m_scrollStuck = false;
    m_counted = false;
    m_gesture = Gesture::None;
    m_pointer.Release();
}

void AutoPlayer::BeginStage(Stage stage) {
    m_stage = stage;
    m_stageSeconds = 0.0f;
    m_nextTryAt = 0.0f;
    if (m_mode != Mode::Random) {
        if (stage == Stage::Ready) m_nextTryAt = kReadyDelay;
        if (stage == Stage::Ended) m_nextTryAt = kFinalDelay;
    } else if (stage == Stage::Ready || stage == Stage::Ended) {
        m_nextTryAt = Range(0.0f, 2.0f);
    }
}

void AutoPlayer::DecideReady(const AutoPlayView& view) {
    if (view.readyWindow == nullptr) return;
    if (m_stageSeconds < m_nextTryAt) {
        if (m_mode == Mode::Random) Dawdle(view);
        return;
    }
    const std::optional<Vector2> at = WindowPoint(*view.readyWindow);
    if (!at) return;
    StartTap(*at, m_mode == Mode::Random ? 1 + Below(6) : 1);
    m_nextTryAt = m_stageSeconds + kRetryDelay;
}

void AutoPlayer::DecideGame(const AutoPlayView& view) {
    if (m_stageSeconds < m_nextTryAt) return;
    switch (m_mode) {
        case Mode::Match:
        case Mode::Mismatch:
            DecideAimed(view);
            break;
        case Mode::Random:
            DecideRandom(view);
            break;
        case Mode::Idle:
            break;
    }
}

const AutoPlayView::Suitor* AutoPlayer::ChooseTarget(const AutoPlayView& view) const {
    if (m_mode == Mode::Match) return view.FindSuitor(view.heroineMaleId);
    // Of those who miss at least one of her hobbies, the one nearest the middle of the view.
    const AutoPlayView::Suitor* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const AutoPlayView::Suitor& s : view.suitors) {
        if (s.maleId == view.heroineMaleId || view.SharedHobbies(s) > 2) continue;
        const std::optional<Vector2> p = Project(view, s.aim);
        const float distance = p ? std::abs(p->x - 0.5f * ScreenWidth()) : std::numeric_limits<float>::max();
        if (best == nullptr || distance < bestDistance) {
            best = &s;
            bestDistance = distance;
        }
    }
    return best;
}

void AutoPlayer::DecideAimed(const AutoPlayView& view) {
    if (m_noTarget || view.camera == nullptr || !view.hasDropPoint) return;
    if (m_targetId < 0) {
        const AutoPlayView::Suitor* chosen = ChooseTarget(view);
        if (chosen == nullptr) {
            // Nobody to drop (every suitor shares all her hobbies): the clock runs out.
            m_noTarget = true;
            return;
        }
        m_targetId = chosen->maleId;
    }
    const AutoPlayView::Suitor* target = view.FindSuitor(m_targetId);
    if (target == nullptr) return;
    const std::optional<Vector2> p = Project(view, target->aim);
    if (!p) return;
    if (!InsideScreen(*p, kVisibleMargin) && !m_scrollStuck) {
        const bool started = StartScroll(view, p->x > 0.5f * ScreenWidth() ? -1.0f : 1.0f);
        if (started) {
            m_followTarget = true;
            m_targetXBefore = p->x;
        } else {
            m_scrollStuck = true;
        }
        return;
    }
    m_dragSpeed = kDragSpeed;
    m_releaseDistance = kDropDistance;
    if (!StartDrag(view, *target, DragGoal::Drop)) {
        // No point of him takes a pick from here (others stand in front): slide a little.
        if (!m_scrollStuck && StartScroll(view, p->x > 0.5f * ScreenWidth() ? -1.0f : 1.0f)) {
            m_gestureLength = 4;
            m_followTarget = false;
        } else {
            m_nextTryAt = m_stageSeconds + kRetryDelay;
        }
    }
}

void AutoPlayer::DecideRandom(const AutoPlayView& view) {
    const float roll = Uniform();
    if (roll < 0.3f && view.camera != nullptr && view.hasDropPoint && !view.suitors.empty()) {
        const AutoPlayView::Suitor& suitor =
            view.suitors[static_cast<size_t>(Below(static_cast<int32_t>(view.suitors.size())))];
        const std::optional<Vector2> p = Project(view, suitor.aim);
        if (p && InsideScreen(*p, 0.0f)) {
            m_dragSpeed = Range(8.0f, 60.0f);
            // Let go anywhere from well inside the drop distance to outside it.
            m_releaseDistance = Range(0.1f, 0.8f);
            m_farPoint = RandomPoint();
            if (StartDrag(view, suitor, Uniform() < 0.5f ? DragGoal::Drop : DragGoal::Far)) return;
        }
        StartWait(Range(0.05f, 0.3f));
    } else if (roll < 0.55f) {
        const float speed = Range(4.0f, 40.0f);
        StartStroke(RandomPoint(), {Uniform() < 0.5f ? -speed : speed, Range(-6.0f, 6.0f)}, 3 + Below(38),
                    false);
    } else if (roll < 0.7f) {
        StartTap(RandomPoint(), 1 + Below(8));
    } else if (roll < 0.8f) {
        StartStroke(RandomPoint(), {Range(-2.0f, 2.0f), Range(-2.0f, 2.0f)}, 10 + Below(50), false);
    } else {
        StartWait(Range(0.05f, 1.0f));
    }
}

void AutoPlayer::Dawdle(const AutoPlayView& /*view*/) {
    if (Uniform() < 0.25f) {
        StartTap(RandomPoint(), 1 + Below(6));
    } else {
        StartWait(Range(0.05f, 0.6f));
    }
}

void AutoPlayer::DecideEnded(const AutoPlayView& view) {
    if (view.finalWindow == nullptr || view.finalWindowClosing) return;
    if (!view.finalWindowOpen || m_stageSeconds < m_nextTryAt) {
        // Taps while the window opens must do nothing; the random player tries a few.
        if (m_mode == Mode::Random) Dawdle(view);
        return;
    }
    const std::optional<Vector2> at = WindowPoint(*view.finalWindow);
    if (!at) return;
    StartTap(*at, m_mode == Mode::Random ? 1 + Below(6) : 1);
    m_nextTryAt = m_stageSeconds + kRetryDelay;
}

void AutoPlayer::CountPlay(Platform::Engine& engine) {
    m_counted = true;
    ++m_playsFinished;
    if (m_playsFinished < m_playsWanted) return;
    m_pointer.Release();
    m_quitting = true;
    engine.RequestQuit();
}

// ---- gestures ---------------------------------------------------------------------------------

void AutoPlayer::StartTap(Vector2 at, int32_t holdFrames) {
    m_gesture = Gesture::Tap;
    m_gestureStage = m_stage;
    m_gestureFrames = 0;
    m_gestureLength = std::max(1, holdFrames);
    m_pointer.Press(ClampToScreen(at));
}

void AutoPlayer::StartStroke(Vector2 from, Vector2 velocity, int32_t frames, bool followTarget) {
    m_gesture = Gesture::Stroke;
    m_gestureStage = m_stage;
    m_gestureFrames = 0;
    m_gestureLength = std::max(1, frames);
    m_velocity = velocity;
    m_followTarget = followTarget;
    m_pointer.Press(ClampToScreen(from));
}

bool AutoPlayer::StartScroll(const AutoPlayView& view, float direction) {
    // From one side toward the other: a finger moving left slides the view right.
    const float from = direction < 0.0f ? 0.85f : 0.15f;
    const std::optional<Vector2> start = EmptyGround(view, from * ScreenWidth());
    if (!start) return false;
    const auto frames = static_cast<int32_t>(0.7f * ScreenWidth() / kScrollSpeed);
    StartStroke(*start, {direction * kScrollSpeed, 0.0f}, frames, true);
    return true;
}

bool AutoPlayer::StartDrag(const AutoPlayView& view, const AutoPlayView::Suitor& suitor, DragGoal goal) {
    const std::optional<Vector2> at = PickPoint(view, suitor);
    if (!at) return false;
    m_gesture = Gesture::Drag;
    m_gestureStage = m_stage;
    m_gestureFrames = 0;
    m_dragMaleId = suitor.maleId;
    m_dragGoal = goal;
    m_pointer.Press(*at);
    return true;
}

void AutoPlayer::StartWait(float seconds) {
    m_gesture = Gesture::Wait;
    m_gestureStage = m_stage;
    m_waitLeft = seconds;
}

void AutoPlayer::ContinueGesture(const AutoPlayView& view) {
    ++m_gestureFrames;
    switch (m_gesture) {
        case Gesture::Tap:
            if (m_gestureFrames >= m_gestureLength) EndGesture();
            break;
        case Gesture::Stroke:
            ContinueStroke(view);
            break;
        case Gesture::Drag:
            ContinueDrag(view);
            break;
        case Gesture::Wait:
            m_waitLeft -= Platform::Time::deltaTime();
            if (m_waitLeft <= 0.0f) EndGesture();
            break;
        case Gesture::None:
            break;
    }
}

void AutoPlayer::ContinueStroke(const AutoPlayView& view) {
    if (m_followTarget) {
        const AutoPlayView::Suitor* target = view.FindSuitor(m_targetId);
        const std::optional<Vector2> p = target != nullptr ? Project(view, target->aim) : std::nullopt;
        const float left = kCentreBand * ScreenWidth();
        if (p && p->x >= left && p->x <= ScreenWidth() - left) {
            EndGesture();
            return;
        }
        if (m_gestureFrames >= m_gestureLength) {
            // A whole slide that moved him by less than a pixel: the view is at its limit.
            if (p && std::abs(p->x - m_targetXBefore) < 1.0f) m_scrollStuck = true;
            EndGesture();
            return;
        }
    } else if (m_gestureFrames >= m_gestureLength) {
        EndGesture();
        return;
    }
    m_pointer.MoveTo(ClampToScreen(m_pointer.position() + m_velocity));
}

void AutoPlayer::ContinueDrag(const AutoPlayView& view) {
    const AutoPlayView::Suitor* suitor = view.FindSuitor(m_dragMaleId);
    // The frame after the press shows whether the game picked him up.
    if (suitor == nullptr || !suitor->picked || !view.hasDropPoint || view.camera == nullptr ||
        m_gestureFrames > kDragFrameLimit) {
        EndDrag();
        return;
    }
    const Vector3 at = suitor->object->transform().position();
    Vector2 error{};
    if (m_dragGoal == DragGoal::Drop) {
        if (Vector3::Distance(at, view.dropPoint) < m_releaseDistance) {
            EndDrag();
            return;
        }
        // Steer by what the screen shows: the gap between him and the pointer, in pixels.
        const std::optional<Vector2> goal = Project(view, view.dropPoint);
        const std::optional<Vector2> now = Project(view, at);
        if (!goal || !now) {
            EndDrag();
            return;
        }
        error = *goal - *now;
        if (error.magnitude() < 1.0f) {
            // As close as the screen lets him come; the game decides.
            EndDrag();
            return;
        }
    } else {
        error = m_farPoint - m_pointer.position();
        if (error.magnitude() < 2.0f) {
            EndDrag();
            return;
        }
    }
    m_pointer.MoveTo(ClampToScreen(m_pointer.position() + Limit(error * 0.8f, m_dragSpeed)));
}

void AutoPlayer::EndDrag() {
    EndGesture();
    // Whatever the game made of it shows in the next frames; a put-back suitor is tried again.
    m_nextTryAt = m_stageSeconds + kRetryDelay;
}

void AutoPlayer::EndGesture() {
    m_pointer.Release();
    m_gesture = Gesture::None;
}

// ---- where to touch ---------------------------------------------------------------------------

std::optional<Vector2> AutoPlayer::WindowPoint(const Platform::SceneObject& window) {
    // The middle of the screen first, then a grid over it: the first point whose topmost UI
    // target belongs to the window, so a tap there reaches it and nothing above it.
    constexpr int kColumns = 7;
    constexpr int kRows = 11;
    const Vector2 middle{0.5f * ScreenWidth(), 0.5f * ScreenHeight()};
    for (int i = -1; i < kColumns * kRows; ++i) {
        const Vector2 p = i < 0
                              ? middle
                              : Vector2{(static_cast<float>(i % kColumns) + 0.5f) * ScreenWidth() / kColumns,
                                        (static_cast<float>(i / kColumns) + 0.5f) * ScreenHeight() / kRows};
        const Platform::Graphic* target = Platform::PointerEvents::TopmostTarget(p);
        if (target != nullptr && target->transform().IsChildOf(window.transform())) return p;
    }
    return std::nullopt;
}

bool AutoPlayer::HitsSuitor(const AutoPlayView& view, Vector2 at, const Platform::SceneObject* suitor) {
    Platform::RaycastHit hit;
    const bool any = Platform::Physics::Raycast(view.camera->ScreenPointToRay({at.x, at.y, 0.0f}), hit,
                                                std::numeric_limits<float>::infinity(),
                                                1 << CommonDefines::OBJ_LAYER_CHARACTER);
    if (!any) return false;
    if (suitor == nullptr) return true;
    const Platform::Transform* t = hit.transform();
    return t != nullptr && t->IsChildOf(suitor->transform());
}

std::optional<Vector2> AutoPlayer::PickPoint(const AutoPlayView& view, const AutoPlayView::Suitor& suitor) {
    if (view.camera == nullptr || suitor.object == nullptr) return std::nullopt;
    const std::optional<Vector2> centre = Project(view, suitor.aim);
    if (!centre) return std::nullopt;
    // Rings outward from the middle of his collider, for a point no one in front of him covers.
    constexpr float kStep = 12.0f;
    constexpr int kRings = 8;
    for (int ring = 0; ring <= kRings; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                const Vector2 p =
                    *centre + Vector2{static_cast<float>(dx) * kStep, static_cast<float>(dy) * kStep};
                if (InsideScreen(p, 0.0f) && HitsSuitor(view, p, suitor.object)) return p;
            }
        }
    }
    return std::nullopt;
}

std::optional<Vector2> AutoPlayer::EmptyGround(const AutoPlayView& view, float x) {
    if (view.camera == nullptr) return std::nullopt;
    // Heights from the middle outward; a point with no suitor and no UI under it.
    constexpr float kHeights[] = {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f, 0.15f, 0.85f};
    std::optional<Vector2> noSuitor;
    for (float share : kHeights) {
        const Vector2 p{x, share * ScreenHeight()};
        if (HitsSuitor(view, p, nullptr)) continue;
        if (Platform::PointerEvents::TopmostTarget(p) == nullptr) return p;
        if (!noSuitor) noSuitor = p;
    }
    return noSuitor;
}

Vector2 AutoPlayer::ClampToScreen(Vector2 p) {
    return {std::clamp(p.x, 0.0f, ScreenWidth() - 1.0f), std::clamp(p.y, 0.0f, ScreenHeight() - 1.0f)};
}

Vector2 AutoPlayer::RandomPoint() { return {Range(0.0f, ScreenWidth()), Range(0.0f, ScreenHeight())}; }

// ---- the bot's own draws ----------------------------------------------------------------------

uint64_t AutoPlayer::NextBits() {
    m_random ^= m_random >> 12;
    m_random ^= m_random << 25;
    m_random ^= m_random >> 27;
    return m_random * 0x2545F4914F6CDD1Dull;
}

float AutoPlayer::Uniform() { return static_cast<float>(NextBits() >> 40) / static_cast<float>(1u << 24); }

float AutoPlayer::Range(float low, float high) { return low + (high - low) * Uniform(); }

int32_t AutoPlayer::Below(int32_t count) {
    return count <= 1 ? 0 : static_cast<int32_t>(NextBits() % static_cast<uint64_t>(count));
}

}  // namespace Cupidora
