#pragma once

#include "platform/core/BlockPool.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>

namespace Platform {

class SceneObject;
class Transform;

// Base of every behaviour attached to a scene object. The engine calls the lifecycle steps in the
// frame order; a component overrides only the ones it needs, and only components that override a
// per-frame step are put on that step's list.
class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] SceneObject& gameObject() const { return *m_owner; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void enabled(bool value) { m_enabled = value; }
    // Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() { m_steps &= ~kUpdateStep; }
    virtual void LateUpdate() { m_steps &= ~kLateUpdateStep; }
    virtual void OnGUI() { m_steps &= ~kGuiStep; }
    virtual void OnPostRender() { m_steps &= ~kPostRenderStep; }
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

    // Per-frame steps this component may still override; the base versions clear their bit the
    // first time they run, which takes the component off that step's list.
    static constexpr uint32_t kUpdateStep = 1u << 0;
    static constexpr uint32_t kLateUpdateStep = 1u << 1;
    static constexpr uint32_t kGuiStep = 1u << 2;
    static constexpr uint32_t kPostRenderStep = 1u << 3;
    [[nodiscard]] bool HasStep(uint32_t step) const { return (m_steps & step) != 0; }

    // Components come from the block pool, so one added where another of its size was destroyed
    // (a navigation agent replaced, a balloon made anew) takes its storage back. The size a
    // delete passes is the whole object's, the destructor being virtual.
    static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* component, std::size_t bytes) noexcept { BlockPool::Free(component, bytes); }

protected:
    Component();

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_destroyRequested = false;
    uint32_t m_steps = kUpdateStep | kLateUpdateStep | kGuiStep | kPostRenderStep;
};

}  // namespace Platform
