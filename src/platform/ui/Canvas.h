#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Graphic;

// The root of a tree of UI elements drawn over the 3D view. Canvases draw in ascending sorting
// order; inside one canvas the elements draw in hierarchy order, later ones on top.
class Canvas final : public Component {
public:
    enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t sortingOrder = 0;

    void Awake() override;

    // No canvas above this one: it covers the screen and owns the draw order of everything below.
    [[nodiscard]] bool isRootCanvas() const;
    [[nodiscard]] Canvas& rootCanvas();
    // Screen pixels per canvas unit, from the root canvas's scaler (1 without one).
    [[nodiscard]] float scaleFactor() const;
    // The enabled graphics on active objects under this canvas, in draw order (bottom first).
    [[nodiscard]] std::vector<Graphic*> GraphicsInDrawOrder() const;
    // The same into `graphics` (cleared first), for a caller that keeps the list's room.
    void CollectGraphicsInDrawOrder(std::vector<Graphic*>& graphics) const;

    // Active, enabled root canvases in draw order (lowest sorting order first; ties keep the
    // order in which the canvases were made).
    [[nodiscard]] static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // The same into `roots`, with `scratch` for the registered list: both keep their room.
    static void CollectRootCanvasesInDrawOrder(std::vector<Canvas*>& roots, std::vector<Component*>& scratch);
};

}  // namespace Platform
