#pragma once

#include "platform/AppDefinition.h"

namespace Cupidora::Content {

void RegisterScenes(Platform::AppDefinition& app);

}  // namespace Cupidora::Content
