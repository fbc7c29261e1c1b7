#include "content/CupidoraApp.h"

#include "content/Scenes.h"

namespace Cupidora::Content {

Platform::AppDefinition MakeApp() {
    Platform::AppDefinition app;
    app.firstScene = "Empty";
    RegisterScenes(app);
    return app;
}

}  // namespace Cupidora::Content
