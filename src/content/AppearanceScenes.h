#pragma once

#include "platform/core/AppDefinition.h"

namespace Cupidora::Content {

// The development scenes of the actors' looks and motions: the catalogue, the outfit cycler, the
// waypoint behaviour test and the character sample, each with a roster holding the texture sets.
class AppearanceScenes {
public:
    AppearanceScenes() = delete;

    static void Register(Platform::AppDefinition& app);

    // The catalogue's template: the actor standing still, so that 1739 of them stay cheap.
    static constexpr const char* kCatalogueTemplate = "CatalogueActor";
};

}  // namespace Cupidora::Content
