#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SystemLanguage.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace BaseSystem {

// The texts of the user interface in the device language: a table from text key to text, read
// from one packaged text resource per supported language ("Text/TextLNK07_<Language>"), once per
// process, before the manager's first frame. A language without a resource falls back to English.
//
// A resource holds one entry per line (lines end at a line feed; a carriage return stays in the
// text): the key is everything before the first comma, the text everything after it with every
// "<br>" turned into a line feed and all leading and trailing double quotes removed. Lines
// without a comma are skipped; a key seen twice stops the load at that line.
class LocalizeTextManager final : public Platform::Component {
public:
    static constexpr const char* BASE_CSV_NAME = "TextLNK07_";
    // The languages that have a text resource, in the order they are matched.
    static constexpr std::array<Platform::SystemLanguage, 2> SupportedLanguageTable{
        Platform::SystemLanguage::English, Platform::SystemLanguage::Japanese};

    std::map<std::string, std::string> m_textBox;
    // Unknown until a set-up begins, so that the first one always runs.
    Platform::SystemLanguage m_language = Platform::SystemLanguage::Unknown;
    // True once a resource has been read into the table; never set back.
    bool m_setuped = false;

    // Makes the object "LocalizeTextManager" with the manager when there is none; returns the
    // manager's object either way.
    static Platform::SceneObject& Create();
    [[nodiscard]] static LocalizeTextManager* Instance() { return ms_instance.get(); }

    // Starts a set-up for `_lang` unless one has begun and `_lang` is already the table's
    // language (the chosen one, which may differ from the one asked for). Without isAsync
    // the whole load, parsing included, happens inside this call.
    void Setup(Platform::SystemLanguage _lang, bool isAsync);
    Platform::Routine CoSetup(Platform::SystemLanguage _lang, bool isAsync);

    // The text of `textKey`, or none when the table has no such key.
    [[nodiscard]] std::optional<std::string> Get(const std::string& textKey) const;
    [[nodiscard]] bool IsReady() const { return m_setuped; }

    // The resource path of a language's table: "Text/TextLNK07_English".
    [[nodiscard]] static std::string ResourcePath(Platform::SystemLanguage language);
    // Adds the entries of a resource's text to the table; false (with an error in the log) when a
    // key is already there, which stops the load at that line.
    bool ParseInto(std::string_view text, std::string_view source) {
        return ParseInto(m_textBox, text, source);
    }
    // The same into any table, with no engine running.
    static bool ParseInto(std::map<std::string, std::string>& table, std::string_view text,
                          std::string_view source);

    void Start() override;

    // Back to the state before the first Create, for a new boot in the same process.
    static void ResetStatics();

private:
    void ReadText(const std::string& text, const std::string& path);

    bool m_setupBegun = false;

    static inline Platform::Handle<LocalizeTextManager> ms_instance;
};

}  // namespace BaseSystem
