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
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>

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

// The pointer as ImGui is fed it, one state a GUI frame. ImGui reads only whether the button is
// down when its frame starts, so a press and its release within one frame (a quick click, a phone
// tap shorter than a frame) would never reach it: the release then waits for the next GUI frame,
// at the point of the press.
struct PointerFeed {
    struct State {
        bool down = false;
        ImVec2 position{-FLT_MAX, -FLT_MAX};
    };
    std::array<State, 4> queued{};
    size_t queuedCount = 0;
    State fed;
    int32_t fedFrame = -1;

    // Changes still queued after a frame without GUI are stale: ImGui goes on from the button as
    // it is now, as it would have without the queue.
    void Continue(int32_t frame) {
        if (frame != fedFrame + 1 && queuedCount > 0) {
            fed.down = queued[queuedCount - 1].down;
            queuedCount = 0;
        }
        fedFrame = frame;
    }

    [[nodiscard]] const State& last() const { return queuedCount > 0 ? queued[queuedCount - 1] : fed; }
    void Push(bool down, ImVec2 position) {
        if (down == last().down || queuedCount == queued.size()) return;
        queued[queuedCount++] = State{down, position};
    }
    // This GUI frame's state: the oldest change ImGui has not seen yet, else the button as it was
    // with the pointer where it is now (off the screen when there is none).
    const State& Next(std::optional<ImVec2> now) {
        if (queuedCount > 0) {
            fed = queued[0];
            std::copy(queued.begin() + 1, queued.begin() + static_cast<std::ptrdiff_t>(queuedCount),
                      queued.begin());
            --queuedCount;
        } else {
            fed.position = now.value_or(ImVec2(-FLT_MAX, -FLT_MAX));
        }
        return fed;
    }
};

struct GuiState {
    GuiSkin skin;
    PointerFeed pointer;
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

// Queues the button's changes since the last GUI frame, in order; returns where the pointer is,
// or nothing when no finger is on the screen. Input reports pixels from the bottom-left; ImGui
// works from the top-left.
std::optional<ImVec2> ReadPointer(PointerFeed& feed, float height) {
    if (Application::isMobilePlatform()) {
        if (Input::touchCount() == 0) {
            feed.Push(false, feed.last().position);
            return std::nullopt;
        }
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Canceled) {
            // Lifted off the screen, so that no button takes it for a click.
            feed.Push(false, ImVec2(-FLT_MAX, -FLT_MAX));
            return std::nullopt;
        }
        const ImVec2 at(touch.position.x, height - touch.position.y);
        // An ended touch that ImGui never saw down began within this frame.
        if (touch.phase == TouchPhase::Ended) feed.Push(true, at);
        feed.Push(touch.phase != TouchPhase::Ended, at);
        return at;
    }
    const Vector3 mouse = Input::mousePosition();
    const ImVec2 at(mouse.x, height - mouse.y);
    const bool held = Input::GetMouseButton(0);
    // Pressed and released (or released and pressed again) within this frame.
    if (Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0)) feed.Push(!held, at);
    feed.Push(held, at);
    return at;
}

void FeedInput(GuiState& s) {
    ImGuiIO& io = ImGui::GetIO();
    const auto height = static_cast<float>(Screen::height());
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), height);
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), kMinDeltaTime);
    s.pointer.Continue(Time::frameCount());
    const PointerFeed::State& pointer = s.pointer.Next(ReadPointer(s.pointer, height));
    io.MousePos = pointer.position;
    io.MouseDown[0] = pointer.down;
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
        FeedInput(s);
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
    s.pointer = PointerFeed{};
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
