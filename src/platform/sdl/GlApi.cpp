#include "platform/sdl/GlApi.h"

namespace Platform::GlApi {

#ifdef __EMSCRIPTEN__
// A WebGL 2 context is OpenGL ES 3.0 by definition.
int ContextVersion() { return 30; }
bool IsEs() { return true; }
#else
int ContextVersion() { return epoxy_gl_version(); }
bool IsEs() { return !epoxy_is_desktop_gl(); }
#endif

}  // namespace Platform::GlApi
