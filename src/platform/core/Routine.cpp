/*
 * Turns each co_await in a frame routine into a RoutineWait that the scheduler can test. The
 * matching await_transform fills in the wait and decides whether it is already over; if so, the
 * routine runs on without suspending. Otherwise await_suspend stores the wait in the promise,
 * where RoutineScheduler reads it to choose the frame for resuming.
 */
#include "platform/core/Routine.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

#include <exception>
#include <string>

namespace Platform {
namespace {

RoutineWait MakeWait(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    return w;
}

}  // namespace

bool RoutineHandle::running() const {
    const Engine* engine = Engine::Current();
    return engine != nullptr && engine->routines().IsRunning(m_id);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = nullptr;
    }
    return *this;
}

// Release empties the handle when a routine is started, so from then on the scheduler alone
// destroys the coroutine.
Routine::~Routine() {
    // A routine that was made but never started is simply dropped.
    if (m_handle) m_handle.destroy();
}

void Routine::WaitAwaiter::await_suspend(Handle h) {
    wait.sinceFrame = Time::frameCount();
    h.promise().wait = std::move(wait);
}

// Rethrows to reach the exception's type and message. Returning normally takes the coroutine to
// its final suspend, so the scheduler treats it as returned and resumes its waiters.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A frame routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A frame routine ended with an unknown exception");
    }
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return WaitAwaiter{MakeWait(RoutineWait::Kind::NextFrame), false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
    RoutineWait w = MakeWait(RoutineWait::Kind::GameSeconds);
    // The end time is fixed here, at the co_await: 0.5 seconds awaited at game time 10.0 gives
    // 10.5.
    w.target = Time::timeAsDouble() + static_cast<double>(s.seconds);
    return WaitAwaiter{std::move(w), false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds s) {
    RoutineWait w = MakeWait(RoutineWait::Kind::RealSeconds);
    w.target = Time::realtimeAsDouble() + static_cast<double>(s.seconds);
    return WaitAwaiter{std::move(w), false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Until u) {
    // No condition at all counts as one that holds.
    const bool holds = !u.predicate || u.predicate();
    RoutineWait w = MakeWait(RoutineWait::Kind::Until);
    w.predicate = std::move(u.predicate);
    return WaitAwaiter{std::move(w), holds};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle r) {
    RoutineWait w = MakeWait(RoutineWait::Kind::Routine);
    w.routineId = r.id();
    return WaitAwaiter{std::move(w), !r.running()};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const AsyncOperationPtr& op) {
    RoutineWait w = MakeWait(RoutineWait::Kind::Operation);
    w.operation = op;
    return WaitAwaiter{std::move(w), op == nullptr || op->isDone()};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine&& r) {
    // Starting runs the inner routine up to its first wait; one that ends without waiting is no
    // longer running, so the outer one goes on without suspending.
    RoutineHandle h = owner != nullptr ? owner->StartRoutine(std::move(r)) : RoutineHandle{};
    return await_transform(h);
}

}  // namespace Platform
