// The floor a start-up is measured against: a bare SDL2 + OpenGL program that opens the same
// off-screen context as the game's window backend (double buffer, 24-bit depth, 8-bit stencil,
// 3.3 core), clears one frame, swaps it, flushes, says "drawn" on its standard output and exits.
#include "BareContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

int main(int /*argc*/, char** /*argv*/) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_Window* window = OpenBareContext(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    if (window == nullptr) return 1;
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, 720, 1280);
    glClearColor(1.0f, 0.95f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFlush();
    std::fputs("drawn\n", stdout);
    std::fflush(stdout);
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
