/*
 * Start clears both result flags and launches a routine that requests a review flow, then launches
 * it with the info received.
 */
#include "game/ReviewManager.h"

#include "platform/core/Time.h"

namespace Cupidora {

void ReviewManager::Start() {
    m_isEnd = false;
    m_hasError = false;
    StartRoutine(CoStoreReview());
}

Platform::Routine ReviewManager::CoStoreReview() {
    m_client = Platform::ReviewClient::Create();
    Platform::ReviewOperationPtr request = m_client->RequestReviewFlow();
    const float start = Platform::Time::time();
    while (!request->isDone() && Platform::Time::time() - start < WAIT_TIME) co_await Platform::NextFrame();
    // The wait ends on completion or after 2 seconds; awaiting only a finished request keeps a
    // stalled one from holding the routine.
    if (request->isDone()) co_await request;
    if (!request->isDone() || request->error() != 0 || !request->info()) {
        m_isEnd = true;
        m_hasError = true;
        co_return;
    }
    Platform::ReviewOperationPtr launch = m_client->LaunchReviewFlow(*request->info());
    co_await launch;
    // Set even when the launch failed, so the end flag alone does not mean success.
    m_isEnd = true;
    if (launch->error() != 0) m_hasError = true;
}

Platform::Routine ReviewManager::CoDelay() {
    co_await Platform::Seconds{WAIT_TIME};
    m_isEnd = true;
}

}  // namespace Cupidora
