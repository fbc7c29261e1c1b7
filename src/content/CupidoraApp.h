#pragma once

#include "platform/core/AppDefinition.h"

namespace Cupidora::Content {

// The whole application as the engine sees it: start-up hook, scenes and object templates.
[[nodiscard]] Platform::AppDefinition MakeApp();

}  // namespace Cupidora::Content
