/*
 * Adds the program's scenes, boot menu included, to the app.
 */
#pragma once

#include "platform/core/AppDefinition.h"

namespace Cupidora::Content {

void RegisterScenes(Platform::AppDefinition& app);

}  // namespace Cupidora::Content
