#pragma once

#include "platform/core/AsyncOperation.h"
#include "platform/core/BlockPool.h"

#include <bit>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {

class Component;
class RoutineScheduler;

// What a suspended routine waits for before the scheduler resumes it.
struct RoutineWait {
    enum class Kind : int32_t { NextFrame, GameSeconds, RealSeconds, Until, Routine, Operation };
    Kind kind = Kind::NextFrame;
    int32_t sinceFrame = 0;  // frame on which the routine suspended; it never resumes on that frame
    double target = 0.0;     // game or real time at which a timed wait is over
    std::function<bool()> predicate;
    uint64_t routineId = 0;
    AsyncOperationPtr operation;
};

// Waits a routine can `co_await`.
struct NextFrame {};
// Resumes on the first frame on which `seconds` of game time have passed; 0 still waits a frame.
struct Seconds {
    float seconds = 0.0f;
};
// Like Seconds, in real time: unaffected by the time scale, 0 included.
struct RealSeconds {
    float seconds = 0.0f;
};
// Tests at once and goes on in the same frame when the condition holds, else tests once per frame.
struct Until {
    std::function<bool()> predicate;
};

// A weak reference to a started routine. Awaiting it goes on once that routine has ended: in the
// same frame when it returns, as an inline call would (at once when it has already ended); at the
// next routine step when it is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}

    [[nodiscard]] uint64_t id() const { return m_id; }
    // True while the routine has neither returned nor been stopped.
    [[nodiscard]] bool running() const;
    explicit operator bool() const { return running(); }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t m_id = 0;
};

// The return type of a frame routine: a member function `Routine CoX(...)` whose body uses
// `co_await`. It does nothing until a component starts it with `StartRoutine`.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineWait wait;
        bool ready = false;
        [[nodiscard]] bool await_ready() const noexcept { return ready; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineWait wait;
        Component* owner = nullptr;
        uint64_t id = 0;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(Seconds s);
        WaitAwaiter await_transform(RealSeconds s);
        WaitAwaiter await_transform(Until u);
        WaitAwaiter await_transform(RoutineHandle r);
        WaitAwaiter await_transform(const AsyncOperationPtr& op);
        // Starts the routine on the same component and waits for it to end.
        WaitAwaiter await_transform(Routine&& r);

        // Coroutine frames come from the block pool, rounded up to a power of two: a routine
        // started every few seconds takes back the frame of one that ended, of whatever kind.
        static void* operator new(std::size_t bytes) { return BlockPool::Allocate(std::bit_ceil(bytes)); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            BlockPool::Free(frame, std::bit_ceil(bytes));
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle = nullptr;
};

}  // namespace Platform
