/*
 * Checks the generated launcher icon pixel by pixel at several sizes, then checks that sizes out
 * of range are refused. The first test scans each icon once, gathering how far the picture reaches
 * from the middle and how many of its pixels lie past the safe radius, and judges both after the
 * scan. The second expects a null icon and a single logged error that names the size.
 */
#include "content/AppIcon.h"

#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace Cupidora::Content {
namespace {

using Platform::Color32;

// Every side a launcher asks for: the picture is opaque, stays inside the safe circle (outside it
// only the plain background shows, so any mask shape cuts none of it away) and still fills most
// of that circle; the heart's rose sits at the centre.
TEST(AppIcon, IsAnOpaqueSquareWithThePictureInsideTheSafeCircle) {
    const Color32 background = Color32::FromColor(AppIcon::kBackground);
    const Color32 bottom = Color32::FromColor(AppIcon::kHeartBottom);
    const Color32 top = Color32::FromColor(AppIcon::kHeartTop);
    for (const int32_t size : {AppIcon::kMinSize, 48, 192, 512}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto icon = AppIcon::Create(size);
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->width(), size);
        ASSERT_EQ(icon->height(), size);
        const float half = static_cast<float>(size) * 0.5f;
        const float safe = AppIcon::kSafeRadius * static_cast<float>(size);
        float reach = 0.0f;
        int outsideTheCircle = 0;
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                const Color32 p = icon->GetPixel(x, y);
                ASSERT_EQ(p.a, 255) << x << ", " << y;
                // Any pixel that differs from the background counts as picture, so blended edge
                // pixels must lie inside the circle too.
                if (p == background) continue;
                // The added 0.5 measures from the pixel's centre. At size 48 half is 24, so pixel
                // (0, 0) is hypot(-23.5, -23.5), about 33.2 px, from the middle.
                const float distance = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
                reach = std::max(reach, distance);
                if (distance > safe) ++outsideTheCircle;
            }
        }
        EXPECT_EQ(outsideTheCircle, 0) << "the picture reaches " << reach << " px, the safe circle " << safe;
        // Guards the other way: a tiny or blank picture would pass the circle check but leaves
        // reach too small here.
        EXPECT_GT(reach, 0.85f * safe);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size - 1, 0}, std::pair{0, size - 1},
                                   std::pair{size - 1, size - 1}}) {
            EXPECT_EQ(icon->GetPixel(x, y), background);
        }
        const Color32 centre = icon->GetPixel(size / 2, size / 2);
        EXPECT_GE(centre.r, bottom.r);
        EXPECT_LE(centre.r, top.r);
        EXPECT_GE(centre.g, bottom.g);
        EXPECT_LE(centre.g, top.g);
        EXPECT_GE(centre.b, bottom.b);
        EXPECT_LE(centre.b, top.b);
    }
}

TEST(AppIcon, ASizeOutsideTheRangeIsAnErrorAndNoIcon) {
    // Zero, a negative, the nearest value past each end, and a size whose square overflows 32
    // bits.
    for (const int32_t size : {0, -192, AppIcon::kMinSize - 1, AppIcon::kMaxSize + 1, INT_MAX}) {
        // A fresh capture for each size, so the count of one below belongs to this size alone.
        TestSupport::ErrorCapture capture;
        EXPECT_EQ(AppIcon::Create(size), nullptr) << size;
        ASSERT_EQ(capture.errors.size(), 1u) << size;
        EXPECT_NE(capture.errors[0].find(std::to_string(size)), std::string::npos) << capture.errors[0];
    }
}

}  // namespace
}  // namespace Cupidora::Content
