/*
 * Builds two sample scenes in code: one with a camera and the save-data component, the other with
 * a horizontal banner carousel and a toggle for its mode. Register adds both builders to the app's
 * scene list, and a scene's objects are created when its builder runs. The banner scene nests its
 * parts as canvas, scroll view, content and banners, with the toggle hanging from the view beside
 * the content.
 */
#include "content/SampleScenes.h"

#include "content/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "samples/BannerScrollRectTest.h"
#include "samples/BannerTest.h"
#include "samples/SampleLocalSaveData.h"

#include <array>
#include <string>

namespace Cupidora::Content {
namespace {

using Platform::Color;
using Platform::RectTransform;
using Platform::SceneObject;
using Platform::Vector2;

// Returns the rect and not the object, because callers go on to adjust the layout; they reach the
// object through gameObject().
RectTransform& MakeRect(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    SceneObject& object = SceneObject::Create(name, &parent.transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition(position);
    rect.sizeDelta = size;
    return rect;
}

// The rect starts with no size and is stretched over the parent, so the text follows the parent's
// size.
Platform::TextLabel& MakeLabel(SceneObject& parent, const std::string& text, float fontSize, Color color) {
    RectTransform& rect = MakeRect(parent, "Label", {}, {});
    rect.Stretch();
    auto& label = rect.gameObject().AddComponent<Platform::TextLabel>();
    label.fontSize = fontSize;
    label.color = color;
    label.bold = true;
    label.text(text);
    return label;
}

void BuildSampleLocalSaveData() {
    SceneKit::MakeMainCamera(Color{0.14f, 0.16f, 0.22f, 1.0f});
    SceneObject::Create("SampleLocalSaveData").AddComponent<BaseSample::SampleLocalSaveData>();
}

// A full-width scroll view over the middle of the screen with five numbered banners in a row, and
// below them the toggle between flick mode (on) and drag mode (off).
void BuildSampleBannerScroll() {
    SceneKit::MakeMainCamera(Color{0.93f, 0.91f, 0.86f, 1.0f});
    Platform::Canvas& canvas = SceneKit::MakeGameCanvas("BannerCanvas", 0);
    SceneObject& root = canvas.gameObject();

    RectTransform& viewRect = MakeRect(root, "BannerScrollView", {0, 120}, {720, 300});
    SceneObject& view = viewRect.gameObject();
    view.AddComponent<Platform::Image>().color = Color{0.20f, 0.22f, 0.30f, 0.85f};
    auto& scroll = view.AddComponent<BaseSample::BannerScrollRectTest>();
    scroll.vertical = false;

    // The content's left edge sits on the view's centre line, so x = -100 centres banner 0.
    RectTransform& content =
        MakeRect(view, "Content", {BaseSample::BannerScrollRectTest::START_POSITION_X, 0}, {980, 260});
    // With the pivot in the middle of the left edge, the content's x position is the position of
    // that edge, which is what the start position relies on.
    content.pivot = {0.0f, 0.5f};
    // The layout group sets the banners side by side, which is why each one is made with an empty
    // position.
    content.gameObject().AddComponent<Platform::HorizontalLayoutGroup>().childAlignment =
        Platform::TextAnchor::MiddleLeft;
    scroll.content = &content;

    constexpr std::array<Color, 5> kColors{Color{0.95f, 0.36f, 0.42f, 1.0f}, Color{0.98f, 0.66f, 0.25f, 1.0f},
                                           Color{0.40f, 0.78f, 0.42f, 1.0f}, Color{0.30f, 0.62f, 0.92f, 1.0f},
                                           Color{0.66f, 0.45f, 0.90f, 1.0f}};
    // Object names count from 0 and the visible numbers from 1: Banner0 shows "1" and Banner4
    // shows "5".
    for (size_t i = 0; i < kColors.size(); ++i) {
        RectTransform& banner = MakeRect(content.gameObject(), "Banner" + std::to_string(i), {},
                                         {BaseSample::BannerScrollRectTest::BANNER_WIDTH, 240});
        auto& image = banner.gameObject().AddComponent<Platform::Image>();
        image.color = kColors[i];
        // Banners take no pointer events: in flick mode nothing on the view starts a drag.
        image.raycastTarget = false;
        MakeLabel(banner.gameObject(), std::to_string(i + 1), 120.0f, Color::white());
    }

    // A child of the view and not of the content, so it stays put while the banners scroll. The
    // view reaches down to -150 from its centre and the toggle's top is at -240 + 40 = -200, which
    // leaves a gap of 50 units.
    RectTransform& toggleRect = MakeRect(view, "ModeToggle", {0, -240}, {560, 80});
    auto& background = toggleRect.gameObject().AddComponent<Platform::Image>();
    background.color = Color{0.20f, 0.22f, 0.30f, 1.0f};
    RectTransform& box = MakeRect(toggleRect.gameObject(), "Box", {-240, 0}, {56, 56});
    box.gameObject().AddComponent<Platform::Image>().color = Color::white();
    RectTransform& markRect = MakeRect(box.gameObject(), "Checkmark", {}, {36, 36});
    auto& mark = markRect.gameObject().AddComponent<Platform::Image>();
    mark.color = Color{0.95f, 0.36f, 0.42f, 1.0f};
    // The mark is only a picture of the state and takes no pointer events of its own.
    mark.raycastTarget = false;
    auto& toggle = toggleRect.gameObject().AddComponent<Platform::Toggle>();
    toggle.graphic = &mark;
    // Centred at 40 and 460 wide, the caption covers -190 to 270. The box ends at -212, so 22
    // units separate them, and the caption stays inside the toggle's right edge at 280.
    RectTransform& caption = MakeRect(toggleRect.gameObject(), "Caption", {40, 0}, {460, 80});
    auto& text = caption.gameObject().AddComponent<Platform::TextLabel>();
    text.fontSize = 30.0f;
    text.alignment = Platform::TextAnchor::MiddleLeft;
    text.text("Flick mode (off: drag mode)");

    SceneObject::Create("BannerTest").AddComponent<BaseSample::BannerTest>();
}

}  // namespace

// The boot menu refers to these scenes by the same strings, so a rename has to be made in both
// places.
void SampleScenes::Register(Platform::AppDefinition& app) {
    app.scenes.push_back({"SampleLocalSaveData", BuildSampleLocalSaveData});
    app.scenes.push_back({"SampleBannerScroll", BuildSampleBannerScroll});
}

}  // namespace Cupidora::Content
