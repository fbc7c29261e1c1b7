/*
 * Fills one touch sample: Setup stamps it with the game time and derives the top-left and app
 * positions from the engine's bottom-left one, and Initialize returns it to the empty state.
 */
#include "input/TouchInfo.h"

#include "app/RenderManager.h"
#include "app/SystemManager.h"
#include "platform/core/Time.h"

namespace BaseSystem {

void TouchInfo::Initialize() {
    m_id = -1;
    m_state = TouchState::Illegal;
    m_time = 0.0f;
    m_position = m_appPosition = m_nativePosition = Platform::Vector2{};
}

void TouchInfo::Copy(const TouchInfo& src) { *this = src; }

void TouchInfo::Setup(int32_t id, TouchState state, Platform::Vector2 pos) {
    m_id = id;
    m_state = state;
    m_time = Platform::Time::time();
    m_nativePosition = pos;
    // Flips y: on a screen 1000 pixels high, 200 becomes 800. The app position below is computed
    // from this result.
    m_position = {pos.x, SystemManager::ScreenSize().y - pos.y};
    const Platform::Vector3 app = RenderManager::ScreenToAppPosition({m_position.x, m_position.y, 0.0f});
    m_appPosition = {app.x, app.y};
}

}  // namespace BaseSystem
