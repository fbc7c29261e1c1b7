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

    // False (logged) when ImGui's OpenGL backend cannot start; the GUI then goes undrawn.
    bool Initialize(bool gles);
    // Draws the last GUI frame, if it drew anything, over whatever is in the framebuffer.
    // Textures that GUI items drew come from `textures`.
    void Render(GlTextureCache& textures);
    // Draw calls of the last Render.
    [[nodiscard]] int drawCalls() const { return m_drawCalls; }

private:
    bool m_started = false;
    int m_drawCalls = 0;
    uint64_t m_atlasRevision = 0;  // of the atlas the font texture was made from
};

}  // namespace Platform
