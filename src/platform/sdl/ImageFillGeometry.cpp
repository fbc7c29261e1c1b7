#include "platform/sdl/ImageFillGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Platform {
namespace {

constexpr float kDegrees = 0.017453292f;

// Where a ray from `pivot` (inside or on the edge of the unit square) at `degrees` leaves it.
Vector2 EdgePoint(Vector2 pivot, float degrees) {
    const float dx = std::cos(degrees * kDegrees);
    const float dy = std::sin(degrees * kDegrees);
    float t = 4.0f;  // longer than any path inside the square
    // Near-zero components are skipped: a ray along an edge must not stop at its own start.
    if (dx > 1e-6f) t = std::min(t, (1.0f - pivot.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -pivot.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.0f - pivot.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -pivot.y / dy);
    return {std::clamp(pivot.x + dx * t, 0.0f, 1.0f), std::clamp(pivot.y + dy * t, 0.0f, 1.0f)};
}

}  // namespace

void ImageFillGeometry::Build(Image::Type type, Image::FillMethod method, int32_t origin, bool clockwise,
                              float amount, std::vector<Vector2>& out) {
    if (type != Image::Type::Filled || amount >= 1.0f) {
        AddQuad(0.0f, 0.0f, 1.0f, 1.0f, out);
        return;
    }
    if (!(amount > 0.0f)) return;
    const int32_t o = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Horizontal:
            if (o == 1) {
                AddQuad(1.0f - amount, 0.0f, 1.0f, 1.0f, out);
            } else {
                AddQuad(0.0f, 0.0f, amount, 1.0f, out);
            }
            return;
        case Image::FillMethod::Vertical:
            if (o == 1) {
                AddQuad(0.0f, 1.0f - amount, 1.0f, 1.0f, out);
            } else {
                AddQuad(0.0f, 0.0f, 1.0f, amount, out);
            }
            return;
        case Image::FillMethod::Radial90: {
            // The quarter turn facing into the square from each corner.
            static constexpr std::array<Vector2, 4> kPivot{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
            static constexpr std::array<float, 4> kLow{0.0f, 270.0f, 180.0f, 90.0f};
            AddRadial(kPivot[static_cast<size_t>(o)], kLow[static_cast<size_t>(o)],
                      kLow[static_cast<size_t>(o)] + 90.0f, clockwise, amount, out);
            return;
        }
        case Image::FillMethod::Radial180: {
            static constexpr std::array<Vector2, 4> kPivot{{{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}}};
            static constexpr std::array<float, 4> kLow{0.0f, 90.0f, 180.0f, -90.0f};
            AddRadial(kPivot[static_cast<size_t>(o)], kLow[static_cast<size_t>(o)],
                      kLow[static_cast<size_t>(o)] + 180.0f, clockwise, amount, out);
            return;
        }
        case Image::FillMethod::Radial360: {
            // The sweep starts pointing at the origin edge: bottom, right, top, left.
            static constexpr std::array<float, 4> kStart{270.0f, 0.0f, 90.0f, 180.0f};
            const float start = kStart[static_cast<size_t>(o)];
            const float low = clockwise ? start - 360.0f : start;
            AddRadial({0.5f, 0.5f}, low, low + 360.0f, clockwise, amount, out);
            return;
        }
    }
}

void ImageFillGeometry::AddQuad(float x0, float y0, float x1, float y1, std::vector<Vector2>& out) {
    out.push_back({x0, y0});
    out.push_back({x1, y0});
    out.push_back({x1, y1});
    out.push_back({x0, y0});
    out.push_back({x1, y1});
    out.push_back({x0, y1});
}

void ImageFillGeometry::AddRadial(Vector2 pivot, float lowDegrees, float highDegrees, bool clockwise,
                                  float amount, std::vector<Vector2>& out) {
    // Clockwise on the screen is decreasing angle with y up, so a clockwise fill starts at the top
    // of the range and a counter-clockwise one at the bottom.
    const float sweep = (highDegrees - lowDegrees) * amount;
    const float from = clockwise ? highDegrees - sweep : lowDegrees;
    const float to = clockwise ? highDegrees : lowDegrees + sweep;

    // Between two neighbouring corners the square's edge is straight, so a fan whose spokes stop at
    // every corner inside the sweep covers it exactly.
    std::array<float, 8> angles{};
    size_t count = 0;
    angles[count++] = from;
    static constexpr std::array<Vector2, 4> kCorners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (const Vector2 corner : kCorners) {
        const float dx = corner.x - pivot.x;
        const float dy = corner.y - pivot.y;
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
        float a = std::atan2(dy, dx) / kDegrees;
        while (a < from) a += 360.0f;
        while (a - 360.0f >= from) a -= 360.0f;
        if (a > from && a < to) angles[count++] = a;
    }
    angles[count++] = to;
    // At most six angles: an insertion sort in place.
    for (size_t i = 1; i < count; ++i) {
        for (size_t j = i; j > 0 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        if (angles[i + 1] - angles[i] < 1e-4f) continue;
        out.push_back(pivot);
        out.push_back(EdgePoint(pivot, angles[i]));
        out.push_back(EdgePoint(pivot, angles[i + 1]));
    }
}

float ImageFillGeometry::Area(const std::vector<Vector2>& triangles) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = triangles[i];
        const Vector2 b = triangles[i + 1];
        const Vector2 c = triangles[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace Platform
