/*
 * Turns touches and the left mouse button into down, drag, up and click calls on UI components.
 * Dispatch feeds each pointer into Down, Move, Up or Cancel, which share the table of held
 * presses. Down ray-casts once and stores the handler objects it finds; later moves go to the
 * stored drag object, whatever then lies under the pointer. Only a click needs a second ray-cast,
 * at the release. Handlers run in the middle of these steps and may change the scene or the table,
 * so targets are kept as handles and presses are copied or looked up again.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"

#include <array>

namespace Platform {

namespace {

// One pointer held down: where it is and which handlers its press reached.
struct Press {
    int32_t pointerId = 0;
    bool active = false;
    Vector2 position{};
    // Each target is looked up separately and may be a different object: a press on a button
    // inside a scroll view can click the button and drag the view.
    Handle<SceneObject> downTarget;
    Handle<SceneObject> clickTarget;
    Handle<SceneObject> dragTarget;
    Vector2 pressPosition{};
    // Starts at the press position, so the first drag event's delta covers the whole way from the
    // press.
    Vector2 lastDragPosition{};
    bool dragging = false;
};

// Ten fingers and the mouse; cleared at every boot.
std::array<Press, 11> s_presses{};

Press* Find(int32_t pointerId) {
    for (Press& p : s_presses) {
        if (p.active && p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

// The first object from the target upward that has a handler of that kind.
template <class Handler>
SceneObject* HandlerObject(Graphic* target) {
    if (target == nullptr) return nullptr;
    // The walk starts at the target's own object, so a press on a label inside a button finds the
    // button. Objects whose matching handlers are all disabled are passed over.
    for (Transform* t = &target->transform(); t != nullptr; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled())
                return &t->gameObject();
        }
    }
    return nullptr;
}

template <class Handler, class Call>
void Notify(SceneObject* object, Call call) {
    if (object == nullptr) return;
    // A handler may destroy or add components; call the ones that stand now.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : object->components()) {
        if (dynamic_cast<Handler*>(c.get()) != nullptr) handlers.emplace_back(c.get());
    }
    for (auto& h : handlers) {
        // Checked just before the call, because an earlier handler in this loop may have destroyed
        // or disabled this one.
        Component* c = h.get();
        if (c != nullptr && c->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    }
}

}  // namespace

void PointerEvents::Reset() { s_presses = {}; }

Graphic* PointerEvents::TopmostTarget(Vector2 screenPoint) {
    const std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    // Draw order runs from back to front, so the reverse walk meets the topmost canvas first. A
    // canvas without a raycaster is skipped and does not block those beneath it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const auto* raycaster = (*it)->gameObject().GetComponent<GraphicRaycaster>();
        if (raycaster == nullptr) continue;
        std::vector<Graphic*> hits = raycaster->Raycast(screenPoint);
        if (!hits.empty()) return hits.front();
    }
    return nullptr;
}

// Casts again at the pointer's latest stored position, so the answer can differ from what the
// press hit. A pointer that is not held gives false.
bool PointerEvents::IsPointerOverTarget(int32_t pointerId) {
    const Press* press = Find(pointerId);
    return press != nullptr && press->active && TopmostTarget(press->position) != nullptr;
}

void PointerEvents::Down(int32_t pointerId, Vector2 position) {
    Press* press = Find(pointerId);
    // A second press with the same id overwrites the first one's slot; otherwise the first free
    // slot is taken.
    if (press == nullptr) {
        for (Press& p : s_presses) {
            if (!p.active) {
                press = &p;
                break;
            }
        }
    }
    // With all slots in use the press is dropped, and its later moves and release find nothing and
    // do nothing.
    if (press == nullptr) return;
    Graphic* target = TopmostTarget(position);
    *press = Press{pointerId,
                   true,
                   position,
                   Handle<SceneObject>(HandlerObject<PointerDownHandler>(target)),
                   Handle<SceneObject>(HandlerObject<PointerClickHandler>(target)),
                   Handle<SceneObject>(HandlerObject<DragHandler>(target)),
                   position,
                   position,
                   false};
    // pointerPress carries the click target, which may be null or another object than the one told
    // of the press.
    PointerEventData data{pointerId, position, position, press->clickTarget.get()};
    Notify<PointerDownHandler>(press->downTarget.get(),
                               [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void PointerEvents::Move(int32_t pointerId, Vector2 position) {
    Press* press = Find(pointerId);
    if (press == nullptr) return;
    press->position = position;
    SceneObject* dragObject = press->dragTarget.get();
    if (dragObject == nullptr) return;
    if (!press->dragging) {
        const Vector2 moved{position.x - press->pressPosition.x, position.y - press->pressPosition.y};
        // Compares squares to avoid a root. A press at (100, 100) moved to (106, 108) gives 36 +
        // 64 = 100, which is not below 10 * 10, so the drag begins at exactly 10 pixels.
        if (moved.x * moved.x + moved.y * moved.y < kDragThreshold * kDragThreshold) return;
        press->dragging = true;
        // The drag starts where the pointer was pressed, so the content follows it from there.
        PointerEventData begin{
            pointerId, press->pressPosition, press->pressPosition, press->clickTarget.get(), Vector2{}, true};
        Notify<BeginDragHandler>(dragObject, [&](BeginDragHandler& h) { h.OnBeginDrag(begin); });
        press = Find(pointerId);  // a handler may have ended the press
        if (press == nullptr) return;
    }
    // Move also runs for pointers that rest, so an unchanged position sends no drag event.
    if (position.x == press->lastDragPosition.x && position.y == press->lastDragPosition.y) return;
    PointerEventData data{
        pointerId,
        position,
        press->pressPosition,
        press->clickTarget.get(),
        Vector2{position.x - press->lastDragPosition.x, position.y - press->lastDragPosition.y},
        true};
    // Stored before the handlers run, since one of them may end the press and clear the slot.
    press->lastDragPosition = position;
    Notify<DragHandler>(press->dragTarget.get(), [&](DragHandler& h) { h.OnDrag(data); });
}

void PointerEvents::Cancel(int32_t pointerId, Vector2 position) {
    Press* press = Find(pointerId);
    if (press == nullptr) return;
    // The copy outlives the slot, which is freed before any handler runs, so a handler already
    // sees the pointer as released.
    const Press held = *press;
    *press = Press{};
    // No click and no release, but a drag in progress still ends, so its view is not left dragging.
    if (!held.dragging) return;
    PointerEventData data{pointerId, position, held.pressPosition, held.clickTarget.get(), Vector2{}, true};
    Notify<EndDragHandler>(held.dragTarget.get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
}

void PointerEvents::Up(int32_t pointerId, Vector2 position) {
    // Takes in the final position first: a release far from the press can still begin a drag here,
    // which then rules out the click. The press is looked up afterwards because a drag handler may
    // have ended it.
    Move(pointerId, position);
    Press* press = Find(pointerId);
    if (press == nullptr) return;
    const Press held = *press;
    *press = Press{};
    PointerEventData data{pointerId, position,     held.pressPosition, held.clickTarget.get(),
                          Vector2{}, held.dragging};
    Notify<PointerUpHandler>(held.downTarget.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    if (held.dragging) {
        Notify<EndDragHandler>(held.dragTarget.get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
        return;  // a drag is no click
    }
    SceneObject* pressed = held.clickTarget.get();
    if (pressed == nullptr) return;
    // Compares handler objects, not graphics: pressing a button's label and releasing over its
    // icon still clicks, while releasing over another button does not.
    if (HandlerObject<PointerClickHandler>(TopmostTarget(position)) != pressed) return;
    Notify<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
}

void PointerEvents::Dispatch() {
    for (int32_t i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // A finger that also drives the mouse reaches the UI as the mouse below, not twice.
        if (touch.fingerId == Input::mouseFinger()) continue;
        switch (touch.phase) {
            case TouchPhase::Began:
                Down(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
                Up(touch.fingerId, touch.position);
                break;
            case TouchPhase::Canceled:
                Cancel(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(touch.fingerId, touch.position);
                break;
        }
    }
    const Vector2 mouse{Input::mousePosition().x, Input::mousePosition().y};
    // Down before up: a press and release within one frame is still a click.
    if (Input::GetMouseButtonDown(0)) Down(kMousePointer, mouse);
    // Runs every frame, and does nothing while the button is up because no press is found.
    Move(kMousePointer, mouse);
    if (Input::GetMouseButtonUp(0)) Up(kMousePointer, mouse);
}

}  // namespace Platform
