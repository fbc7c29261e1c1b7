#pragma once

#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Component;

// Owns every running frame routine of one engine and resumes those whose wait is over, once per
// frame at the routine step of the frame order.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);
    void Clear();

    [[nodiscard]] bool IsRunning(uint64_t id) const;
    [[nodiscard]] size_t RunningCount() const;
    // Routines started since the engine began: a frame that starts one begins new work.
    [[nodiscard]] uint64_t startedCount() const { return m_started; }

    void ResumeReady();

private:
    uint64_t m_started = 0;
    struct Entry {
        // From the block pool, as the frames are: starting a routine then allocates nothing.
        static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* entry, std::size_t bytes) noexcept { BlockPool::Free(entry, bytes); }

        uint64_t id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        bool running = false;  // inside resume() right now; it cannot be destroyed until it suspends
        bool ended = false;
        uint64_t resumedInWalk = 0;  // the walk in which a returning routine resumed it early
    };

    [[nodiscard]] bool IsReady(const Entry& e) const;
    [[nodiscard]] Entry* Find(uint64_t id) const;
    void Resume(Entry& e);
    void End(Entry& e);
    // Resumes at once every routine that awaits the one that has just returned.
    void ResumeWaitersOf(uint64_t id);
    void Reap();

    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_walkDepth = 0;
    uint64_t m_walk = 0;  // counts the frames' walks; 0 before the first
};

}  // namespace Platform
