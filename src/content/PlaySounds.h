#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>

namespace Cupidora::Content {

// The play's sound effects, synthesized once per process and shared by every load: a rising
// chime, a falling buzz and a short fanfare.
class PlaySounds {
public:
    PlaySounds() = delete;

    [[nodiscard]] static std::shared_ptr<Platform::AudioClip> MaterUp();
    [[nodiscard]] static std::shared_ptr<Platform::AudioClip> MaterDown();
    [[nodiscard]] static std::shared_ptr<Platform::AudioClip> Result();
};

}  // namespace Cupidora::Content
