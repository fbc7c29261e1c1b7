/*
 * Runs a banner carousel in two modes. Start hooks up the toggle, sets the layout's spacing,
 * collects the banners and sizes the content. From then on Update turns flicks into a neighbouring
 * index in flick mode, and OnEndDrag picks the index from the content's position in drag mode.
 * Both end in Co_AutoMove, the glide whose handle, m_autoMoveRoutine, also tells Update that a
 * move is under way.
 */
#include "samples/BannerScrollRectTest.h"

#include "input/InputManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <string>

namespace BaseSample {

using Platform::RectTransform;
using Platform::Vector2;

// Banner 2 rests at x -490, and 490 / 195 is 2.51, so the index is 2. A banner at rest sits near
// the middle of its range, so a small offset either way still gives the same index.
int32_t BannerScrollRectTest::BannerIndex(float contentX) {
    return static_cast<int32_t>(contentX / -BANNER_RANGE_WIDTH);
}

void BannerScrollRectTest::Start() {
    ScrollRect::Start();
    m_rectTransform = gameObject().GetComponent<RectTransform>();
    if (auto* toggle = gameObject().GetComponentInChildren<Platform::Toggle>()) {
        // The listener holds a handle, not `this`, so a toggle that outlives the view finds null
        // and does nothing.
        Platform::Handle<BannerScrollRectTest> self(this);
        toggle->onValueChanged.AddListener([self](bool value) {
            if (BannerScrollRectTest* view = self.get()) view->OnChangeToggle(value);
        });
        // Adding a listener doesn't call it, so the toggle's starting value is applied here.
        OnChangeToggle(toggle->isOn());
    }
    RectTransform* rect = content.get();
    if (rect == nullptr) return;
    if (auto* layout = rect->gameObject().GetComponent<Platform::HorizontalLayoutGroup>()) {
        layout->padding.left = CONTENT_SPACE;
        layout->padding.right = CONTENT_SPACE;
        layout->spacing = static_cast<float>(CONTENT_SPACE);
    }
    m_bannerList.clear();
    for (int32_t i = 0; i < rect->transform().childCount(); ++i)
        m_bannerList.emplace_back(&rect->transform().GetChild(i)->gameObject());
    // Each banner counts with the gap after it, plus the gap before the first: three banners give
    // 5 + 3 x 195 = 590. Banners added later are not counted.
    rect->sizeDelta.x =
        static_cast<float>(CONTENT_SPACE) + static_cast<float>(m_bannerList.size()) * BANNER_RANGE_WIDTH;
}

void BannerScrollRectTest::OnChangeToggle(bool value) {
    m_isFlickScroll = value;
    // Without pointer events on its image the view is never dragged: flicks alone move it.
    if (auto* image = gameObject().GetComponent<Platform::Image>()) image->raycastTarget = !m_isFlickScroll;
}

void BannerScrollRectTest::Update() {
    const BaseSystem::InputManager* input = BaseSystem::InputManager::instance();
    const RectTransform* view = m_rectTransform.get();
    RectTransform* rect = content.get();
    // Flicks during a glide are ignored, so the index below is not read from a position halfway
    // between two banners.
    if (!m_isFlickScroll || input == nullptr || IsAutoMove() || view == nullptr || rect == nullptr) return;
    const int32_t angle = input->GetFlickAngleType(*view, 2, true);
    if (angle < 0) return;
    int32_t index = BannerIndex(rect->anchoredPosition().x);
    // A leftward flick shows the next banner, a rightward one the previous.
    if (angle == 1) {
        // The row doesn't wrap round: a flick past the last banner is dropped, as is one before
        // the first.
        if (++index >= static_cast<int32_t>(m_bannerList.size())) return;
    } else if (angle == 0) {
        if (--index < 0) return;
    }
    StartAutoMove(index);
}

void BannerScrollRectTest::StartAutoMove(int32_t index) {
    // Ends a glide still running, so that two routines never set the content's position in turn.
    StopAutoMove();
    m_autoMoveRoutine = StartRoutine(Co_AutoMove(index));
}

void BannerScrollRectTest::StopAutoMove() {
    if (m_autoMoveRoutine.running()) StopRoutine(m_autoMoveRoutine);
    m_autoMoveRoutine = {};
}

Platform::Routine BannerScrollRectTest::Co_AutoMove(int32_t index) {
    RectTransform* rect = content.get();
    if (rect == nullptr) co_return;
    const Vector2 start = rect->anchoredPosition();
    const Vector2 end{START_POSITION_X - BANNER_RANGE_WIDTH * static_cast<float>(index), start.y};
    float elapsed = 0.0f;
    while (true) {
        elapsed += Platform::Time::deltaTime();
        // The content is looked up again each frame, since it may have gone while the routine
        // waited.
        rect = content.get();
        if (rect == nullptr) co_return;
        if (elapsed >= AUTO_MOVE_TIME) {
            // Exactly on the end, however far the last frame overshot.
            rect->anchoredPosition(end);
            // With the handle cleared, IsAutoMove is false and Update takes flicks again.
            m_autoMoveRoutine = {};
            Platform::Log::Message("BannerScrollRectTest: banner " + std::to_string(index) +
                                   " in place at x " + std::to_string(static_cast<int32_t>(end.x)));
            co_return;
        }
        // Linear from start to end: from -100 to -295, 0.05 seconds in, t is 0.25 and x is
        // -148.75.
        const float t = elapsed / AUTO_MOVE_TIME;
        rect->anchoredPosition({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
        co_await Platform::NextFrame();
    }
}

void BannerScrollRectTest::OnBeginDrag(const Platform::PointerEventData& eventData) {
    ScrollRect::OnBeginDrag(eventData);
    // Otherwise the glide would go on moving the content under the pointer.
    if (!m_isFlickScroll) StopAutoMove();
}

void BannerScrollRectTest::OnEndDrag(const Platform::PointerEventData& eventData) {
    ScrollRect::OnEndDrag(eventData);
    if (m_isFlickScroll) return;
    const RectTransform* rect = content.get();
    // An empty row must stop here: the upper bound below would be -1, and std::clamp needs its
    // bounds in order.
    if (rect == nullptr || m_bannerList.empty()) return;
    // Dragged past either end of the row, it glides back to the banner at that end.
    const int32_t index =
        std::clamp(BannerIndex(rect->anchoredPosition().x), 0, static_cast<int32_t>(m_bannerList.size()) - 1);
    StopAutoMove();
    m_autoMoveRoutine = StartRoutine(Co_AutoMove(index));
}

}  // namespace BaseSample
