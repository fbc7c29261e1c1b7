#pragma once

namespace BaseSystem {

// Carries the start-up hook that the engine runs once per process before the first scene.
class InitializeSystem {
public:
    InitializeSystem() = delete;

    // Makes the system manager, which makes every resident manager.
    static void RuntimeInitializeApplication();
};

}  // namespace BaseSystem
