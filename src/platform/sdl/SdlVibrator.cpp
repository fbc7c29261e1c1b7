/*
 * Keeps a list of open game controllers in step with SDL's device events and passes each vibration
 * on to those that can rumble. HandleEvent takes nothing in until Start has succeeded, so before
 * that the list is empty and Vibrate has no effect.
 */
#include "platform/sdl/SdlVibrator.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace Platform {

void SdlVibrator::Start() {
    if (m_started) return;
    m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlVibrator::~SdlVibrator() {
    // Controllers are closed while their subsystem is still up; it is then quit only if Start
    // brought it up, since SDL counts the two against each other.
    for (void* c : m_controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    m_controllers.clear();
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlVibrator::HasVibrator() const {
    return std::any_of(m_controllers.begin(), m_controllers.end(), [](void* c) {
        return SDL_GameControllerHasRumble(static_cast<SDL_GameController*>(c)) == SDL_TRUE;
    });
}

void SdlVibrator::Vibrate(int64_t milliseconds) {
    // A bare cast would wrap, turning -1 into the longest possible rumble; clamping makes it 0.
    const auto ms =
        static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, std::numeric_limits<Uint32>::max()));
    for (void* c : m_controllers) {
        auto* controller = static_cast<SDL_GameController*>(c);
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE)
            SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, ms);
    }
}

void SdlVibrator::HandleEvent(const SDL_Event& event) {
    if (!m_started) return;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller != nullptr &&
            std::find(m_controllers.begin(), m_controllers.end(), controller) == m_controllers.end())
            m_controllers.push_back(controller);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // A removed event carries an instance id, where an added one carries a device index, hence
        // the different lookup.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which);
        const auto it = std::find(m_controllers.begin(), m_controllers.end(), controller);
        if (it == m_controllers.end()) return;
        SDL_GameControllerClose(controller);
        m_controllers.erase(it);
    }
}

}  // namespace Platform
