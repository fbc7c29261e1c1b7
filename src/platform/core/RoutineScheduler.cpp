#include "platform/core/RoutineScheduler.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace Platform {
namespace {

// Ids are unique for the whole process, so a handle kept across engines never matches anew.
uint64_t g_nextRoutineId = 1;

// Summed frame times carry rounding; a wait of exactly n frames must not slip to n + 1.
constexpr double kTimeSlack = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return RoutineHandle{};
    ++m_started;
    auto entry = std::make_unique<Entry>();
    entry->id = g_nextRoutineId++;
    entry->handle = h;
    entry->owner = owner;
    h.promise().owner = owner;
    h.promise().id = entry->id;
    Entry& e = *entry;
    m_entries.push_back(std::move(entry));
    Resume(e);
    return RoutineHandle{e.id};
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    for (const auto& e : m_entries) {
        if (e->id == id) return e.get();
    }
    return nullptr;
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const Entry* e = Find(id);
    return e != nullptr && !e->ended;
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->ended; }));
}

void RoutineScheduler::End(Entry& e) {
    e.ended = true;
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = nullptr;
    }
}

void RoutineScheduler::Stop(uint64_t id) {
    if (Entry* e = Find(id)) End(*e);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : m_entries) {
        if (e->owner == owner && !e->ended) End(*e);
    }
}

void RoutineScheduler::Clear() {
    for (auto& e : m_entries) {
        if (e->handle) e->handle.destroy();
        e->handle = nullptr;
        e->ended = true;
    }
    m_entries.clear();
}

void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    const bool returned = e.handle.done();
    if (returned || e.ended) End(e);
    if (returned) ResumeWaitersOf(e.id);
}

void RoutineScheduler::ResumeWaitersOf(uint64_t id) {
    // A routine that awaits another goes on in the frame that one returns, as if it had called it
    // inline; otherwise every nested step of a sequence would add a frame. By index: a waiter may
    // start routines, which adds entries.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& w = *m_entries[i];
        if (w.ended || w.running || !w.handle) continue;
        const RoutineWait& wait = w.handle.promise().wait;
        if (wait.kind != RoutineWait::Kind::Routine || wait.routineId != id) continue;
        // Resumed now, it is not resumed again by the walk of this frame.
        w.resumedInWalk = m_walk;
        Resume(w);
    }
}

bool RoutineScheduler::IsReady(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    const int32_t frame = Time::frameCount();
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return frame > w.sinceFrame;
        case RoutineWait::Kind::GameSeconds:
            return frame > w.sinceFrame && Time::timeAsDouble() + kTimeSlack >= w.target;
        case RoutineWait::Kind::RealSeconds:
            return frame > w.sinceFrame && Time::realtimeAsDouble() + kTimeSlack >= w.target;
        case RoutineWait::Kind::Until:
            return !w.predicate || w.predicate();
        case RoutineWait::Kind::Routine:
            return !IsRunning(w.routineId);
        case RoutineWait::Kind::Operation:
            return w.operation == nullptr || w.operation->isDone();
    }
    return true;
}

void RoutineScheduler::ResumeReady() {
    if (m_walkDepth == 0) ++m_walk;
    ++m_walkDepth;
    // Routines started during this walk are already past their first step; they wait for
    // their turn next frame.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (e.ended || e.running || e.resumedInWalk == m_walk) continue;
        if (IsReady(e)) Resume(e);
    }
    --m_walkDepth;
    if (m_walkDepth == 0) Reap();
}

void RoutineScheduler::Reap() {
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return e->ended && !e->running; });
}

}  // namespace Platform
