#pragma once

#include "platform/review/ReviewClient.h"

#include <cstdint>
#include <string_view>

namespace Platform {

// Stands in for the store where there is none. How it answers is a setting: the environment
// variable CUPIDORA_REVIEW ("error", "success" or "none"), read at every boot, or `answer` set
// directly by a test. By default it answers at once with an error, since no store exists here.
class LocalReviewClient final : public ReviewClient {
public:
    enum class Answer : int32_t { Error = 0, Success = 1, NoAnswer = 2 };
    // The error code of a refused request.
    static constexpr int32_t kNoStoreError = -1;

    static inline Answer answer = Answer::Error;
    // Back to the environment's setting, or the default; an unknown value is logged and ignored.
    static void ResetFromEnvironment();
    [[nodiscard]] static bool ParseAnswer(std::string_view text, Answer& out);

    ReviewOperationPtr RequestReviewFlow() override;
    ReviewOperationPtr LaunchReviewFlow(const ReviewInfo& info) override;

private:
    [[nodiscard]] static ReviewOperationPtr Answered(bool withInfo);
};

}  // namespace Platform
