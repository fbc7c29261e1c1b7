#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace Platform {

namespace {

void CollectGraphics(const SceneObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->enabled()) out.push_back(g);
    }
    const Transform& t = object.transform();
    for (int32_t i = 0; i < t.childCount(); ++i) CollectGraphics(t.GetChild(i)->gameObject(), out);
}

}  // namespace

void Canvas::Awake() {
    if (Engine* engine = Engine::Current()) engine->Register(ComponentKind::Canvas, this);
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

float Canvas::scaleFactor() const {
    const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
    if (const auto* scaler = root.gameObject().GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->enabled()) {
        return scaler->ComputeScaleFactor();
    }
    return 1.0f;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    CollectGraphics(gameObject(), graphics);
    return graphics;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    Engine* engine = Engine::Current();
    if (engine == nullptr) return roots;
    for (Component* c : engine->Registered(ComponentKind::Canvas)) {
        auto* canvas = static_cast<Canvas*>(c);
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

}  // namespace Platform
