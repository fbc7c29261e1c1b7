#pragma once

#include <memory>

namespace Platform {

// An operation that completes outside the caller's code (a scene load, a resource load, a store
// request). Routines can `co_await` a std::shared_ptr to one; others poll `isDone()`.
class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] float progress() const { return m_done ? 1.0f : m_progress; }

    // For whoever carries the operation out.
    void SetProgress(float value) { m_progress = value; }
    void Complete() { m_done = true; }

private:
    bool m_done = false;
    float m_progress = 0.0f;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Platform
