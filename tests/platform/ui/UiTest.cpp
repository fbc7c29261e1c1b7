/*
 * Checks where UI elements land on the screen, how a canvas is scaled, which element gets a click,
 * and two small widget rules. MakeCanvas and MakeButton build the scene inside an app that must
 * already be running. A button carries a ClickCounter that writes its object's name into a journal
 * owned by the test, so the journal shows both who was clicked and in what order. Input scripts
 * count y from the top, while positions and screen rectangles count it from the bottom.
 */
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::BareApp;

// Counts the clicks its object receives.
class ClickCounter : public Component, public PointerClickHandler {
public:
    // Null until MakeButton sets it, and used without a check, so it must be set before a click
    // can arrive. The vector stays the property of the test.
    std::vector<std::string>* journal = nullptr;
    void OnPointerClick(const PointerEventData&) override { journal->push_back(gameObject().name()); }
};

// Canvases with a higher order lie in front. A reference equal to the screen size gives a scale of
// 1, which lets the click tests treat units as pixels.
Canvas& MakeCanvas(const std::string& name, int32_t order, Vector2 reference) {
    SceneObject& object = SceneObject::Create(name);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = order;
    CanvasScaler& scaler = object.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = reference;
    object.AddComponent<GraphicRaycaster>();
    return canvas;
}

// A button-like image of `size` canvas units centred at `position` from the canvas centre.
Image& MakeButton(Canvas& canvas, const std::string& name, Vector2 position, Vector2 size,
                  std::vector<std::string>& journal) {
    // Creation order matters: of two overlapping siblings, the one made later is on top.
    SceneObject& object = SceneObject::Create(name, &canvas.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    // Positive y is up. On a 1280 pixel high screen at scale 1, {0, 300} is reached by a script at
    // y = 640 - 300 = 340.
    rect.anchoredPosition(position);
    rect.sizeDelta = size;
    Image& image = object.AddComponent<Image>();
    object.AddComponent<ClickCounter>().journal = &journal;
    return image;
}

TEST(RectTransformLayout, AnchorsPivotAndScalerPlaceTheElementInScreenPixels) {
    // 1080 x 1920 against a 720 x 1280 reference: 1.5 pixels per canvas unit.
    HeadlessApp app(BareApp(), {"--screen", "1080x1920"});
    Canvas& canvas = MakeCanvas("Canvas", 0, {720, 1280});
    // Width and height give the same ratio here, 1080 / 720 = 1920 / 1280 = 1.5, so the scaler's
    // match setting has no influence.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.5f);

    struct Case {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;
    };
    const Case cases[] = {
        // Centred 100 x 50: 150 x 75 pixels around the screen centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {465, 922.5f, 150, 75}},
        // Stretched over the parent with 10 units cut off each side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {15, 15, 1050, 1890}},
        // Top-left corner, pivot at its own top-left, moved 10 right and 20 down.
        {{0, 1}, {0, 1}, {0, 1}, {100, 100}, {10, -20}, {15, 1920 - 30 - 150, 150, 150}},
    };
    // One element serves for the whole table; a case sets all five layout fields, so nothing
    // carries over from the one before.
    SceneObject& object = SceneObject::Create("element", &canvas.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    for (const Case& c : cases) {
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.sizeDelta;
        rect.anchoredPosition(c.position);
        // The rectangle's y is its lower edge, measured from the bottom. In the last case the top
        // edge is at 1920 - 20 * 1.5 = 1890, and 150 pixels of height put y at 1740.
        const Rect r = rect.ScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
    // A child is placed inside its parent's rectangle, not the screen's.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {100, 100};
    rect.anchoredPosition({0, 0});
    RectTransform& child = SceneObject::Create("child", &object.transform()).AddComponent<RectTransform>();
    child.Stretch();
    EXPECT_EQ(child.ScreenRect(), rect.ScreenRect());
    // rect() is in canvas units, so it stays 100 where ScreenRect is 150 pixels wide.
    EXPECT_NEAR(child.rect().width, 100.0f, 1e-3f);
}

// The width ratio is 1440 / 720 = 2 and the height ratio 1280 / 1280 = 1. An even blend is their
// geometric mean, the square root of 2, and not the average 1.5. Expand takes the smaller ratio
// and Shrink the larger.
TEST(CanvasScalerFactor, MatchesWidthHeightOrABlend) {
    HeadlessApp app(BareApp(), {"--screen", "1440x1280"});
    CanvasScaler& scaler = SceneObject::Create("c").AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720, 1280};
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float expected;
    };
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.4142135f},
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(), c.expected, 1e-5f);
    }
}

class PointerClicks : public ::testing::Test {
protected:
    // 720 x 1280, scale 1, so canvas units are pixels. Screen y in scripts is top-down.
    HeadlessApp app{BareApp(), {"--screen", "720x1280", "--platform", "android"}};
    std::vector<std::string> journal;

    // Presses at the first point and lifts the same finger at the second, with a frame after each.
    // Giving two different points tests a release away from the pressed target.
    void Tap(int x0, int y0, int x1, int y1) {
        ASSERT_TRUE(app.Inject(R"({"touch":{"finger":0,"phase":"began","x":)" + std::to_string(x0) +
                               R"(,"y":)" + std::to_string(y0) + "}}"));
        app.Step();
        ASSERT_TRUE(app.Inject(R"({"touch":{"finger":0,"phase":"ended","x":)" + std::to_string(x1) +
                               R"(,"y":)" + std::to_string(y1) + "}}"));
        app.Step();
    }
};

// In script coordinates "under" covers y 440 to 840, the siblings are centred at y 340 and the
// cover at y 940, so a tap at a centre meets just the buttons meant for it.
TEST_F(PointerClicks, GoToTheTopmostTargetOnlyWhenPressAndReleaseMatch) {
    Canvas& low = MakeCanvas("Low", 0, {720, 1280});
    Canvas& high = MakeCanvas("High", 100, {720, 1280});
    MakeButton(low, "under", {0, 0}, {400, 400}, journal);
    MakeButton(low, "lowerSibling", {0, 300}, {200, 200}, journal);
    MakeButton(low, "upperSibling", {0, 300}, {100, 100}, journal);
    Image& cover = MakeButton(high, "cover", {0, -300}, {200, 200}, journal);

    Tap(360, 640, 360, 640);  // only "under" is there
    Tap(360, 340, 360, 340);  // two siblings overlap: the later one draws on top
    Tap(360, 940, 360, 940);  // only the cover, on the higher canvas
    Tap(360, 640, 360, 340);  // pressed on one target, released on another: no click
    cover.raycastTarget = false;
    Tap(360, 940, 360, 940);  // nothing below the cover at that point
    cover.raycastTarget = true;
    high.gameObject().SetActive(false);
    // The cover is a target again, but its canvas is inactive, so this tap must add nothing
    // either.
    Tap(360, 940, 360, 940);
    // Six taps leave three entries: the mismatched release and the two taps at the disabled cover
    // are missing.
    EXPECT_EQ(journal, (std::vector<std::string>{"under", "upperSibling", "cover"}));
}

TEST_F(PointerClicks, AHigherCanvasHidesTheOneBelow) {
    // The orders differ by just one, and the two buttons cover the same area, so the sorting order
    // alone decides.
    Canvas& low = MakeCanvas("Low", 99, {720, 1280});
    Canvas& high = MakeCanvas("High", 100, {720, 1280});
    MakeButton(low, "low", {0, 0}, {300, 300}, journal);
    Image& top = MakeButton(high, "high", {0, 0}, {300, 300}, journal);
    Tap(360, 640, 360, 640);
    // Turns off the image but not its object. The ClickCounter is still there, yet without a
    // visible image the tap goes through to the lower canvas.
    top.enabled(false);
    Tap(360, 640, 360, 640);
    EXPECT_EQ(journal, (std::vector<std::string>{"high", "low"}));
}

TEST(PointerClicksByMouse, APressAndReleaseInOneFrameIsAClick) {
    HeadlessApp app(BareApp(), {"--screen", "720x1280"});
    std::vector<std::string> journal;
    Canvas& canvas = MakeCanvas("Canvas", 0, {720, 1280});
    MakeButton(canvas, "button", {0, 0}, {100, 100}, journal);
    // No step between the two reports: at the end of the frame the button is up again, so the
    // click is lost if just the final state is looked at.
    ASSERT_TRUE(app.Inject(R"({"mouse":{"left":true,"right":false,"x":360,"y":640,"wheel":0}})"));
    ASSERT_TRUE(app.Inject(R"({"mouse":{"left":false,"right":false,"x":360,"y":640,"wheel":0}})"));
    app.Step();
    EXPECT_EQ(journal, std::vector<std::string>{"button"});
}

TEST(TextLabelTrace, TracesEachChangeOfTextOnce) {
    HeadlessApp app(BareApp());
    TextLabel& label = SceneObject::Create("TimeText").AddComponent<TextLabel>();
    // The repeated "40" is no change, so three assignments leave two label records, one for "40"
    // and one for "39".
    label.text("40");
    label.text("40");
    label.text("39");
    EXPECT_EQ(app.CountTrace(R"("type":"label")"), 2);
    EXPECT_EQ(app.CountTrace(R"("object":"TimeText","text":"39")"), 1);
}

TEST(ImageFill, IsClampedIntoZeroToOne) {
    HeadlessApp app(BareApp());
    Image& image = SceneObject::Create("i").AddComponent<Image>();
    // Values beyond either end come back as the nearest limit; 0.25 is exact in a float, so plain
    // equality holds.
    image.fillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.fillAmount(-0.5f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    image.fillAmount(0.25f);
    EXPECT_EQ(image.fillAmount(), 0.25f);
}

}  // namespace
}  // namespace Platform
