#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace BaseSystem {

// Small numeric helpers: a percentage dice roll, wrapping into a range, unclamped interpolation,
// the angle of a 2D movement and its sector, and nearest distances between points and segments.
class Math {
public:
    Math() = delete;

    static constexpr float PI2 = 6.2831855f;
    static constexpr float RAD_TO_DEG = 57.29578f;

    // True with a chance of `rate` percent (clamped into 0..100), drawn from the engine's source.
    [[nodiscard]] static bool Random100(float rate);

    // Wraps into the closed range [min, max] with a period of max - min + 1.
    [[nodiscard]] static int32_t Repeat(int32_t val, int32_t min, int32_t max);
    // Wraps by steps of max - min; max itself stays max.
    [[nodiscard]] static float Repeat(float val, float min, float max);
    // Per component, moved at most one range length in each direction.
    [[nodiscard]] static Platform::Vector2 Repeat(Platform::Vector2 val, Platform::Vector2 min,
                                                  Platform::Vector2 max);
    [[nodiscard]] static Platform::Vector3 Repeat(Platform::Vector3 val, Platform::Vector3 min,
                                                  Platform::Vector3 max);
    [[nodiscard]] static Platform::Color Repeat(Platform::Color val, Platform::Color min,
                                                Platform::Color max);

    // start + (end - start) * t, with t not clamped.
    [[nodiscard]] static Platform::Vector3 NoClampLerp(Platform::Vector3 start, Platform::Vector3 end,
                                                       float t);

    // Angle of the movement from start to end, in radians in [-pi, pi]; 0 for equal points.
    [[nodiscard]] static float CalcRadian(Platform::Vector2 start, Platform::Vector2 end);
    [[nodiscard]] static float CalcDegree(Platform::Vector2 start, Platform::Vector2 end);
    // Sector number 0..divCount-1 counted from +x toward +y (sector 0 centred on +x with the half
    // offset); -1 when divCount is 0.
    [[nodiscard]] static int32_t CalcAngleType(int32_t divCount, Platform::Vector2 start,
                                               Platform::Vector2 end, bool isHalfOffset);

    // Distance from a point to a segment; the rate is the nearest point's place along the segment,
    // 0 at lineStart and 1 at lineEnd.
    static float CalcNearDistancePointToLine(Platform::Vector3 point, Platform::Vector3 lineStart,
                                             Platform::Vector3 lineEnd, float& lineNearestTargetRate);
    // Distance between two segments; parallel segments give the distance of their lines.
    static float CalcNearDistanceLineToLine(Platform::Vector3 line1StartPoint,
                                            Platform::Vector3 line1EndPoint,
                                            Platform::Vector3 line2StartPoint,
                                            Platform::Vector3 line2EndPoint, float& line1NearestTargetRate,
                                            float& line2NearestTargetRate);
};

}  // namespace BaseSystem
