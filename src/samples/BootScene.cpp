/*
 * Draws the menu in immediate mode: one Button call both draws an entry and reports its press, on
 * each GUI call. The style is taken from the skin once and kept, and m_changedScene lets only the
 * first press start a load.
 */
#include "samples/BootScene.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/math/Rect.h"

namespace Boot {

// The cast drops the fraction: Resize(32) is 32 at a height of 1024 and 33 at 1080, where the
// product is 33.75.
int32_t BootScene::Resize(int32_t baseSize) {
    return static_cast<int32_t>(static_cast<float>(Platform::Screen::height()) * (1.0f / 1024.0f) *
                                static_cast<float>(baseSize));
}

void BootScene::OnGUI() {
    if (!m_guiStyle) {
        m_guiStyle = Platform::Gui::skin().button;
        m_guiStyle->fontSize = Resize(32);
    }
    // Leaving here also keeps the row height below from being divided by zero.
    if (m_menuTable.empty()) return;
    const int32_t width = Platform::Screen::width();
    const int32_t height = Platform::Screen::height();
    // Integer steps on purpose: the layout lands on whole pixels as the menu has always had it.
    Platform::Rect rect(static_cast<float>(width / 16), static_cast<float>(height / 16),
                        static_cast<float>(width * 14 / 16),
                        static_cast<float>(height * 14 / 16) / static_cast<float>(m_menuTable.size()));
    for (const SceneMenu& menu : m_menuTable) {
        // Button comes first in the condition so that the whole menu is still drawn after a press.
        if (Platform::Gui::Button(rect, menu.titleName, *m_guiStyle) && !m_changedScene) {
            m_changedScene = true;
            (void)Platform::SceneManager::LoadSceneAsync(menu.sceneName);
        }
        rect.y += rect.height;
    }
}

}  // namespace Boot
