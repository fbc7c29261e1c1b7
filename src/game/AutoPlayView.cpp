/*
 * Takes a snapshot of the running play: its stage, the main camera, the drop point, the heroine's
 * wishes, the living suitors and any open window. Read refills the public fields from the managers
 * and the active scene's roots, and FindSuitor and SharedHobbies then answer from that snapshot
 * alone. Component lookups are remembered between reads in one link per suitor slot and one per
 * root slot, and are repeated when a slot's object changes or a remembered component is gone.
 */
#include "game/AutoPlayView.h"

#include "game/CharacterManager.h"
#include "game/CommonDefines.h"
#include "game/Female.h"
#include "game/FinalWindow.h"
#include "game/GameManager.h"
#include "game/Male.h"
#include "game/ReadyWindow.h"
#include "game/StageTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace Cupidora {
namespace {

using Platform::SceneObject;
using Platform::Vector3;

AutoPlayView::Stage StageOf(GameManager::Sequence sequence) {
    switch (sequence) {
        case GameManager::Sequence::Start:
        case GameManager::Sequence::Load:
            return AutoPlayView::Stage::Loading;
        case GameManager::Sequence::Ready:
            return AutoPlayView::Stage::Ready;
        case GameManager::Sequence::Game:
            return AutoPlayView::Stage::Game;
        case GameManager::Sequence::Check:
            return AutoPlayView::Stage::Check;
        case GameManager::Sequence::Result:
        case GameManager::Sequence::Timeout:
            return AutoPlayView::Stage::Ended;
    }
    // Reached only by a value outside the cases above, and the same answer Read gives when there
    // is no GameManager.
    return AutoPlayView::Stage::None;
}

// Tells a handle that was set from one that never was. A null get() alone cannot, since it is null
// both for an empty handle and for an object that has gone.
template <class T>
bool Held(const Platform::Handle<T>& handle) {
    return !(handle == Platform::Handle<T>());
}

}  // namespace

// Returns the world position of the centre of the suitor's collider, and brings the slot's link up
// to date on the way.
Vector3 AutoPlayView::AimAt(SuitorLink& link, Male& male) {
    SceneObject& object = male.gameObject();
    Platform::Collider* collider = link.collider.get();
    // Searches again if the slot now belongs to another suitor, or if a collider was found earlier
    // and is gone. A null collider with shape None is a settled answer, so a suitor without a
    // collider is not searched on every read.
    if (!(link.male == Platform::Handle<Male>(&male)) ||
        (collider == nullptr && link.shape != SuitorLink::Shape::None)) {
        link = SuitorLink{&male, nullptr, SuitorLink::Shape::None};
        // The first kind found wins, in the order box, capsule, sphere. Collider and shape must be
        // set together, because the casts below trust the shape.
        if (auto* box = object.GetComponent<Platform::BoxCollider>()) {
            link.collider = box;
            link.shape = SuitorLink::Shape::Box;
        } else if (auto* capsule = object.GetComponent<Platform::CapsuleCollider>()) {
            link.collider = capsule;
            link.shape = SuitorLink::Shape::Capsule;
        } else if (auto* sphere = object.GetComponent<Platform::SphereCollider>()) {
            link.collider = sphere;
            link.shape = SuitorLink::Shape::Sphere;
        }
        collider = link.collider.get();
    }
    const Platform::Transform& t = object.transform();
    switch (link.shape) {
        case SuitorLink::Shape::Box:
            // The centre is in the object's local space, so the transform has to carry it into the
            // world.
            return t.TransformPoint(static_cast<Platform::BoxCollider*>(collider)->center());
        case SuitorLink::Shape::Capsule:
            return t.TransformPoint(static_cast<Platform::CapsuleCollider*>(collider)->center());
        case SuitorLink::Shape::Sphere:
            return t.TransformPoint(static_cast<Platform::SphereCollider*>(collider)->center());
        case SuitorLink::Shape::None:
            break;
    }
    return t.position();
}

// The index must lie within m_rootLinks, which Read enlarges before its loop.
AutoPlayView::RootLink& AutoPlayView::LinkRoot(size_t index, SceneObject& root) {
    RootLink& link = m_rootLinks[index];
    // A root that never had a window is not lost, only one whose remembered window has gone.
    // Ordinary roots are thus looked up once, for as long as they keep their slot.
    const bool lost = (Held(link.readyWindow) && link.readyWindow.get() == nullptr) ||
                      (Held(link.finalWindow) && link.finalWindow.get() == nullptr);
    if (!(link.root == Platform::Handle<SceneObject>(&root)) || lost) {
        link.root = &root;
        link.readyWindow = root.GetComponent<ReadyWindow>();
        link.finalWindow = root.GetComponent<FinalWindow>();
    }
    return link;
}

void AutoPlayView::Read(Platform::Engine& engine) {
    scene = engine.activeSceneSerial();
    // Everything is reset before the managers are asked, so a scene without them leaves no values
    // from an earlier read.
    stage = Stage::None;
    camera = Platform::Camera::main();
    readyWindow = nullptr;
    finalWindow = nullptr;
    finalWindowOpen = false;
    finalWindowClosing = false;
    hasDropPoint = false;
    heroineMaleId = -1;
    heroineHobbies.clear();
    // Resized rather than cleared, so that every suitor's hobby list keeps its storage.
    size_t count = 0;

    GameManager* game = GameManager::Instance();
    if (game != nullptr) {
        stage = StageOf(game->GetCurrentSequence());
        if (StageTable* right = game->stageTableMale()) {
            if (SceneObject* pointer = right->pointerObj()) {
                hasDropPoint = true;
                dropPoint = pointer->transform().position();
            }
        }
    }
    if (CharacterManager* roster = CharacterManager::Instance(); roster != nullptr && game != nullptr) {
        if (Female* heroine = roster->female()) {
            heroineMaleId = heroine->maleId();
            heroineHobbies.assign(heroine->hobbyList().begin(), heroine->hobbyList().end());
        }
        for (const auto& handle : roster->maleList()) {
            Male* male = handle.get();
            if (male == nullptr) continue;
            // Entries are overwritten in place and added only when the list is too short. With
            // five suitors last time and three now, the first three are refilled and the final
            // resize drops the other two.
            if (suitors.size() <= count) suitors.emplace_back();
            Suitor& s = suitors[count++];
            if (m_suitorLinks.size() < count) m_suitorLinks.resize(count);
            SceneObject& object = male->gameObject();
            s.object = &object;
            s.maleId = male->maleId();
            s.hobbies.assign(male->hobbyList().begin(), male->hobbyList().end());
            s.aim = AimAt(m_suitorLinks[count - 1], *male);
            // The layer is what marks a suitor as picked.
            s.picked = object.layer() == CommonDefines::OBJ_LAYER_SELECTCHARA;
        }
    }
    suitors.resize(count);

    // The windows are copied into the scene as roots.
    const Platform::Scene& active = engine.activeScene();
    // The links only grow, so a passing drop in the number of roots does not discard what was
    // remembered.
    if (m_rootLinks.size() < active.rootCount()) m_rootLinks.resize(active.rootCount());
    for (size_t i = 0; i < active.rootCount(); ++i) {
        SceneObject& object = *active.GetRoot(i);
        // Inactive roots do not count as open windows. If several active roots carry the same kind
        // of window, the last one is reported.
        if (!object.activeInHierarchy()) continue;
        const RootLink& link = LinkRoot(i, object);
        if (link.readyWindow.get() != nullptr) readyWindow = &object;
        if (const FinalWindow* window = link.finalWindow.get()) {
            finalWindow = &object;
            finalWindowOpen = window->isEndAnimation;
            // A destroy routine held by the window means that it is already on its way out.
            finalWindowClosing = window->m_routineDestroy.has_value();
        }
    }
}

// The pointer leads into the suitors list, so it must not be kept across the next Read. Null means
// that no suitor in the snapshot has the id.
const AutoPlayView::Suitor* AutoPlayView::FindSuitor(int32_t maleId) const {
    for (const Suitor& s : suitors) {
        if (s.maleId == maleId) return &s;
    }
    return nullptr;
}

// Counts the heroine's hobbies that the suitor has too: 1, 4, 7 against 4, 7, 9 gives 2. A hobby
// listed twice by the heroine would count twice.
int32_t AutoPlayView::SharedHobbies(const Suitor& suitor) const {
    int32_t shared = 0;
    for (int32_t hobby : heroineHobbies) {
        shared +=
            std::find(suitor.hobbies.begin(), suitor.hobbies.end(), hobby) != suitor.hobbies.end() ? 1 : 0;
    }
    return shared;
}

}  // namespace Cupidora
