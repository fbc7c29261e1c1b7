#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/Image.h"

#include <vector>

namespace Platform {

// The part of an image's rectangle that its fill covers, as triangles in the unit square (0,0 at
// the bottom left, 1,1 at the top right). The renderer maps the square onto the element's screen
// rectangle and onto the sprite's texture rectangle alike, so the texture is cut, not squeezed.
//
// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 and Radial180 0 bottom,
// 1 right, 2 top, 3 left (for Radial180 the pivot is the middle of that edge); Radial90 names the
// pivot corner: 0 bottom left, 1 top left, 2 top right, 3 bottom right. Clockwise is as seen on
// the screen.
class ImageFillGeometry {
public:
    // Appends three corners per triangle to `out` (which is not cleared). Nothing for an amount
    // of 0; the whole square for an amount of 1 or a type other than Filled.
    static void Build(Image::Type type, Image::FillMethod method, int32_t origin, bool clockwise,
                      float amount, std::vector<Vector2>& out);

    // The area the triangles of one Build cover, for checks.
    [[nodiscard]] static float Area(const std::vector<Vector2>& triangles);

private:
    static void AddQuad(float x0, float y0, float x1, float y1, std::vector<Vector2>& out);
    static void AddRadial(Vector2 pivot, float lowDegrees, float highDegrees, bool clockwise, float amount,
                          std::vector<Vector2>& out);
};

}  // namespace Platform
