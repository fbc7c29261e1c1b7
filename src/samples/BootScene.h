#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Gui.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Boot {

// One button of the boot menu: its caption and the scene it loads.
struct SceneMenu {
    std::string titleName;
    std::string sceneName;

    SceneMenu() = default;
    SceneMenu(std::string title, std::string scene)
        : titleName(std::move(title)), sceneName(std::move(scene)) {}
};

// A debug menu: a column of large buttons filling the middle 14/16 of the screen, one per scene.
// The first press loads its scene; presses after it are ignored until the scene changes.
class BootScene final : public Platform::Component {
public:
    std::vector<SceneMenu> m_menuTable;
    bool m_changedScene = false;
    std::optional<Platform::GuiStyle> m_guiStyle;

    // A size meant for a screen 1024 pixels high, scaled to this screen's height.
    [[nodiscard]] static int32_t Resize(int32_t baseSize);

    void OnGUI() override;
};

}  // namespace Boot
