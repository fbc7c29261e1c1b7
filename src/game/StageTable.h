#pragma once

#include "game/Female.h"
#include "game/Male.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Cupidora {

// A podium: who stands on it, and the pointer a dragged suitor is dropped onto.
class StageTable final : public Platform::Component {
public:
    Platform::Handle<Platform::SceneObject> m_pointerObj;
    Platform::Handle<Female> m_female;
    Platform::Handle<Male> m_male;

    [[nodiscard]] Platform::SceneObject* pointerObj() const { return m_pointerObj.get(); }
    [[nodiscard]] Female* female() const { return m_female.get(); }
    void female(Female* value) { m_female = value; }
    [[nodiscard]] Male* male() const { return m_male.get(); }
    void male(Male* value) { m_male = value; }
};

}  // namespace Cupidora
