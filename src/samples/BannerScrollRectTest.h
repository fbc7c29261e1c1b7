#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/ScrollRect.h"

#include <cstdint>
#include <vector>

namespace Platform {
class RectTransform;
class SceneObject;
}  // namespace Platform

namespace BaseSample {

// A horizontal banner carousel on a scroll view: banners 190 units wide, 5 apart, and every move
// ends with one banner in place after a 0.2-second linear glide. An on/off toggle inside the view
// switches the mode: in flick mode (on) the view takes no drags and a flick over it, read from the
// input manager, moves one banner on or back; in drag mode the view is dragged and, when the drag
// ends, glides to the banner under its position.
class BannerScrollRectTest final : public Platform::ScrollRect {
public:
    static constexpr float BANNER_WIDTH = 190.0f;
    static constexpr int32_t CONTENT_SPACE = 5;
    static constexpr float BANNER_RANGE_WIDTH = 195.0f;
    static constexpr float AUTO_MOVE_TIME = 0.2f;
    // The content's x at which banner 0 is in place; banner i is in place at -100 - 195 i.
    static constexpr float START_POSITION_X = -100.0f;

    Platform::Handle<Platform::RectTransform> m_rectTransform;
    std::vector<Platform::Handle<Platform::SceneObject>> m_bannerList;
    Platform::RoutineHandle m_autoMoveRoutine;
    bool m_isFlickScroll = true;

    void OnChangeToggle(bool value);
    [[nodiscard]] bool IsAutoMove() const { return m_autoMoveRoutine.running(); }
    void StartAutoMove(int32_t index);
    void StopAutoMove();
    Platform::Routine Co_AutoMove(int32_t index);

    // The banner at a content x: the whole part of x / -195, toward zero.
    [[nodiscard]] static int32_t BannerIndex(float contentX);

    void Start() override;
    void Update() override;
    void OnBeginDrag(const Platform::PointerEventData& eventData) override;
    void OnEndDrag(const Platform::PointerEventData& eventData) override;
};

}  // namespace BaseSample
