#pragma once

namespace Cupidora::Content {

// The game scene: the stage, the camera with its two podiums, the roster, the play controller,
// the sound player and the HUD. `demo` runs it with five suitors and a heroine placed in it.
class GameScene {
public:
    GameScene() = delete;

    static void Build(bool demo);
};

}  // namespace Cupidora::Content
