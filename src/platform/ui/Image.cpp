#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void Image::fillAmount(float value) {
    // A NaN would survive clamp and reach the renderer; treat it as empty.
    m_fillAmount = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace Platform
