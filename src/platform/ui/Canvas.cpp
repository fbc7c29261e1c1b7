/*
 * Works out which canvases draw, in what order, and which graphics each one holds, walking the
 * scene tree and the engine's registered list afresh on each call. Root canvases are sorted by
 * sortingOrder, while the graphics below one come from a depth-first walk. A canvas is registered
 * in Awake, and only if an engine is current then.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StableInsertionSort.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace Platform {

namespace {

// Below the canvas (active in the hierarchy, checked once) each child's own flag decides.
void CollectGraphics(const SceneObject& object, std::vector<Graphic*>& out) {
    // The list already holds the graphics of objects visited earlier, so the filter starts here
    // and tests only what this object adds.
    const size_t first = out.size();
    object.CollectComponents<Graphic>(out);
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                             [](const Graphic* g) { return !g->enabled(); }),
              out.end());
    const Transform& t = object.transform();
    // Children follow their parent in index order, so later siblings land on top. An inactive
    // child cuts off its whole subtree; a nested canvas is walked like any other object, without
    // regard to its sortingOrder.
    for (int32_t i = 0; i < t.childCount(); ++i) {
        const SceneObject& child = t.GetChild(i)->gameObject();
        if (child.activeSelf()) CollectGraphics(child, out);
    }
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
    // Each canvas met on the way up replaces the last, so the topmost wins; a canvas with none
    // above returns itself.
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
    CollectGraphicsInDrawOrder(graphics);
    return graphics;
}

void Canvas::CollectGraphicsInDrawOrder(std::vector<Graphic*>& graphics) const {
    // Cleared before the active test, so an inactive canvas gives an empty list rather than the
    // caller's previous one.
    graphics.clear();
    if (gameObject().activeInHierarchy()) CollectGraphics(gameObject(), graphics);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    std::vector<Component*> scratch;
    CollectRootCanvasesInDrawOrder(roots, scratch);
    return roots;
}

void Canvas::CollectRootCanvasesInDrawOrder(std::vector<Canvas*>& roots, std::vector<Component*>& scratch) {
    roots.clear();
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    engine->CollectRegistered(ComponentKind::Canvas, scratch);
    for (Component* c : scratch) {
        auto* canvas = static_cast<Canvas*>(c);
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    }
    // Stability matters for ties: canvases A, B, C with orders 1, 0, 1 come out as B, A, C.
    StableInsertionSort(roots.begin(), roots.end(),
                        [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

}  // namespace Platform
