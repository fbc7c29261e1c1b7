#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <cstdlib>

namespace Platform {
namespace {

Engine& RunningEngine() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        // Creating objects with no engine is a programming error, not bad input.
        Log::Error("A scene object was created with no engine running");
        std::abort();
    }
    return *engine;
}

SceneObject* FindByPathIn(const std::vector<SceneObject*>& roots, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

template <class Visit>
bool VisitActive(SceneObject& object, const Visit& visit) {
    if (!object.activeSelf()) return false;
    if (visit(object)) return true;
    Transform& t = object.transform();
    for (int32_t i = 0; i < t.childCount(); ++i) {
        if (VisitActive(t.GetChild(i)->gameObject(), visit)) return true;
    }
    return false;
}

}  // namespace

SceneObject::SceneObject(std::string name) : Object(std::move(name)), m_transform(*this) {}

SceneObject::~SceneObject() {
    // Children go first, then this object's components, so no component outlives its object.
    m_transform.m_children.clear();
    m_components.clear();
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    return RunningEngine().CreateObject(std::move(name), parent);
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    Engine* engine = Engine::Current();
    if (engine == nullptr || nameOrPath.empty()) return nullptr;
    const std::vector<SceneObject*> roots = engine->AllRoots();
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* found = FindByPathIn(roots, nameOrPath);
        return found != nullptr && found->activeInHierarchy() ? found : nullptr;
    }
    SceneObject* found = nullptr;
    for (SceneObject* root : roots) {
        if (VisitActive(*root, [&](SceneObject& o) {
                if (o.name() != nameOrPath || o.m_destroyRequested) return false;
                found = &o;
                return true;
            })) {
            break;
        }
    }
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    Engine* engine = Engine::Current();
    if (engine == nullptr) return found;
    for (SceneObject* root : engine->AllRoots()) {
        VisitActive(*root, [&](SceneObject& o) {
            if (o.m_tag == tag && !o.m_destroyRequested) found.push_back(&o);
            return false;
        });
    }
    return found;
}

void SceneObject::Destroy(Object* target) {
    if (target == nullptr) return;
    if (Engine* engine = Engine::Current()) engine->RequestDestroy(target);
}

void SceneObject::DontDestroyOnLoad(SceneObject& object) { RunningEngine().Pin(object); }

void SceneObject::layer(int32_t value) {
    if (value < 0 || value >= kLayerCount) {
        Log::Error("Layer " + std::to_string(value) + " is outside 0 to 31; '" + name() + "' keeps layer " +
                   std::to_string(m_layer));
        return;
    }
    m_layer = value;
}

bool SceneObject::activeInHierarchy() const {
    if (m_activeRevision == s_hierarchyRevision) return m_activeInHierarchy;
    // Each ancestor keeps its own answer, so after a change the objects of a tree work theirs out
    // from their parent's instead of each walking to the root.
    const Transform* parent = m_transform.parent();
    m_activeInHierarchy = m_activeSelf && (parent == nullptr || parent->gameObject().activeInHierarchy());
    m_activeRevision = s_hierarchyRevision;
    return m_activeInHierarchy;
}

void SceneObject::SetActive(bool value) {
    if (m_activeSelf == value) return;
    const bool wasActive = activeInHierarchy();
    m_activeSelf = value;
    NoteHierarchyChange();
    Engine::NoteAppearanceChange();
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    if (!wasActive && activeInHierarchy()) {
        engine->AwakeSubtree(*this);
    } else if (wasActive && !activeInHierarchy() && engine->routines().RunningCount() > 0) {
        // Routines of an object that goes inactive end, as they would if it were destroyed. (With
        // none running anywhere the walk is skipped: a template build hides most of its pieces.)
        StopRoutinesInSubtree();
    }
}

void SceneObject::StopRoutinesInSubtree() {
    // Stopping a routine touches neither the components nor the children, so no snapshot is needed.
    for (const auto& c : m_components) c->StopAllRoutines();
    for (const auto& child : m_transform.children()) child->StopRoutinesInSubtree();
}

Scene* SceneObject::scene() const {
    const Transform* t = &m_transform;
    while (t->parent() != nullptr) t = t->parent();
    return t->gameObject().m_scene;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->m_owner = this;
    Component& ref = *component;
    m_components.push_back(std::move(component));
    RunningEngine().OnComponentAttached(ref);
}

}  // namespace Platform
