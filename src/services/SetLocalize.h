#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <string>

namespace BaseSystem {

// Writes the localized text of `m_textId` into the text label on its object, once the text
// table is ready; "* error *" when the table has no text for the key. The label is written once.
class SetLocalize final : public Platform::Component {
public:
    static constexpr const char* ERROR_TEXT = "* error *";

    // The text key; set on the component in the scene.
    std::string m_textId;

    void Start() override;

private:
    Platform::Routine CoSetText();
};

}  // namespace BaseSystem
