/*
 * Loads the text table of one language and answers lookups by key. Start asks for the device
 * language, and Setup starts a routine that picks a supported language, loads its resource
 * directly or by an awaited request, and passes the text to the parser that fills the table. Only
 * a parse that reaches the end marks the table ready; a missing resource or a repeated key leaves
 * the mark as it was. Lookups do not test the mark and answer from whatever the table holds.
 */
#include "services/LocalizeTextManager.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceRequest.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

#include <memory>

namespace BaseSystem {
namespace {

constexpr std::string_view kLineBreakMarker = "<br>";

// Copies the stretches between markers and puts a line feed for each marker: "a<br>b" becomes
// "a\nb". The match is exact, so "<BR>" stays as it is.
std::string ReplaceLineBreakMarkers(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    size_t from = 0;
    for (size_t at = line.find(kLineBreakMarker); at != std::string_view::npos;
         at = line.find(kLineBreakMarker, from)) {
        out.append(line.substr(from, at - from));
        out += '\n';
        from = at + kLineBreakMarker.size();
    }
    out.append(line.substr(from));
    return out;
}

// Only the outer quotes go, paired or not; those inside the text stay. A text made of nothing but
// quotes becomes empty.
std::string_view TrimQuotes(std::string_view text) {
    const size_t first = text.find_first_not_of('"');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of('"');
    return text.substr(first, last - first + 1);
}

}  // namespace

Platform::SceneObject& LocalizeTextManager::Create() {
    if (LocalizeTextManager* existing = Instance()) return existing->gameObject();
    Platform::SceneObject& object = Platform::SceneObject::Create("LocalizeTextManager");
    ms_instance = &object.AddComponent<LocalizeTextManager>();
    return object;
}

void LocalizeTextManager::Start() { Setup(Platform::Application::systemLanguage(), false); }

void LocalizeTextManager::Setup(Platform::SystemLanguage _lang, bool isAsync) {
    // A device that reports Unknown asks for the very value m_language starts with; the first
    // set-up runs all the same, or such a device would never get a table.
    if (m_setupBegun && _lang == m_language) return;
    StartRoutine(CoSetup(_lang, isAsync));
}

std::string LocalizeTextManager::ResourcePath(Platform::SystemLanguage language) {
    return std::string("Text/") + BASE_CSV_NAME + std::string(Platform::SystemLanguageName(language));
}

Platform::Routine LocalizeTextManager::CoSetup(Platform::SystemLanguage _lang, bool isAsync) {
    // This and the language are set before the first wait, so a second Setup for the chosen
    // language during an asynchronous load returns at once.
    m_setupBegun = true;
    // Stands unless the loop finds a match: a request for French loads the English table.
    m_language = Platform::SystemLanguage::English;
    for (Platform::SystemLanguage supported : SupportedLanguageTable) {
        if (supported == _lang) {
            m_language = supported;
            break;
        }
    }
    const std::string path = ResourcePath(m_language);
    if (isAsync) {
        // The routine's own share keeps the request alive across the wait, as its text is read
        // afterwards.
        std::shared_ptr<Platform::ResourceRequest> request = Platform::Resources::LoadTextAsync(path);
        co_await Platform::AsyncOperationPtr(request);
        if (!request->text()) co_return;
        ReadText(*request->text(), path);
    } else {
        std::optional<std::string> text = Platform::Resources::LoadText(path);
        if (!text) co_return;
        ReadText(*text, path);
    }
}

void LocalizeTextManager::ReadText(const std::string& text, const std::string& path) {
    if (!ParseInto(text, path)) return;
    m_setuped = true;
}

bool LocalizeTextManager::ParseInto(std::map<std::string, std::string>& table, std::string_view text,
                                    std::string_view source) {
    size_t lineStart = 0;
    int32_t lineNumber = 0;
    // The "<=" allows one empty line at the very end, which has no comma and is skipped. For
    // "a,1\n" the starts are 0 and 4, and 5 ends the loop.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view rawLine = text.substr(lineStart, lineEnd - lineStart);
        // Skipped lines count too, so the number in the log is the line's place in the resource.
        ++lineNumber;
        lineStart = lineEnd + 1;
        if (rawLine.find(',') == std::string_view::npos) continue;
        // The markers go first, in the whole line; none holds a comma, so the cut stays put.
        const std::string line = ReplaceLineBreakMarkers(rawLine);
        const size_t cut = line.find(',');
        // The key is not trimmed: spaces or quotes around it belong to it.
        std::string key = line.substr(0, cut);
        const std::string_view afterKey = std::string_view(line).substr(cut + 1);
        if (table.contains(key)) {
            Platform::Log::Error("LocalizeTextManager: the key '" + key + "' is in '" + std::string(source) +
                                 "' twice (line " + std::to_string(lineNumber) + "); the load stops there");
            // Entries from the lines before stay in the table.
            return false;
        }
        table.emplace(std::move(key), std::string(TrimQuotes(afterKey)));
    }
    return true;
}

// An entry with an empty text is returned as an empty string, which differs from none.
std::optional<std::string> LocalizeTextManager::Get(const std::string& textKey) const {
    const auto it = m_textBox.find(textKey);
    if (it == m_textBox.end()) return std::nullopt;
    return it->second;
}

void LocalizeTextManager::ResetStatics() { ms_instance.reset(); }

}  // namespace BaseSystem
