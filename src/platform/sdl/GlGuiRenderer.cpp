/*
 * Draws the last GUI frame by handing ImGui's draw lists to its OpenGL backend. Render runs every
 * step: it starts the backend once there is something to draw, drops a font texture that is out of
 * date, swaps engine textures for GL names in the draw commands, then lets the backend draw. The
 * ImGui context is shared with Gui, so it is made current before the backend is called.
 */
#include "platform/sdl/GlGuiRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/ui/Gui.h"

#include <imgui.h>
#include "backends/imgui_impl_opengl3.h"

#include <cstdint>

namespace Platform {

GlGuiRenderer::~GlGuiRenderer() {
    if (!m_started) return;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(Gui::context()));
    ImGui_ImplOpenGL3_Shutdown();
}

bool GlGuiRenderer::Start() {
    // A failed start is remembered as well as a good one, so later frames neither try again nor
    // repeat the error.
    if (m_started || m_failed) return m_started;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(Gui::context()));
    if (!ImGui_ImplOpenGL3_Init(m_gles ? "#version 300 es" : "#version 330 core")) {
        Log::Error("The GUI's OpenGL renderer could not start; the GUI is not drawn");
        m_failed = true;
        return false;
    }
    m_started = true;
    m_atlasRevision = Gui::atlasRevision();
    return true;
}

void GlGuiRenderer::Render(GlTextureCache& textures) {
    m_drawCalls = 0;
    ImDrawData* data = Gui::drawData();
    if (data == nullptr || data->CmdListsCount == 0 || !Start()) return;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(Gui::context()));
    if (m_atlasRevision != Gui::atlasRevision()) {
        // The atlas grew: the backend's NewFrame makes the font texture again from it.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        m_atlasRevision = Gui::atlasRevision();
    }
    // A command that drew an engine texture names it by address; the GL backend wants a GL name.
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) {
            if (cmd.UserCallback == nullptr) ++m_drawCalls;
            // An id that is not an engine texture gives null here and stays as it is.
            if (const Texture* texture = Gui::AsTexture(cmd.TextureId)) {
                cmd.TextureId =
                    reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(textures.GetBorrowed(*texture)));
            }
        }
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace Platform
