#pragma once

#include "platform/math/Color.h"

namespace Cupidora::Content {

// The logo's colours, shared by the title art, the app icon and the web manifest's theme colours
// written from the icon's, so the three never drift apart.
struct LogoPalette {
    static constexpr Platform::Color kRose{0.96f, 0.36f, 0.52f, 1.0f};
    static constexpr Platform::Color kRoseLight{1.0f, 0.58f, 0.68f, 1.0f};
    static constexpr Platform::Color kGold{1.0f, 0.78f, 0.30f, 1.0f};
    static constexpr Platform::Color kCream{1.0f, 0.97f, 0.92f, 1.0f};
    static constexpr Platform::Color kPlum{0.42f, 0.22f, 0.38f, 1.0f};
};

}  // namespace Cupidora::Content
