#pragma once

// The OpenGL API the renderer calls: libepoxy's loader on a desktop (OpenGL 3.3 core or ES 3.0),
// the browser's WebGL 2 as OpenGL ES 3.0 on the web. The one place that picks the GL header.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Platform::GlApi {

// The current context's version as major * 10 + minor (33 for 3.3), and whether it is OpenGL ES.
int ContextVersion();
bool IsEs();

}  // namespace Platform::GlApi
