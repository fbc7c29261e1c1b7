#pragma once

#include <cstdint>

namespace Platform {

class GlTextureCache;

// Draws the engine's immediate-mode GUI (Dear ImGui's draw lists) with imgui_impl_opengl3. The
// ImGui context belongs to Gui; this only owns the GL side (program, font texture) and must go
// before Gui::Shutdown destroys the context. Needs a current GL context for its whole life.
class GlGuiRenderer {
public:
    GlGuiRenderer() = default;
    GlGuiRenderer(const GlGuiRenderer&) = delete;
    GlGuiRenderer& operator=(const GlGuiRenderer&) = delete;
    ~GlGuiRenderer();

    // Chooses the shader dialect. ImGui's OpenGL backend (its program and font texture, and with
    // them the GUI's font atlas) starts only when a frame first draws GUI, so a game that shows
    // no GUI at start does not pay for it there; if it cannot start, one error is logged and the
    // GUI goes undrawn.
    void Initialize(bool gles) { m_gles = gles; }
    // Draws the last GUI frame, if it drew anything, over whatever is in the framebuffer.
    // Textures that GUI items drew come from `textures`.
    void Render(GlTextureCache& textures);
    // Draw calls of the last Render.
    [[nodiscard]] int drawCalls() const { return m_drawCalls; }

private:
    bool Start();

    bool m_gles = false;
    bool m_started = false;
    bool m_failed = false;
    int m_drawCalls = 0;
    uint64_t m_atlasRevision = 0;  // of the atlas the font texture was made from
};

}  // namespace Platform
