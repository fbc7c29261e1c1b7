/*
 * Checks the helper functions for parsing, curves, text, dates and scene trees, mostly with tables
 * of an input and its expected result. The parsers get a default that no valid row yields, so a
 * rejected word cannot be mistaken for a parsed one. Where a helper logs an error, an ErrorCapture
 * or the app's log shows that it did. The tree tests share a fixture that builds a small hierarchy
 * in a running app.
 */
#include "services/Utils.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillkit {
namespace {

using Platform::SceneObject;
using Platform::Transform;
using Platform::Vector3;

using TestSupport::ErrorCapture;

TEST(UtilsTest, ParseIntReadsADecimalInt32OrGivesTheDefault) {
    struct Case {
        const char* word;
        int32_t expected;
    };
    // Spaces around the number and one sign are accepted, but the rest must be ASCII digits that
    // fit an int32. 2147483648 is one too many and gives the default; it neither wraps nor stops
    // at the limit.
    const Case cases[] = {
        {"42", 42},
        {"  -17 ", -17},
        {"+8", 8},
        {"\t007\n", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-0", 0},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"99999999999999999999", -1},
        {"", -1},
        {"   ", -1},
        {"+", -1},
        {"-", -1},
        {"1 2", -1},
        {"12a", -1},
        {"0x10", -1},
        {"+-3", -1},
        {"--3", -1},
        {"3.0", -1},
        {"1,000", -1},
        {"\xef\xbc\x91", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ParseInt(c.word, -1), c.expected) << '"' << c.word << '"';
    // Both an optional without a value and a plain string are accepted, and an absent word gives
    // the default just as an unreadable one does.
    EXPECT_EQ(Utils::ParseInt(std::nullopt, 5), 5);
    EXPECT_EQ(Utils::ParseInt(std::optional<std::string>{}, 5), 5);
    EXPECT_EQ(Utils::ParseInt(std::optional<std::string>{"12"}, 5), 12);
    EXPECT_EQ(Utils::ParseInt(std::string("-3"), 5), -3);
}

TEST(UtilsTest, ParseFloatReadsTheSameInEveryLocale) {
    struct Case {
        const char* word;
        float expected;
    };
    // Commas are dropped from the integer part wherever they stand after a digit, so "1,2,3" reads
    // as 123. One before the first digit or after the point makes the word invalid. A value too
    // large for a float gives the default and not infinity.
    const Case cases[] = {
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {"+3", 3.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1,234.5", 1234.5f},
        {"1,2,3", 123.0f},
        {"1e3", 1000.0f},
        {"-2.5E-2", -0.025f},
        {"4e+1", 40.0f},
        {"0", 0.0f},
        {"3.4e38", 3.4e38f},
        {"", -1.0f},
        {"  ", -1.0f},
        {".", -1.0f},
        {"-", -1.0f},
        {",5", -1.0f},
        {"1.2,5", -1.0f},
        {"1e", -1.0f},
        {"1e+", -1.0f},
        {"e5", -1.0f},
        {"1.5x", -1.0f},
        {"1 5", -1.0f},
        {"infin", -1.0f},
        {"nanx", -1.0f},
        {"nan(1)", -1.0f},
        {"+-inf", -1.0f},
        {"1inf", -1.0f},
        {"in f", -1.0f},
        {"0x1p3", -1.0f},
        {"1e39", -1.0f},
        {"-1e39", -1.0f},
        {"1.2.3", -1.0f},
        // Below the smallest float step is out of range too; a denormal still reads.
        {"1e-50", -1.0f},
        {"1e-40", 1e-40f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Utils::ParseFloat(c.word, -1.0f), c.expected) << '"' << c.word << '"';
    EXPECT_EQ(Utils::ParseFloat(std::nullopt, 0.75f), 0.75f);
    EXPECT_EQ(Utils::ParseFloat(std::optional<std::string>{"0.25"}, 0.75f), 0.25f);
}

// The words std::to_chars writes for the values without digits read back as those values, their sign
// included: a stored infinity or NaN comes back instead of the default.
TEST(UtilsTest, ParseFloatReadsTheInfinitiesAndNaNWithTheirSign) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::pair<const char*, float> infinities[] = {
        {"inf", kInf},      {"-inf", -kInf},      {"+inf", kInf},      {"INF", kInf},
        {"Infinity", kInf}, {"-infinity", -kInf}, {"  -Inf\t", -kInf},
    };
    for (const auto& [word, expected] : infinities)
        EXPECT_EQ(Utils::ParseFloat(word, -1.0f), expected) << word;
    for (const auto& [word, negative] : std::vector<std::pair<const char*, bool>>{
             {"nan", false}, {"-nan", true}, {"NaN", false}, {"+NAN", false}, {" -nan ", true}}) {
        // NaN is not equal even to itself, so the value is checked with isnan and its sign
        // separately.
        const float value = Utils::ParseFloat(word, -1.0f);
        EXPECT_TRUE(std::isnan(value)) << word;
        EXPECT_EQ(std::signbit(value), negative) << word;
    }
    // Zero keeps its sign too.
    EXPECT_TRUE(std::signbit(Utils::ParseFloat("-0", 1.0f)));
    // The two defaults have the opposite sign to the expected zero, so falling back to the default
    // would fail either check.
    EXPECT_FALSE(std::signbit(Utils::ParseFloat("0", -1.0f)));
}

TEST(UtilsTest, CatmullRomPassesThroughItsInnerPointsAndExtrapolates) {
    const Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 0, 0}, p3{3, 0, 0};
    // The curve runs from the second point at t = 0 to the third at t = 1; the outer two only
    // shape it. Halfway between 1 and 2 this gives 1.5.
    EXPECT_EQ(Utils::CatmullRom(0.5f, p0, p1, p2, p3), (Vector3{1.5f, 0, 0}));
    const Vector3 q0{0, 0, 0}, q1{1, 2, 0}, q2{3, 2, 1}, q3{4, 0, 1};
    EXPECT_EQ(Utils::CatmullRom(0.0f, q0, q1, q2, q3), q1);
    EXPECT_EQ(Utils::CatmullRom(1.0f, q0, q1, q2, q3), q2);
    // y = 0.5 * (4 + 2t - 2t^2), so 2.25 at t = 0.5 and 0 at t = 2 (unclamped).
    EXPECT_FLOAT_EQ(Utils::CatmullRom(0.5f, q0, q1, q2, q3).y, 2.25f);
    EXPECT_FLOAT_EQ(Utils::CatmullRom(2.0f, q0, q1, q2, q3).y, 0.0f);
    // Evenly spaced points on a line give x = 1 + t, also beyond 1.
    EXPECT_FLOAT_EQ(Utils::CatmullRom(2.0f, p0, p1, p2, p3).x, 3.0f);
}

TEST(UtilsTest, HanToZenNumWidensAsciiDigitsOnly) {
    // Each ASCII digit grows from one byte to three: "1" becomes EF BC 91 and "2" becomes EF BC
    // 92. The result can thus be longer than the input.
    EXPECT_EQ(Utils::HanToZenNum("ab 12"), "ab \xef\xbc\x91\xef\xbc\x92");
    EXPECT_EQ(Utils::HanToZenNum("0-9"), "\xef\xbc\x90-\xef\xbc\x99");
    // Full-width digits, kana and other characters stay as they are.
    EXPECT_EQ(Utils::HanToZenNum("\xef\xbc\x93\xe3\x81\x82x"), "\xef\xbc\x93\xe3\x81\x82x");
    EXPECT_EQ(Utils::HanToZenNum(""), "");
}

TEST(UtilsTest, MinOfAnArray) {
    const std::vector<int32_t> values{4, -2, 9, -2, 7};
    EXPECT_EQ(Utils::min(values), -2);
    const std::array<int32_t, 1> one{INT32_MAX};
    EXPECT_EQ(Utils::min(one), INT32_MAX);
    // Created only here, so the single error it holds must come from the empty call, which logs
    // and returns 0.
    ErrorCapture capture;
    EXPECT_EQ(Utils::min({}), 0);
    EXPECT_EQ(capture.errors.size(), 1u);
}

TEST(UtilsTest, LevenshteinDistanceCountsUtf16Units) {
    struct Case {
        const char* a;
        const char* b;
        int32_t expected;
    };
    // "flaw" becomes "lawn" by dropping f and adding n, which makes 2. The distance is
    // case-sensitive. Broken bytes keep their value, so FF equals FF but differs from FE. C0 AF is
    // not decoded to a slash: its two units against one cost a replacement and a removal.
    const Case cases[] = {
        {"flaw", "lawn", 2},
        {"", "abc", 3},
        {"abc", "", 3},
        {"same", "same", 0},
        {"abc", "ABC", 3},
        {"kitten", "sitting", 3},
        // One kana is one unit (three UTF-8 bytes).
        {"\xe3\x81\x82\xe3\x81\x84", "\xe3\x81\x82\xe3\x81\x86", 1},
        // An emoji outside the basic plane is two units.
        {"a\xf0\x9f\x98\x80", "a", 2},
        // Broken bytes count one unit each and do not crash.
        {"\xff\xfe", "", 2},
        {"a\xe3\x81", "a", 2},
        {"\xff", "\xff", 0},
        {"\xff", "\xfe", 1},
        // An encoded surrogate and an overlong form are broken bytes too.
        {"\xed\xa0\x80", "", 3},
        {"\xc0\xaf", "/", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::LevenshteinDistance(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

TEST(UtilsTest, DaysInMonthFollowTheGregorianCalendar) {
    struct Case {
        int32_t year, month, expected;
    };
    // Century years are leap years only when divisible by 400, so 1900 has 28 days in February and
    // 2000 has 29.
    const Case cases[] = {{2020, 2, 29}, {1900, 2, 28},  {2000, 2, 29}, {2021, 4, 30},  {2021, 2, 28},
                          {2021, 1, 31}, {2021, 12, 31}, {1, 1, 31},    {9999, 11, 30}, {2024, 9, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(Utils::GetDaysInMonth(c.year, c.month), c.expected) << c.year << "-" << c.month;
}

TEST(UtilsTest, DaysInMonthOutsideTheCalendarLogAndGiveZero) {
    struct Case {
        int32_t year, month;
    };
    // December 9999 is refused like a month outside the range, so November 9999, tested above, is
    // the last month that gives a count.
    const Case cases[] = {{2020, 0}, {2020, 13}, {0, 5}, {10000, 1}, {9999, 12}, {-4, 2}};
    for (const Case& c : cases) {
        // A new capture in each pass makes the count of one error hold for every single case.
        ErrorCapture capture;
        EXPECT_EQ(Utils::GetDaysInMonth(c.year, c.month), 0) << c.year << "-" << c.month;
        EXPECT_EQ(capture.errors.size(), 1u);
    }
}

// A tree under one root:  root -> [A -> [Deep -> [X]], B -> [X], Target]   and elsewhere.
class UtilsTreeTest : public ::testing::Test {
protected:
    static Platform::AppDefinition App() { return TestSupport::BareApp(); }
    // Members are initialised in the order of declaration, so the app must come before the
    // objects, and each parent before its children.
    Platform::HeadlessApp app{App()};
    // The root itself carries the name "Target" and none of its descendants does, so a search for
    // that name could only hit the root.
    SceneObject& root = SceneObject::Create("Target");
    SceneObject& a = SceneObject::Create("A", &root.transform());
    SceneObject& deep = SceneObject::Create("Deep", &a.transform());
    SceneObject& deepX = SceneObject::Create("X", &deep.transform());
    SceneObject& b = SceneObject::Create("B", &root.transform());
    SceneObject& bX = SceneObject::Create("X", &b.transform());
};

TEST_F(UtilsTreeTest, SearchTriesDirectChildrenBeforeAnyGrandchild) {
    // "Deep" is a grandchild and "B" a direct child; a second "Deep" under B must not win over A's.
    SceneObject::Create("Deep", &b.transform());
    SceneObject& directDeep = SceneObject::Create("Deep", &root.transform());
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "Deep"), &directDeep.transform());
    // Without a parent the object leaves the searched tree. The search then has to go deeper,
    // where A comes before B in child order.
    directDeep.transform().SetParent(nullptr);
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "Deep"), &deep.transform());
}

TEST_F(UtilsTreeTest, SearchGoesDepthFirstInChildOrderAndTakesPaths) {
    // A's subtree is searched before B's, so A/Deep/X is found before B/X.
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "X"), &deepX.transform());
    // A path need not start at the root's children. "Deep" is not one of them, so the match is
    // found further down, below A.
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "Deep/X"), &deepX.transform());
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "B/X"), &bX.transform());
}

TEST_F(UtilsTreeTest, SearchNeverMatchesTheRootItself) {
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "Target"), nullptr);
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "Missing"), nullptr);
    // A null root gives null, the same answer as a name that is not found.
    EXPECT_EQ(Utils::SearchNodeByName(nullptr, "A"), nullptr);
}

TEST_F(UtilsTreeTest, LayerChangeReachesTheWholeSubtreeOnly) {
    SceneObject& outsider = SceneObject::Create("Outsider");
    Utils::SetSceneObjectLayerChildren(&a.transform(), 9);
    EXPECT_EQ(a.layer(), 9);
    EXPECT_EQ(deep.layer(), 9);
    EXPECT_EQ(deepX.layer(), 9);
    EXPECT_EQ(root.layer(), 0);
    EXPECT_EQ(b.layer(), 0);
    // Starting from the root also overwrites the 9 that A's subtree received above.
    Utils::SetSceneObjectLayerChildren(&root.transform(), 10);
    for (const SceneObject* o : {&root, &a, &deep, &deepX, &b, &bX}) EXPECT_EQ(o->layer(), 10) << o->name();
    EXPECT_EQ(outsider.layer(), 0);

    // 31 is the highest layer, so 32 is logged as an error and the objects keep the 10 they had.
    Utils::SetSceneObjectLayerChildren(&root.transform(), 32);
    EXPECT_TRUE(app.LogContains("outside 0 to 31", Platform::LogLevel::Error));
    EXPECT_EQ(root.layer(), 10);
    // A null root has to be accepted quietly; the test passes if the call returns.
    Utils::SetSceneObjectLayerChildren(nullptr, 3);
}

}  // namespace
}  // namespace Quillkit
