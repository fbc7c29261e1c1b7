#pragma once

#include "platform/haptics/Vibrator.h"

namespace Platform {

// A browser's vibrator: navigator.vibrate, where the browser has it (most phones' browsers; not
// Safari). A browser may still refuse until the player has touched the page; that vibration is
// then just not felt.
class WebVibrator final : public Vibrator {
public:
    WebVibrator();

    [[nodiscard]] bool HasVibrator() const override { return m_available; }
    void Vibrate(int64_t milliseconds) override;

private:
    bool m_available;
};

}  // namespace Platform
