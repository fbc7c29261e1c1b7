#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/TextAnchor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ImDrawData;

namespace Platform {

class Texture;

// How a GUI item draws its text.
struct GuiStyle {
    // Pixels; 0 means Gui::kDefaultFontSize.
    int32_t fontSize = 0;
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wordWrap = false;
};

// The styles each kind of item uses when the call names none.
struct GuiSkin {
    GuiStyle button{0, Color::white(), TextAnchor::MiddleCenter, false};
    GuiStyle label{0, Color::white(), TextAnchor::UpperLeft, true};
    GuiStyle box{0, Color::white(), TextAnchor::UpperCenter, false};
};

// One item drawn in a GUI frame, as tests and tools read it back.
struct GuiItem {
    enum class Kind : int32_t { Button = 0, Label = 1, Texture = 2, Box = 3 };
    Kind kind = Kind::Label;
    // GUI coordinates: screen pixels, origin top-left, y down.
    Rect rect;
    std::string text;
    // The size the text was drawn at, in pixels (the style's, or the default for 0).
    int32_t fontSize = 0;
};

// The engine's immediate-mode GUI, on Dear ImGui. Calls are made from OnGUI; each places its item
// at exactly the given rectangle (GUI coordinates: screen pixels, origin top-left, y down). ImGui
// runs fully headless too: its font atlas is built on the CPU and only drawing needs a renderer.
// Input comes from Platform::Input (the mouse, or touch 0 on a mobile platform).
class Gui {
public:
    Gui() = delete;

    static constexpr int32_t kDefaultFontSize = 16;

    // The styles used when a call names none; content may change them. Reset at every boot.
    [[nodiscard]] static GuiSkin& skin();

    // True in the frame the button is clicked: pressed and then released over it.
    static bool Button(Rect position, std::string_view text);
    static bool Button(Rect position, std::string_view text, const GuiStyle& style);
    static void Label(Rect position, std::string_view text);
    static void Label(Rect position, std::string_view text, const GuiStyle& style);
    // Stretches the whole texture over the rectangle; a null texture draws nothing.
    static void DrawTexture(Rect position, const std::shared_ptr<Texture>& texture);
    // A filled frame with its text (by default at the top centre).
    static void Box(Rect position, std::string_view text);
    static void Box(Rect position, std::string_view text, const GuiStyle& style);

    // The engine brackets every frame's OnGUI calls with these. ImGui starts its frame at the
    // first item, so a frame without GUI items costs nothing.
    static void BeginFrame();
    static void EndFrame();
    // Destroys the ImGui context at engine teardown (after the backend has shut down), and
    // resets the skin, so the next boot starts clean. The font atlas is kept for the process.
    static void Shutdown();

    // The last frame's draw lists for a renderer (imgui_impl_opengl3), or nullptr when that frame
    // drew no GUI. A command's texture id is either the font atlas's (io.Fonts->TexID, which the
    // renderer sets) or a Platform::Texture* from DrawTexture: see AsTexture. Textures are drawn
    // with uv (0,1) at the top-left corner, since Texture rows run from the bottom.
    [[nodiscard]] static ImDrawData* drawData();
    // Goes up whenever the font atlas is built again (Japanese glyphs join when first needed); a
    // renderer uploads the atlas again when it changes.
    [[nodiscard]] static uint64_t atlasRevision();
    // The ImGui context (an ImGuiContext*), made on first use; a renderer backend needs it to
    // initialise before the first GUI frame.
    [[nodiscard]] static void* context();
    // The texture behind a draw command's texture id when DrawTexture made it this frame, else
    // nullptr (the font atlas, or anything else).
    [[nodiscard]] static Texture* AsTexture(void* textureId);

    // What the last completed GUI frame drew, in call order.
    [[nodiscard]] static const std::vector<GuiItem>& lastFrameItems();
};

}  // namespace Platform
