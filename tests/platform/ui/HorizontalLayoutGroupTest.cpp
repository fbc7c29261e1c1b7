/*
 * Checks where a horizontal layout group puts its children inside a row centred on a canvas. The
 * first half lets a frame run the layout with one child inactive; the second changes the
 * alignment, activates that child and calls the layout directly. Positions are read as screen
 * rectangles with y upward, and without a scaler one unit is one pixel.
 */
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using TestSupport::BareApp;

TEST(HorizontalLayout, PlacesTheActiveChildrenByPaddingAndSpacing) {
    HeadlessApp app(BareApp(), {"--screen", "720x1280"});
    SceneObject& canvasObject = SceneObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& row = SceneObject::Create("Row", &canvasObject.transform());
    auto& rowRect = row.AddComponent<RectTransform>();
    rowRect.sizeDelta = {600, 200};
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    // The checks below show the order left, right, top, bottom: 10 and 20 enter the width, 30 is
    // taken from the top edge and 40 from the bottom.
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    const float widths[] = {100, 50, 70};
    RectTransform* children[3] = {};
    for (int i = 0; i < 3; ++i) {
        SceneObject& child = SceneObject::Create("Child" + std::to_string(i), &row.transform());
        children[i] = &child.AddComponent<RectTransform>();
        children[i]->sizeDelta = {widths[i], 60};
    }
    SceneObject::Create("Plain", &row.transform());  // no rectangle: not laid out
    // Done before the step, so the layout gives this child neither its 50 units nor a gap. The
    // third child then starts at 70 + 100 + 5 = 175.
    children[1]->gameObject().SetActive(false);
    app.Step();  // the layout runs before drawing
    // The row's left edge is at 60 pixels, its top at 740.
    const Rect first = children[0]->ScreenRect();
    const Rect third = children[2]->ScreenRect();
    EXPECT_FLOAT_EQ(first.x, 70.0f);
    EXPECT_FLOAT_EQ(first.y + first.height, 740.0f - 30.0f);
    EXPECT_FLOAT_EQ(third.x, 70.0f + 100.0f + 5.0f);
    // Two active children need one gap: 10 + 100 + 5 + 70 + 20 = 205. The row's own width of 600
    // plays no part.
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 10 + 100 + 5 + 70 + 20);

    group.childAlignment = TextAnchor::MiddleLeft;
    children[1]->gameObject().SetActive(true);
    // Applies the new alignment and the activated child at once, without waiting for a frame.
    group.SetLayoutHorizontal();
    const Rect middle = children[1]->ScreenRect();
    EXPECT_FLOAT_EQ(middle.x, 70.0f + 100.0f + 5.0f);
    // Centred between the paddings: 30 from the top, 40 from the bottom of 540..740.
    EXPECT_FLOAT_EQ(middle.y + middle.height * 0.5f, 540.0f + 40.0f + (200.0f - 70.0f) * 0.5f);
    EXPECT_FLOAT_EQ(children[2]->ScreenRect().x, 70.0f + 100.0f + 5.0f + 50.0f + 5.0f);
}

}  // namespace
}  // namespace Platform
