#pragma once

#include "platform/haptics/Vibrator.h"

namespace Platform {

// Records every vibration as a trace event {"type":"vibrate","ms":N}. It reports a vibrator
// when the run plays a phone (`--platform android|ios`), as a phone has one and a desktop not.
class HeadlessVibrator final : public Vibrator {
public:
    explicit HeadlessVibrator(bool hasVibrator) : m_hasVibrator(hasVibrator) {}

    [[nodiscard]] bool HasVibrator() const override { return m_hasVibrator; }
    void Vibrate(int64_t milliseconds) override;

private:
    bool m_hasVibrator;
};

}  // namespace Platform
