// The floor a page's start-up is measured against: a bare SDL2 + WebGL 2 program that opens the
// same context as the game's web backend (double buffer, 24-bit depth, 8-bit stencil, OpenGL ES 3.0
// on the page's canvas), clears one frame in the browser's first animation frame, as the game
// draws its first, and marks the time on the page the way the game does.
#include "../bare/BareContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>


namespace {

void DrawOneFrame() {
    glViewport(0, 0, 720, 1280);
    glClearColor(1.0f, 0.95f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    emscripten_cancel_main_loop();
    EM_ASM({ document.body.dataset.firstFrame = String(performance.now()); });
}

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
    if (OpenBareContext(SDL_GL_CONTEXT_PROFILE_ES, 3, 0) == nullptr) return 1;
    // The page presents what the animation frame drew when it hands control back to the browser.
    emscripten_set_main_loop(DrawOneFrame, 0, 1);
    return 0;
}
