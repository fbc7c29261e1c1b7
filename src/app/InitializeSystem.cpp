/*
 * Forwards the start-up hook to SystemManager::Create, which returns any existing manager.
 */
#include "app/InitializeSystem.h"

#include "app/SystemManager.h"

namespace BaseSystem {

void InitializeSystem::RuntimeInitializeApplication() { (void)SystemManager::Create(); }

}  // namespace BaseSystem
