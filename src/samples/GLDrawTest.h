#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace BaseSample {

// Draws white lines over the frame after its camera has rendered. Lines are kept in pixels with
// the origin at the bottom-left; each is drawn as a quad 3 pixels thick across the screen width.
class GLDrawTest final : public Platform::Component {
public:
    struct DrawLineData {
        Platform::Vector2 start;
        Platform::Vector2 end;
        DrawLineData(Platform::Vector2 s, Platform::Vector2 e) : start(s), end(e) {}
    };

    std::shared_ptr<Platform::Material> m_mat;
    std::vector<DrawLineData> m_drawLineData;

    // Replaces line `no`, or adds a line when there is no such line yet, whatever `no` is.
    void SetDrawLine(int32_t no, Platform::Vector2 start, Platform::Vector2 end);
    // One line as a quad into the open batch; coordinates 0 to 1 on both axes.
    void DrawLine(Platform::Vector2 p, Platform::Vector2 q);

    void OnPostRender() override;
};

}  // namespace BaseSample
