/*
 * Answers review requests without a store, according to one static setting shared by all clients.
 * Both request methods go through Answered, which builds a new operation and finishes it before
 * returning, or leaves it pending for NoAnswer.
 */
#include "platform/review/LocalReviewClient.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <string>

namespace Platform {

std::unique_ptr<ReviewClient> ReviewClient::Create() { return std::make_unique<LocalReviewClient>(); }

bool LocalReviewClient::ParseAnswer(std::string_view text, Answer& out) {
    if (text == "error") {
        out = Answer::Error;
    } else if (text == "success") {
        out = Answer::Success;
    } else if (text == "none") {
        out = Answer::NoAnswer;
    } else {
        // `out` is left untouched, and ResetFromEnvironment relies on that to keep its default.
        // The match is exact, case included.
        return false;
    }
    return true;
}

void LocalReviewClient::ResetFromEnvironment() {
    // Reset first, so an answer set earlier does not survive when the variable is unset, empty or
    // unknown.
    answer = Answer::Error;
    const char* setting = std::getenv("CUPIDORA_REVIEW");
    if (setting == nullptr || *setting == '\0') return;
    if (!ParseAnswer(setting, answer)) {
        Log::Error(std::string("CUPIDORA_REVIEW: '") + setting + "' is not one of error, success, none");
    }
}

ReviewOperationPtr LocalReviewClient::Answered(bool withInfo) {
    auto op = std::make_shared<ReviewOperation>();
    switch (answer) {
        case Answer::Error:
            op->Finish(kNoStoreError);
            break;
        case Answer::Success:
            // Only a flow request carries info; a launch succeeds with error 0 and no info.
            op->Finish(0, withInfo ? std::optional<ReviewInfo>(ReviewInfo{"local"}) : std::nullopt);
            break;
        case Answer::NoAnswer:
            break;
    }
    return op;
}

ReviewOperationPtr LocalReviewClient::RequestReviewFlow() { return Answered(true); }

ReviewOperationPtr LocalReviewClient::LaunchReviewFlow(const ReviewInfo& /*info*/) { return Answered(false); }

}  // namespace Platform
