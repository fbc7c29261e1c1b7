/*
 * Links a component to its scene object, which answers for the transform and active state, and to
 * the current engine, whose scheduler keeps routines under the component that started them.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace Platform {

Component::Component() : Object("") {}

Component::~Component() = default;

// m_owner starts out null and is dereferenced unchecked, so a component's constructor can't call
// this.
Transform& Component::transform() const { return m_owner->transform(); }

bool Component::isActiveAndEnabled() const { return m_enabled && m_owner->activeInHierarchy(); }

// Both refusals log an error and return a default handle without handing the routine to the
// scheduler.
RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("StartRoutine called with no engine running");
        return {};
    }
    if (!m_owner->activeInHierarchy()) {
        Log::Error("Routine cannot be started because the object '" + m_owner->name() + "' is inactive");
        return {};
    }
    return engine->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* engine = Engine::Current()) engine->routines().Stop(handle.id());
}

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::Current()) engine->routines().StopAll(this);
}

}  // namespace Platform
