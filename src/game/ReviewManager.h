#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/review/ReviewClient.h"

#include <memory>

namespace Cupidora {

// Asks the store's review service to show its rating dialog once, and records whether that
// worked. Nothing waits for it; IsEnd and HasError are there for a caller that does.
class ReviewManager final : public Platform::Component {
public:
    // Seconds the request for a review flow may take, and the delay of CoDelay.
    static constexpr float WAIT_TIME = 2.0f;

    bool m_isEnd = false;
    bool m_hasError = false;

    [[nodiscard]] bool IsEnd() const { return m_isEnd; }
    [[nodiscard]] bool HasError() const { return m_hasError; }

    Platform::Routine CoStoreReview();
    Platform::Routine CoDelay();

    void Start() override;

private:
    std::unique_ptr<Platform::ReviewClient> m_client;
};

}  // namespace Cupidora
