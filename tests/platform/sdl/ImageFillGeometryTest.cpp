#include "platform/sdl/ImageFillGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform {
namespace {

// Whether a point lies inside any of the triangles (edges excluded by a small margin).
bool Covers(const std::vector<Vector2>& triangles, Vector2 p) {
    const auto side = [](Vector2 a, Vector2 b, Vector2 q) {
        return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    };
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const float d1 = side(triangles[i], triangles[i + 1], p);
        const float d2 = side(triangles[i + 1], triangles[i + 2], p);
        const float d3 = side(triangles[i + 2], triangles[i], p);
        if ((d1 > 1e-5f && d2 > 1e-5f && d3 > 1e-5f) || (d1 < -1e-5f && d2 < -1e-5f && d3 < -1e-5f))
            return true;
    }
    return false;
}

struct FillCase {
    Image::FillMethod method;
    int32_t origin;
    bool clockwise;
    float amount;
    Vector2 inside;   // a point the fill must cover
    Vector2 outside;  // a point it must leave open
};

TEST(ImageFillGeometry, EachFillCoversItsShareOfTheSquareFromItsOrigin) {
    using M = Image::FillMethod;
    const FillCase cases[] = {
        {M::Horizontal, 0, true, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {M::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {M::Vertical, 0, true, 0.3f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {M::Vertical, 1, true, 0.3f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // From the bottom, a clockwise sweep turns toward the left first.
        {M::Radial360, 0, true, 0.25f, {0.3f, 0.1f}, {0.7f, 0.1f}},
        {M::Radial360, 0, false, 0.25f, {0.7f, 0.1f}, {0.3f, 0.1f}},
        {M::Radial360, 2, true, 0.25f, {0.7f, 0.9f}, {0.3f, 0.9f}},
        {M::Radial360, 1, true, 0.125f, {0.9f, 0.4f}, {0.9f, 0.6f}},
        {M::Radial360, 3, true, 0.75f, {0.2f, 0.6f}, {0.2f, 0.2f}},  // all but the bottom left
        // Pivot at the bottom middle; clockwise starts at the left edge.
        {M::Radial180, 0, true, 0.5f, {0.2f, 0.4f}, {0.8f, 0.4f}},
        {M::Radial180, 0, false, 0.5f, {0.8f, 0.4f}, {0.2f, 0.4f}},
        // Pivot at the bottom left corner; clockwise starts along the left edge.
        {M::Radial90, 0, true, 0.5f, {0.1f, 0.8f}, {0.8f, 0.1f}},
        {M::Radial90, 2, false, 0.5f, {0.1f, 0.8f}, {0.8f, 0.1f}},
    };
    for (const FillCase& c : cases) {
        std::vector<Vector2> triangles;
        ImageFillGeometry::Build(Image::Type::Filled, c.method, c.origin, c.clockwise, c.amount, triangles);
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + (c.clockwise ? " cw " : " ccw ") +
                                 std::to_string(c.amount);
        EXPECT_NEAR(ImageFillGeometry::Area(triangles), c.amount, 1e-4f) << what;
        EXPECT_TRUE(Covers(triangles, c.inside)) << what;
        EXPECT_FALSE(Covers(triangles, c.outside)) << what;
    }
}

TEST(ImageFillGeometry, TheEndsOfTheAmountAndOtherTypesGiveNothingOrTheWholeSquare) {
    struct Case {
        Image::Type type;
        float amount;
        float area;
    };
    const Case cases[] = {
        {Image::Type::Filled, 0.0f, 0.0f},
        {Image::Type::Filled, 1.0f, 1.0f},
        {Image::Type::Simple, 0.0f, 1.0f},  // only a filled image honours the amount
        {Image::Type::Sliced, 0.2f, 1.0f},
    };
    for (const Case& c : cases) {
        std::vector<Vector2> triangles;
        ImageFillGeometry::Build(c.type, Image::FillMethod::Radial360, 0, true, c.amount, triangles);
        EXPECT_NEAR(ImageFillGeometry::Area(triangles), c.area, 1e-4f)
            << static_cast<int>(c.type) << " " << c.amount;
    }
}

}  // namespace
}  // namespace Platform
