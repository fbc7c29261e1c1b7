/*
 * Fills a text label once with the text of its id, in a routine that checks the table frame by
 * frame until it is ready.
 */
#include "services/SetLocalize.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "services/LocalizeTextManager.h"

namespace BaseSystem {
namespace {

// A manager not yet created counts as not ready, so the order of creation does not matter.
bool TableReady() {
    const LocalizeTextManager* manager = LocalizeTextManager::Instance();
    return manager != nullptr && manager->IsReady();
}

}  // namespace

void SetLocalize::Start() { StartRoutine(CoSetText()); }

Platform::Routine SetLocalize::CoSetText() {
    // Without a text resource the table never becomes ready and the label keeps its own text.
    while (!TableReady()) co_await Platform::NextFrame{};
    auto* label = gameObject().GetComponent<Platform::TextLabel>();
    if (label == nullptr) {
        Platform::Log::Error("SetLocalize: the object '" + gameObject().name() + "' has no text label for '" +
                             m_textId + "'");
        co_return;
    }
    // The manager exists here: TableReady has just seen it, with no wait since.
    const std::optional<std::string> text = LocalizeTextManager::Instance()->Get(m_textId);
    // A missing key and an empty text both show ERROR_TEXT.
    label->text(text && !text->empty() ? *text : std::string(ERROR_TEXT));
}

}  // namespace BaseSystem
