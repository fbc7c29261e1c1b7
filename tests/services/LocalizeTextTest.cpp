/*
 * Boots a headless app for each case and checks how the text table is read, how its language is
 * chosen and how labels take their text from it. TextResources gives a test a folder of csv files,
 * Boot points the app at that folder through command-line arguments, and MakeLabel builds a label
 * that looks its text up by id. The tests then step frames and inspect LocalizeTextManager and the
 * labels. A file meant for the start-up read must be written before Boot, and the folder is
 * declared ahead of the app so that it outlives it.
 */
#include "content/CupidoraApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SystemLanguage.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "services/LocalizeTextManager.h"
#include "services/SetLocalize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace BaseSystem {
namespace {

using Platform::HeadlessApp;
using Platform::SceneObject;
using Platform::SystemLanguage;
using Table = std::map<std::string, std::string>;

// A resources folder of its own, whose text resources a test writes.
class TextResources {
public:
    TextResources() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cupidora-text-XXXXXX").string();
        // mkdtemp creates the folder and replaces the trailing XXXXXX in place, so the buffer must
        // be writable and holds the final, unique path afterwards.
        if (mkdtemp(pattern.data()) != nullptr) m_root = pattern;
        std::filesystem::create_directories(std::filesystem::path(m_root) / "Text");
    }
    ~TextResources() {
        // With an error_code, remove_all reports a filesystem failure there instead of throwing,
        // which a destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // An instance owns its folder: a copy's destructor would delete it while the other instance
    // still uses it.
    TextResources(const TextResources&) = delete;
    TextResources& operator=(const TextResources&) = delete;

    // Truncation makes a second Write for the same language replace the first, which the set-up
    // test relies on. Binary mode asks for the bytes as given, so "\r\n" reaches the reader
    // unchanged.
    void Write(const std::string& language, const std::string& content) const {
        std::ofstream out(std::filesystem::path(m_root) / "Text" / ("TextLNK07_" + language + ".csv"),
                          std::ios::binary | std::ios::trunc);
        // The stream is flushed and closed when it goes out of scope, so the file is complete once
        // Write returns.
        out << content;
    }
    [[nodiscard]] const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

// With no resources path the --resources argument is left out, and the app reads the texts
// packaged with it. The language is passed on as a plain word, so a test can also ask for one that
// has no table.
HeadlessApp Boot(const std::string& language, const std::string& resources = {}) {
    std::vector<std::string> args{"--scene", "Empty", "--lang", language};
    if (!resources.empty()) {
        args.emplace_back("--resources");
        args.push_back(resources);
    }
    return HeadlessApp(Cupidora::Content::MakeApp(), args);
}

// A label under a canvas, with the scene's own text and a SetLocalize for `textId`.
Platform::TextLabel& MakeLabel(const std::string& textId, const std::string& sceneText = "scene text") {
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    SceneObject& object = SceneObject::Create("Label", &canvas.transform());
    auto& label = object.AddComponent<Platform::TextLabel>();
    // This text stays until SetLocalize replaces it, which lets a test tell a label that is still
    // waiting from one that shows the error mark.
    label.text(sceneText);
    // The id is set after the component is added, so it must be in place before the next Step,
    // when the label may look it up.
    object.AddComponent<SetLocalize>().m_textId = textId;
    return label;
}

// One csv content with the table it must produce. The name also becomes the test's suffix, so it
// must be unique and made only of characters that gtest accepts there.
struct FormatCase {
    const char* name;
    const char* content;
    Table table;
    bool ready;
};

class LocalizeTextFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocalizeTextFormat, ReadsTheResourceIntoTheTable) {
    const FormatCase& c = GetParam();
    TextResources resources;
    resources.Write("English", c.content);
    HeadlessApp app = Boot("English", resources.root());
    ASSERT_TRUE(app.booted()) << app.error();
    // The table is inspected after one frame, so the cases do not depend on the read being
    // finished as soon as the app has booted.
    app.Step();
    LocalizeTextManager* manager = LocalizeTextManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->m_textBox, c.table);
    EXPECT_EQ(manager->IsReady(), c.ready);
    // Ties the log to the outcome: a ready table must come without the "twice" error, and the case
    // left unready by a duplicate key must have logged it.
    EXPECT_EQ(app.LogContains("twice", Platform::LogLevel::Error), !c.ready);
}

// A line splits at its first comma and then loses the quotes at both ends of its text. In
// "k,\"v\"\r\n" the line ends at the line feed, so the text is "v"\r with its quotes: the leading
// quote goes, but the carriage return shields the other one and v"\r remains. With a duplicate key
// the entries before it stay: a and b are kept, "a,3" ends the read, and c never arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizeTextFormat,
    ::testing::Values(
        FormatCase{"LineBreakMarker", "title,\"Hello<br>World\"\n", {{"title", "Hello\nWorld"}}, true},
        FormatCase{"FurtherCommasBelongToTheText", "a,b,c", {{"a", "b,c"}}, true},
        FormatCase{"AllOuterQuotesGo", "k,\"\"quoted\"\"\n", {{"k", "quoted"}}, true},
        FormatCase{"ASpaceBeforeTheQuoteKeepsIt", "k, \"x\"", {{"k", " \"x"}}, true},
        FormatCase{"InnerQuotesAndSpacesStay", "k,\"say \"hi\" now \"", {{"k", "say \"hi\" now "}}, true},
        FormatCase{"OnlyQuotesLeaveNothing", "k,\"\"\"", {{"k", ""}}, true},
        FormatCase{"KeyKeepsItsSpaces", " k ,v", {{" k ", "v"}}, true},
        FormatCase{"CrLfKeepsTheCarriageReturnAndTheQuoteBeforeIt",
                   "k,\"v\"\r\nj,w\r\n",
                   {{"k", "v\"\r"}, {"j", "w\r"}},
                   true},
        FormatCase{"LinesWithoutACommaAreSkipped", "no comma here\n\n\"quoted\"\nk,v\n", {{"k", "v"}}, true},
        FormatCase{"AHeaderLineIsAnEntry", "key,text\nk,v", {{"key", "text"}, {"k", "v"}}, true},
        FormatCase{"ADuplicateKeyStopsTheLoadThere", "a,1\nb,2\na,3\nc,4\n", {{"a", "1"}, {"b", "2"}}, false},
        FormatCase{"NoEntriesStillMakeAReadyTable", "\n", {}, true}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

// Keeps the requested word apart from the language finally chosen, because the two differ for
// French and Klingon, which both end up with the English table.
struct LanguageCase {
    const char* lang;
    SystemLanguage chosen;
    const char* readyTitle;
};

class LocalizeTextLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LocalizeTextLanguage, TheDeviceLanguageChoosesThePackagedTable) {
    const LanguageCase& c = GetParam();
    HeadlessApp app = Boot(c.lang);
    ASSERT_TRUE(app.booted()) << app.error();
    app.Step();
    LocalizeTextManager* manager = LocalizeTextManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_EQ(manager->m_language, c.chosen);
    EXPECT_EQ(manager->Get("ready_title"), std::optional<std::string>(c.readyTitle));
    for (const char* key : {"ready_title", "ready_tap", "ready_hint", "timeout_title", "timeout_tap",
                            "gameclear_title", "gameclear_tap"}) {
        // value_or turns a missing key into an empty text, so one check covers both a missing and
        // a blank entry.
        EXPECT_FALSE(manager->Get(key).value_or("").empty()) << key;
    }
    // Seven keys were found above, so a size of seven means that the table holds nothing else. A
    // new packaged text has to be added to the list and counted here.
    EXPECT_EQ(manager->m_textBox.size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LocalizeTextLanguage,
    ::testing::Values(LanguageCase{"English", SystemLanguage::English, "Find her perfect match!"},
                      LanguageCase{"Japanese", SystemLanguage::Japanese, "運命の相手を探そう！"},
                      LanguageCase{"French", SystemLanguage::English, "Find her perfect match!"},
                      LanguageCase{"Klingon", SystemLanguage::English, "Find her perfect match!"}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) { return std::string(param.param.lang); });

TEST(LocalizeText, TheHintBreaksIntoTwoLines) {
    HeadlessApp app = Boot("Japanese");
    ASSERT_TRUE(app.booted()) << app.error();
    app.Step();
    // Get hands out the break as a real line feed, so the expected text contains "\n" and no
    // marker.
    EXPECT_EQ(LocalizeTextManager::Instance()->Get("ready_hint"),
              std::optional<std::string>("彼女と趣味が3つとも同じ男性を\n台の上にドラッグしよう"));
}

TEST(LocalizeText, SetupComparesWithTheChosenLanguageNotTheRequestedOne) {
    TextResources resources;
    resources.Write("English", "a,1\n");
    HeadlessApp app = Boot("French", resources.root());
    ASSERT_TRUE(app.booted()) << app.error();
    app.Step();
    LocalizeTextManager* manager = LocalizeTextManager::Instance();
    // The parentheses keep the commas inside the braces from being taken as separators of macro
    // arguments.
    ASSERT_EQ(manager->m_textBox, (Table{{"a", "1"}}));

    // The file now holds only b, so b shows up in the table exactly when Setup has read the file
    // again.
    resources.Write("English", "b,2\n");
    // With false as the second argument the read is done within the call, so the table is checked
    // without stepping a frame.
    manager->Setup(SystemLanguage::English, false);
    EXPECT_EQ(manager->m_textBox, (Table{{"a", "1"}})) << "the same language reads nothing";
    // French was asked for but English chosen, so French again starts a new set-up that adds.
    manager->Setup(SystemLanguage::French, false);
    EXPECT_EQ(manager->m_textBox, (Table{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(manager->m_language, SystemLanguage::English);
}

TEST(LocalizeText, AMissingResourceLeavesTheTableUnreadyAndTheLabelsAsTheSceneMadeThem) {
    TextResources resources;  // no text at all
    HeadlessApp app = Boot("English", resources.root());
    ASSERT_TRUE(app.booted()) << app.error();
    Platform::TextLabel& label = MakeLabel("ready_title");
    // Many frames pass so that a label that would give up waiting and write something has time to
    // do so.
    app.Step(30);
    LocalizeTextManager* manager = LocalizeTextManager::Instance();
    EXPECT_FALSE(manager->IsReady());
    EXPECT_TRUE(manager->m_textBox.empty());
    EXPECT_EQ(manager->m_language, SystemLanguage::English);
    // The logged name is the resource path without its .csv ending.
    EXPECT_TRUE(app.LogContains("Text/TextLNK07_English", Platform::LogLevel::Error));
    EXPECT_EQ(label.text(), "scene text");
}

TEST(LocalizeText, LabelsShowTheirTextOrTheErrorMark) {
    TextResources resources;
    resources.Write("English", "hello,\"Hello\"\nempty,\"\"\n");
    HeadlessApp app = Boot("English", resources.root());
    ASSERT_TRUE(app.booted()) << app.error();
    const struct {
        const char* id;
        const char* shown;
    } cases[] = {{"hello", "Hello"}, {"missing", "* error *"}, {"empty", "* error *"}, {"", "* error *"}};
    std::vector<Platform::TextLabel*> labels;
    // All labels are made before the first step, so they go through the same frames and one run
    // covers every case.
    for (const auto& c : cases) labels.push_back(&MakeLabel(c.id));
    app.Step(2);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text(), cases[i].shown) << cases[i].id;
}

TEST(LocalizeText, AnAsynchronousSetupFillsTheTableOnALaterFrameAndLabelsWaitForIt) {
    TextResources resources;  // nothing at boot: the start-up set-up fails
    HeadlessApp app = Boot("English", resources.root());
    ASSERT_TRUE(app.booted()) << app.error();
    app.Step();
    LocalizeTextManager* manager = LocalizeTextManager::Instance();
    ASSERT_FALSE(manager->IsReady());
    Platform::TextLabel& label = MakeLabel("hello", "waiting");
    app.Step();
    EXPECT_EQ(label.text(), "waiting");

    resources.Write("Japanese", "hello,\"こんにちは\"\n");
    // True as the second argument only starts the request. The language changes at once, while the
    // table stays empty and unready until a later frame.
    manager->Setup(SystemLanguage::Japanese, true);
    EXPECT_EQ(manager->m_language, SystemLanguage::Japanese);
    EXPECT_FALSE(manager->IsReady()) << "the request completes on a later frame";
    EXPECT_TRUE(manager->m_textBox.empty());
    // Stops at the first frame that changes the label, with a limit of five, so the test does not
    // fix the exact frame but still ends if the text never comes.
    for (int frame = 0; frame < 5 && label.text() == "waiting"; ++frame) app.Step();
    EXPECT_TRUE(manager->IsReady());
    EXPECT_EQ(label.text(), "こんにちは");

    // A label is written once: a later change of the table does not reach it.
    manager->m_textBox["hello"] = "changed";
    app.Step(2);
    EXPECT_EQ(label.text(), "こんにちは");
}

TEST(LocalizeText, AnAsynchronousSetupOfAMissingResourceNeverBecomesReady) {
    TextResources resources;
    HeadlessApp app = Boot("English", resources.root());
    ASSERT_TRUE(app.booted()) << app.error();
    app.Step();
    LocalizeTextManager* manager = LocalizeTextManager::Instance();
    // Start-up has already failed for English. Asking for Japanese makes this a new request, and
    // the error checked below can only come from it.
    manager->Setup(SystemLanguage::Japanese, true);
    app.Step(5);
    EXPECT_FALSE(manager->IsReady());
    EXPECT_TRUE(app.LogContains("Text/TextLNK07_Japanese", Platform::LogLevel::Error));
}

TEST(LocalizeText, EachBootStartsWithAFreshTable) {
    {
        // The inner scope destroys this app before the second one boots, so nothing of the
        // Japanese table may carry over.
        HeadlessApp app = Boot("Japanese");
        ASSERT_TRUE(app.booted()) << app.error();
        app.Step();
        EXPECT_EQ(LocalizeTextManager::Instance()->m_language, SystemLanguage::Japanese);
    }
    // The instance goes away with its app, so callers outside a running app get null.
    EXPECT_EQ(LocalizeTextManager::Instance(), nullptr);
    HeadlessApp app = Boot("English");
    ASSERT_TRUE(app.booted()) << app.error();
    app.Step();
    EXPECT_EQ(LocalizeTextManager::Instance()->Get("ready_tap"), std::optional<std::string>("Tap to start"));
}

}  // namespace
}  // namespace BaseSystem
