#pragma once

#include "content/LogoPalette.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>

namespace Cupidora::Content {

// The app's icon, for a home screen: the logo's heart pierced by Cupid's arrow, without words, on
// a plum square. The whole picture stays inside the central circle of 80% of the side, the part a
// launcher keeps whatever shape it cuts ("maskable"), so one image serves every shape.
class AppIcon {
public:
    AppIcon() = delete;

    static constexpr int32_t kMinSize = 16;
    static constexpr int32_t kMaxSize = 2048;
    // The square's colour, which every pixel outside the picture has (the manifest's theme and
    // background colours are this one).
    static constexpr Platform::Color kBackground = LogoPalette::kPlum;
    // The heart's colours from its tip to its top.
    static constexpr Platform::Color kHeartBottom = LogoPalette::kRose;
    static constexpr Platform::Color kHeartTop = LogoPalette::kRoseLight;
    static constexpr Platform::Color kArrow = LogoPalette::kGold;
    // The radius of the safe circle as a fraction of the side.
    static constexpr float kSafeRadius = 0.4f;

    // A square icon `size` pixels wide, opaque everywhere. A size outside kMinSize..kMaxSize is an
    // error in the log and gives nullptr.
    [[nodiscard]] static std::shared_ptr<Platform::Texture> Create(int32_t size);
};

}  // namespace Cupidora::Content
