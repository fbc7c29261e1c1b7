#include "platform/ui/Gui.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Utf8.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/ui/FontLibrary.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace Platform {
namespace {

// Latin text draws from a large font scaled down, so the boot menu's 60-pixel captions stay sharp;
// Japanese needs thousands of glyphs, so it is rasterized smaller to keep the atlas near 16 MB.
constexpr float kLatinFontPixels = 64.0f;
constexpr float kJapaneseFontPixels = 32.0f;
// ImGui needs a positive frame time even when the engine clock stands still.
constexpr float kMinDeltaTime = 1.0f / 1000.0f;

struct TextSegment {
    const char* begin;
    const char* end;
    float width;
};

struct GuiState {
    GuiSkin skin;
    ImGuiContext* context = nullptr;
    ImFont* latinFont = nullptr;
    ImFont* japaneseFont = nullptr;
    // Japanese text asked for a font the atlas does not hold yet; it is added before the next frame.
    bool japaneseWanted = false;
    // Goes up whenever the atlas is built again, so a renderer knows to upload it again.
    uint64_t atlasRevision = 0;
    bool inFrame = false;
    bool imguiFrameStarted = false;
    bool reportedOutsideFrame = false;
    // Buttons are told apart by their order in the frame, so a label shown or hidden between a
    // press and its release does not change which button is held.
    int32_t buttonIndex = 0;
    // Two buffers swapped every frame; strings keep their capacity, so a steady frame of the
    // same items does not allocate.
    std::vector<GuiItem> items;
    std::vector<GuiItem> lastItems;
    size_t itemCount = 0;
    // What DrawTexture drew: kept alive with the frame's draw data until the next frame begins,
    // by which time the renderer has drawn it.
    std::vector<std::shared_ptr<Texture>> frameTextures;
    ImDrawData* drawData = nullptr;
    std::vector<TextSegment> segments;
};

GuiState& State() {
    static GuiState state;
    return state;
}

ImFontConfig FontConfig() {
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    return config;
}

void BuildAtlasPixels(GuiState& s, ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    ++s.atlasRevision;
}

// The Japanese glyphs are most of the atlas (and of its build time), so they join only on a
// Japanese device or when Japanese text first appears.
void AddJapaneseFont(GuiState& s, ImFontAtlas& atlas) {
    s.japaneseWanted = false;
    if (s.japaneseFont != nullptr) return;
    const std::optional<std::string> path = FontLibrary::FontPath();
    ImFontConfig config = FontConfig();
    if (path) {
        s.japaneseFont = atlas.AddFontFromFileTTF(path->c_str(), kJapaneseFontPixels, &config,
                                                  atlas.GetGlyphRangesJapanese());
    }
    if (s.japaneseFont == nullptr) {
        Log::Warning("The GUI has no Japanese font; Japanese text draws with the Latin one");
        s.japaneseFont = s.latinFont;
        return;
    }
    BuildAtlasPixels(s, atlas);
}

// Shared by every context of the process: building it is the slow part of the first GUI frame.
ImFontAtlas& SharedAtlas(GuiState& s) {
    static std::unique_ptr<ImFontAtlas> atlas;
    if (atlas) return *atlas;
    atlas = std::make_unique<ImFontAtlas>();
    const std::optional<std::string> path = FontLibrary::FontPath();
    if (path) {
        ImFontConfig config = FontConfig();
        s.latinFont = atlas->AddFontFromFileTTF(path->c_str(), kLatinFontPixels, &config,
                                                atlas->GetGlyphRangesDefault());
    }
    if (s.latinFont == nullptr) {
        Log::Warning("The GUI draws with ImGui's built-in font, which has Latin letters only");
        atlas->Clear();
        s.latinFont = atlas->AddFontDefault();
        s.japaneseFont = s.latinFont;
    }
    if (Application::systemLanguage() == SystemLanguage::Japanese) {
        AddJapaneseFont(s, *atlas);
    } else {
        BuildAtlasPixels(s, *atlas);
    }
    return *atlas;
}

void EnsureContext(GuiState& s) {
    if (s.context != nullptr) return;
    ImFontAtlas& atlas = SharedAtlas(s);
    s.context = ImGui::CreateContext(&atlas);
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.FontDefault = s.latinFont;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.FrameRounding = 10.0f;
    style.WindowPadding = ImVec2(0.0f, 0.0f);
    style.WindowBorderSize = 0.0f;
    style.WindowRounding = 0.0f;
    style.Colors[ImGuiCol_Button] = ImVec4(0.95f, 0.45f, 0.60f, 0.85f);
    style.Colors[ImGuiCol_ButtonHovered] = ImVec4(1.00f, 0.55f, 0.70f, 0.95f);
    style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.85f, 0.35f, 0.50f, 1.00f);
    style.Colors[ImGuiCol_FrameBg] = ImVec4(0.10f, 0.10f, 0.15f, 0.75f);
}

void FeedInput() {
    ImGuiIO& io = ImGui::GetIO();
    const auto height = static_cast<float>(Screen::height());
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), height);
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), kMinDeltaTime);
    // Input reports pixels from the bottom-left; ImGui works from the top-left.
    if (Application::isMobilePlatform()) {
        if (Input::touchCount() > 0) {
            const Touch touch = Input::GetTouch(0);
            io.MousePos = ImVec2(touch.position.x, height - touch.position.y);
            io.MouseDown[0] = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        } else {
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            io.MouseDown[0] = false;
        }
    } else {
        const Vector3 mouse = Input::mousePosition();
        io.MousePos = ImVec2(mouse.x, height - mouse.y);
        io.MouseDown[0] = Input::GetMouseButton(0);
    }
}

bool IsFinite(Rect r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// ImGui's frame starts at the first item, inside one invisible window over the whole screen.
// False when the item must not be drawn: outside OnGUI, or at a rectangle that is not finite.
bool StartItem(GuiState& s, Rect position) {
    if (!IsFinite(position)) {
        Log::Error("A GUI item's rectangle is not finite; the item is skipped");
        return false;
    }
    if (!s.inFrame) {
        if (!s.reportedOutsideFrame) {
            Log::Error("GUI calls work only inside OnGUI; this one is ignored");
            s.reportedOutsideFrame = true;
        }
        return false;
    }
    if (!s.imguiFrameStarted) {
        EnsureContext(s);
        // The atlas may change only outside an ImGui frame.
        if (s.japaneseWanted) AddJapaneseFont(s, SharedAtlas(s));
        ImGui::SetCurrentContext(s.context);
        FeedInput();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        constexpr ImGuiWindowFlags flags =
            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
            ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
            ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse;
        ImGui::Begin("##CupidoraGui", nullptr, flags);
        s.imguiFrameStarted = true;
    }
    return true;
}

int32_t ResolvedSize(const GuiStyle& style) {
    return style.fontSize > 0 ? style.fontSize : Gui::kDefaultFontSize;
}

void Record(GuiState& s, GuiItem::Kind kind, Rect rect, std::string_view text, int32_t fontSize) {
    if (s.itemCount == s.items.size()) s.items.emplace_back();
    GuiItem& item = s.items[s.itemCount++];
    item.kind = kind;
    item.rect = rect;
    item.text.assign(text.data(), text.size());
    item.fontSize = fontSize;
}

ImFont* FontFor(GuiState& s, std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        if (Utf8::Next(text, pos) <= 0xFF) continue;
        if (s.japaneseFont != nullptr) return s.japaneseFont;
        // This frame's atlas is fixed; the Japanese glyphs are there from the next frame on.
        s.japaneseWanted = true;
        return s.latinFont;
    }
    return s.latinFont;
}

const char* NextCharacter(const char* at, const char* end) {
    size_t pos = 0;
    (void)Utf8::Next(std::string_view(at, static_cast<size_t>(end - at)), pos);
    return at + pos;
}

// Splits the text into the lines it is drawn as: at newlines and, with wrapping, where ImGui's
// word wrap would break it for the rectangle's width.
void SplitLines(GuiState& s, ImFont* font, float size, std::string_view text, bool wrap, float width) {
    s.segments.clear();
    const char* at = text.data();
    const char* end = text.data() + text.size();
    const float scale = size / font->FontSize;
    while (true) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (lineEnd == nullptr) lineEnd = end;
        const char* segmentEnd = lineEnd;
        if (wrap && width > 0.0f && at < lineEnd) {
            segmentEnd = font->CalcWordWrapPositionA(scale, at, lineEnd, width);
            if (segmentEnd <= at) segmentEnd = NextCharacter(at, lineEnd);  // always move forward
        }
        const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, at, segmentEnd).x;
        s.segments.push_back({at, segmentEnd, w});
        if (segmentEnd < lineEnd) {
            at = segmentEnd;
            while (at < lineEnd && (*at == ' ' || *at == '\t')) ++at;  // a wrapped line starts at a word
            if (at == lineEnd && lineEnd == end) break;
            if (at == lineEnd) ++at;
            continue;
        }
        if (lineEnd == end) break;
        at = lineEnd + 1;
    }
}

void DrawText(GuiState& s, Rect rect, std::string_view text, const GuiStyle& style) {
    if (text.empty()) return;
    ImFont* font = FontFor(s, text);
    const auto size = static_cast<float>(ResolvedSize(style));
    SplitLines(s, font, size, text, style.wordWrap, rect.width);
    const auto anchor = static_cast<int32_t>(style.alignment);
    const int32_t column = anchor % 3;
    const int32_t row = anchor / 3;
    const float total = static_cast<float>(s.segments.size()) * size;
    float y = rect.y;
    if (row == 1) y = rect.y + (rect.height - total) * 0.5f;
    if (row == 2) y = rect.yMax() - total;
    const ImU32 color = ImGui::ColorConvertFloat4ToU32(
        ImVec4(style.textColor.r, style.textColor.g, style.textColor.b, style.textColor.a));
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (const TextSegment& segment : s.segments) {
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - segment.width) * 0.5f;
        if (column == 2) x = rect.xMax() - segment.width;
        if (segment.end > segment.begin) {
            list->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), color, segment.begin,
                          segment.end);
        }
        y += size;
    }
}

ImVec2 Min(Rect r) { return {r.x, r.y}; }
ImVec2 Max(Rect r) { return {r.xMax(), r.yMax()}; }

}  // namespace

GuiSkin& Gui::skin() { return State().skin; }

bool Gui::Button(Rect position, std::string_view text) { return Button(position, text, State().skin.button); }

bool Gui::Button(Rect position, std::string_view text, const GuiStyle& style) {
    GuiState& s = State();
    if (!StartItem(s, position)) return false;
    Record(s, GuiItem::Kind::Button, position, text, ResolvedSize(style));
    ImGui::SetCursorScreenPos(Min(position));
    ImGui::PushID(s.buttonIndex++);
    // ImGui refuses empty items; a degenerate rectangle still gets one clickable pixel.
    const bool clicked = ImGui::InvisibleButton(
        "##button", ImVec2(std::max(position.width, 1.0f), std::max(position.height, 1.0f)));
    const ImGuiCol colour = ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                            : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                     : ImGuiCol_Button;
    ImGui::GetWindowDrawList()->AddRectFilled(Min(position), Max(position), ImGui::GetColorU32(colour),
                                              ImGui::GetStyle().FrameRounding);
    DrawText(s, position, text, style);
    ImGui::PopID();
    return clicked;
}

void Gui::Label(Rect position, std::string_view text) { Label(position, text, State().skin.label); }

void Gui::Label(Rect position, std::string_view text, const GuiStyle& style) {
    GuiState& s = State();
    if (!StartItem(s, position)) return;
    Record(s, GuiItem::Kind::Label, position, text, ResolvedSize(style));
    DrawText(s, position, text, style);
}

void Gui::DrawTexture(Rect position, const std::shared_ptr<Texture>& texture) {
    GuiState& s = State();
    if (!StartItem(s, position)) return;
    Record(s, GuiItem::Kind::Texture, position,
           texture ? std::string_view(texture->name()) : std::string_view(), 0);
    if (!texture) return;
    if (std::find(s.frameTextures.begin(), s.frameTextures.end(), texture) == s.frameTextures.end()) {
        s.frameTextures.push_back(texture);
    }
    // Texture rows run from the bottom, so its top edge is v = 1.
    ImGui::GetWindowDrawList()->AddImage(static_cast<ImTextureID>(texture.get()), Min(position),
                                         Max(position), ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f));
}

void Gui::Box(Rect position, std::string_view text) { Box(position, text, State().skin.box); }

void Gui::Box(Rect position, std::string_view text, const GuiStyle& style) {
    GuiState& s = State();
    if (!StartItem(s, position)) return;
    Record(s, GuiItem::Kind::Box, position, text, ResolvedSize(style));
    ImGui::GetWindowDrawList()->AddRectFilled(
        Min(position), Max(position), ImGui::GetColorU32(ImGuiCol_FrameBg), ImGui::GetStyle().FrameRounding);
    DrawText(s, position, text, style);
}

void Gui::BeginFrame() {
    GuiState& s = State();
    s.inFrame = true;
    s.imguiFrameStarted = false;
    s.buttonIndex = 0;
    s.itemCount = 0;
    s.drawData = nullptr;
    s.frameTextures.clear();
}

void Gui::EndFrame() {
    GuiState& s = State();
    if (!s.inFrame) return;
    s.inFrame = false;
    if (s.imguiFrameStarted) {
        ImGui::End();
        ImGui::Render();
        s.drawData = ImGui::GetDrawData();
        s.imguiFrameStarted = false;
    }
    s.items.resize(s.itemCount);
    s.items.swap(s.lastItems);
    s.itemCount = 0;
}

void Gui::Shutdown() {
    GuiState& s = State();
    if (s.context != nullptr) {
        ImGui::DestroyContext(s.context);
        s.context = nullptr;
    }
    s.skin = GuiSkin{};
    s.inFrame = false;
    s.imguiFrameStarted = false;
    s.reportedOutsideFrame = false;
    s.items.clear();
    s.lastItems.clear();
    s.itemCount = 0;
    s.frameTextures.clear();
    s.drawData = nullptr;
}

ImDrawData* Gui::drawData() { return State().drawData; }

uint64_t Gui::atlasRevision() { return State().atlasRevision; }

void* Gui::context() {
    GuiState& s = State();
    EnsureContext(s);
    return s.context;
}

Texture* Gui::AsTexture(void* textureId) {
    for (const auto& t : State().frameTextures) {
        if (t.get() == textureId) return t.get();
    }
    return nullptr;
}

const std::vector<GuiItem>& Gui::lastFrameItems() { return State().lastItems; }

}  // namespace Platform
