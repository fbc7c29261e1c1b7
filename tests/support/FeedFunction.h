#pragma once

#include "platform/input/InputSource.h"

#include <functional>
#include <utility>

namespace TestSupport {

// An input source that runs a function at its place in the frame, for tests that act as a bot
// would: after the backend's events, before the UI and the components see the input.
class FeedFunction final : public Platform::InputSource {
public:
    explicit FeedFunction(std::function<void(Platform::Engine&)> feed) : m_feed(std::move(feed)) {}
    void Feed(Platform::Engine& engine) override { m_feed(engine); }

private:
    std::function<void(Platform::Engine&)> m_feed;
};

}  // namespace TestSupport
