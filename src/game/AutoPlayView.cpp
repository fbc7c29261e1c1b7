#include "game/AutoPlayView.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace Cupidora {

void AutoPlayView::Read(Platform::Engine& engine) {
    scene = engine.activeSceneSerial();
    stage = Stage::None;
    camera = Platform::Camera::main();
    readyWindow = nullptr;
    finalWindow = nullptr;
    finalWindowOpen = false;
    finalWindowClosing = false;
    hasDropPoint = false;
    suitors.clear();
    heroineMaleId = -1;
    heroineHobbies.clear();
}

const AutoPlayView::Suitor* AutoPlayView::FindSuitor(int32_t maleId) const {
    for (const Suitor& s : suitors) {
        if (s.maleId == maleId) return &s;
    }
    return nullptr;
}

int32_t AutoPlayView::SharedHobbies(const Suitor& suitor) const {
    int32_t shared = 0;
    for (int32_t hobby : heroineHobbies) {
        shared +=
            std::find(suitor.hobbies.begin(), suitor.hobbies.end(), hobby) != suitor.hobbies.end() ? 1 : 0;
    }
    return shared;
}

}  // namespace Cupidora
