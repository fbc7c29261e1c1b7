/*
 * Builds the ready, timeout and game-clear windows as object trees: a scaled canvas root, a dim
 * sheet, a stretched safe area with a panel of texts, and a transparent tap area added last.
 * Register lists a builder under each template name, and a builder fills the root object it is
 * given. Timeout and game clear share BuildFinal, which adds an opening animation on top of the
 * common pieces. A tap travels from the tap area to the OnPointerClick of the window component on
 * the root.
 */
#include "content/PlayWindows.h"

#include "app/SafeAreaPadding.h"
#include "content/AssetCache.h"
#include "content/PlayArt.h"
#include "game/CommonDefines.h"
#include "game/GameClearWindow.h"
#include "game/ReadyWindow.h"
#include "game/TimeoutWindow.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerClickTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/SetLocalize.h"

#include <functional>
#include <string>

namespace Cupidora::Content {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;

namespace {

constexpr Color kRoseDeep{0.86f, 0.22f, 0.45f, 1.0f};
constexpr Color kPlum{0.40f, 0.24f, 0.36f, 1.0f};
constexpr int32_t kWindowOrder = 20;

// The object joins its parent at creation, so the order of MakeUi calls is the order of the
// siblings, and a later sibling is drawn over an earlier one.
SceneObject& MakeUi(const char* name, SceneObject& parent, Vector2 position, Vector2 size) {
    SceneObject& object = SceneObject::Create(name, &parent.transform());
    auto& rect = Platform::RectTransform::Of(object);
    rect.anchoredPosition(position);
    rect.sizeDelta = size;
    return object;
}

// The scaler weighs the screen's width and height equally against the game canvas size. The
// raycaster has to be there for the tap area to receive pointer events.
void MakeCanvas(SceneObject& root) {
    auto& canvas = root.AddComponent<Platform::Canvas>();
    canvas.sortingOrder = kWindowOrder;
    auto& scaler = root.AddComponent<Platform::CanvasScaler>();
    scaler.uiScaleMode = Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {CommonDefines::GAME_CANVAS_WIDTH, CommonDefines::GAME_CANVAS_HEIGHT};
    scaler.matchWidthOrHeight = 0.5f;
    root.AddComponent<Platform::GraphicRaycaster>();
}

// Created with no size and then stretched over the root. It only tints what lies behind and takes
// no pointer events, which are left to the tap area.
void MakeDim(SceneObject& root, float alpha) {
    SceneObject& dim = MakeUi("Dim", root, {}, {});
    Platform::RectTransform::Of(dim).Stretch();
    auto& image = dim.AddComponent<Platform::Image>();
    image.color = {0.18f, 0.08f, 0.16f, alpha};
    image.raycastTarget = false;
}

// The safe area with the window's panel in its middle.
SceneObject& MakePanel(SceneObject& root, Vector2 size, float y) {
    SceneObject& safe = MakeUi("SafeArea", root, {}, {});
    Platform::RectTransform::Of(safe).Stretch();
    safe.AddComponent<BaseSystem::SafeAreaPadding>();
    // The opening clip finds this object by the path "SafeArea/Panel", so both names must stay in
    // step with MakeOpeningController.
    SceneObject& panel = MakeUi("Panel", safe, {0.0f, y}, size);
    auto& image = panel.AddComponent<Platform::Image>();
    image.sprite = PlayArt::Panel();
    image.raycastTarget = false;
    return panel;
}

Platform::TextLabel& MakeText(const char* name, SceneObject& parent, Vector2 position, Vector2 size,
                              float fontSize, Color color, const char* textId, bool bold) {
    SceneObject& object = MakeUi(name, parent, position, size);
    auto& label = object.AddComponent<Platform::TextLabel>();
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.bestFit = true;
    // The label gets no text here, only the id that the localizing component holds for it.
    object.AddComponent<BaseSystem::SetLocalize>().m_textId = textId;
    return label;
}

// The last child, over everything: a tap anywhere on the screen reaches the handler.
void MakeTapArea(SceneObject& root, std::function<void()> onTap) {
    SceneObject& area = MakeUi("TapArea", root, {}, {});
    Platform::RectTransform::Of(area).Stretch();
    auto& image = area.AddComponent<Platform::Image>();
    // Invisible on purpose: the image is there to give the raycaster a target, not to be seen.
    image.color = {0.0f, 0.0f, 0.0f, 0.0f};
    image.raycastTarget = true;
    area.AddComponent<Platform::PointerClickTrigger>().AddListener(std::move(onTap));
}

// The fade is complete at 0.25 s, before the panel reaches its largest scale of 1.12 at 0.32 s, so
// the overshoot is seen at full opacity. The clip, its state and the controller all carry the same
// name.
std::shared_ptr<Platform::AnimatorController> MakeOpeningController(const char* stateName) {
    auto clip = std::make_shared<Platform::AnimationClip>(std::string(stateName), 0.5f, false);
    clip->smooth(true);
    clip->AddAlphaKey("", 0.0f, 0.0f);
    clip->AddAlphaKey("", 0.25f, 1.0f);
    clip->AddScaleKey("SafeArea/Panel", 0.0f, {0.3f, 0.3f, 1.0f});
    clip->AddScaleKey("SafeArea/Panel", 0.32f, {1.12f, 1.12f, 1.0f});
    clip->AddScaleKey("SafeArea/Panel", 0.5f, {1.0f, 1.0f, 1.0f});
    auto controller = std::make_shared<Platform::AnimatorController>(stateName);
    const int32_t layer = controller->AddLayer("Base");
    controller->AddState(layer, stateName, clip);
    return controller;
}

// Half a second: the window fades in while its panel pops past full size and settles. One per
// window kind, shared by its copies: each copy's Animator keeps its own place in it.
std::shared_ptr<Platform::AnimatorController> OpeningController(const char* stateName) {
    // The state name is part of the cache key, so timeout and game clear get separate controllers
    // although their keyframes are the same.
    return AssetCache::Get<Platform::AnimatorController>(
        AssetCache::Key("controller", stateName), [stateName] { return MakeOpeningController(stateName); });
}

// Window must offer m_animator and OnPointerClick. The two callers differ only in names, text ids,
// title colour, the heart and the panel's height on the screen.
template <class Window>
void BuildFinal(SceneObject& root, const char* stateName, const char* titleId, const char* tapId,
                Color titleColor, bool hearts, float panelY) {
    MakeCanvas(root);
    // Starts fully transparent, matching the clip's first alpha key, so the window does not show
    // at full strength before the animation takes over.
    root.AddComponent<Platform::CanvasGroup>().alpha = 0.0f;
    auto& animator = root.AddComponent<Platform::Animator>();
    animator.runtimeAnimatorController = OpeningController(stateName);
    auto& window = root.AddComponent<Window>();
    window.m_animator = &animator;
    MakeDim(root, 0.2f);
    SceneObject& panel = MakePanel(root, {600.0f, 360.0f}, panelY);
    if (hearts) {
        // The panel is 360 high, so y = 180 puts the heart's centre on its top edge. The heart
        // covers 120 to 240, just above the title, which covers 0 to 120.
        SceneObject& heart = MakeUi("Heart", panel, {0.0f, 180.0f}, {120.0f, 120.0f});
        auto& image = heart.AddComponent<Platform::Image>();
        image.sprite = PlayArt::GaugeFill();
        image.raycastTarget = false;
    }
    MakeText("Title", panel, {0.0f, 60.0f}, {540.0f, 120.0f}, 68.0f, titleColor, titleId, true);
    Platform::TextLabel& tap =
        MakeText("Tap", panel, {0.0f, -90.0f}, {520.0f, 70.0f}, 38.0f, kPlum, tapId, false);
    (void)tap;
    // The listener holds a handle instead of a reference, so a tap that arrives after the window
    // is gone finds null and does nothing.
    Platform::Handle<Window> handle(&window);
    MakeTapArea(root, [handle] {
        if (Window* w = handle.get()) w->OnPointerClick();
    });
}

}  // namespace

void PlayWindows::Register(Platform::AppDefinition& app) {
    app.templates.push_back({kReady, &BuildReady});
    app.templates.push_back({kTimeout, &BuildTimeout});
    app.templates.push_back({kGameClear, &BuildGameClear});
}

// Has neither a CanvasGroup nor an Animator, unlike the final windows, so the panel stands at full
// size and opacity from the start.
void PlayWindows::BuildReady(SceneObject& root) {
    MakeCanvas(root);
    auto& window = root.AddComponent<ReadyWindow>();
    MakeDim(root, 0.3f);
    SceneObject& panel = MakePanel(root, {620.0f, 460.0f}, 40.0f);
    MakeText("Title", panel, {0.0f, 130.0f}, {520.0f, 100.0f}, 54.0f, kRoseDeep, "ready_title", true);
    MakeText("Hint", panel, {0.0f, 10.0f}, {540.0f, 120.0f}, 32.0f, kPlum, "ready_hint", false);
    // The window component keeps a pointer to this label, which lives in the same object tree.
    window.m_tapstartText =
        &MakeText("Tap", panel, {0.0f, -140.0f}, {520.0f, 80.0f}, 50.0f, kRoseDeep, "ready_tap", true);
    Platform::Handle<ReadyWindow> handle(&window);
    MakeTapArea(root, [handle] {
        if (ReadyWindow* w = handle.get()) w->OnPointerClick();
    });
}

void PlayWindows::BuildTimeout(SceneObject& root) {
    // In the sky above the heroine, who stays in view.
    BuildFinal<TimeoutWindow>(root, "TimeoutAwake", "timeout_title", "timeout_tap", kPlum, false, 130.0f);
}

// With its centre at -300 and a height of 360, the panel covers -480 to -120, and the heart on its
// edge reaches up to -60.
void PlayWindows::BuildGameClear(SceneObject& root) {
    // Under the couple, who glide to the front of the stage.
    BuildFinal<GameClearWindow>(root, "GameClearAwake", "gameclear_title", "gameclear_tap", kRoseDeep, true,
                                -300.0f);
}

}  // namespace Cupidora::Content
