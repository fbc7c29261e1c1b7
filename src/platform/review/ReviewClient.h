#pragma once

#include "platform/core/AsyncOperation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

// What the store hands back for a review flow; passed on to launch it.
struct ReviewInfo {
    std::string flowId;
};

// One request to the store's review service: done once the store has answered, with an error
// code (0 = no error) and, for a flow request, the review info.
class ReviewOperation final : public AsyncOperation {
public:
    [[nodiscard]] int32_t error() const { return m_error; }
    [[nodiscard]] const std::optional<ReviewInfo>& info() const { return m_info; }

    // For the service.
    void Finish(int32_t error, std::optional<ReviewInfo> info = std::nullopt) {
        m_error = error;
        m_info = std::move(info);
        Complete();
    }

private:
    int32_t m_error = 0;
    std::optional<ReviewInfo> m_info;
};

using ReviewOperationPtr = std::shared_ptr<ReviewOperation>;

// The app store's in-app review service: ask for a review flow, then launch it.
class ReviewClient {
public:
    ReviewClient() = default;
    ReviewClient(const ReviewClient&) = delete;
    ReviewClient& operator=(const ReviewClient&) = delete;
    virtual ~ReviewClient() = default;

    virtual ReviewOperationPtr RequestReviewFlow() = 0;
    virtual ReviewOperationPtr LaunchReviewFlow(const ReviewInfo& info) = 0;

    // The client of this platform. Off Android no store exists, so a local client answers.
    static std::unique_ptr<ReviewClient> Create();
};

}  // namespace Platform
