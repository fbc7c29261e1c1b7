/*
 * Checks two lookups: property names to integer ids and back, and shader names to shader objects.
 * Both match the name exactly, and a failed lookup gives a neutral value and an error in the log.
 * Property ids stay the same when one app is torn down and another boots, so a caller may keep
 * them.
 */
#include "platform/harness/HeadlessApp.h"
#include "platform/render/Shader.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Platform {
namespace {

using TestSupport::BareApp;

TEST(Shader, PropertyIdsAreTheSameForOneNameAndDistinctAcrossNames) {
    // "_maintex" differs from "_MainTex" by case alone and "_MainTex_ST" begins with it, so
    // neither folding case nor comparing prefixes would pass.
    const char* names[] = {"_MainTex", "_Color", "_Glossiness", "_MainTex_ST", "_maintex", "_BumpMap"};
    std::set<int32_t> ids;
    for (const char* name : names) {
        const int32_t id = Shader::PropertyToID(name);
        // 0 is what the empty name gives, so no real property may have it.
        EXPECT_NE(id, 0) << name;
        EXPECT_EQ(Shader::PropertyToID(std::string(name)), id) << name;  // another buffer, same id
        EXPECT_EQ(Shader::PropertyName(id), name);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), std::size(names));
    EXPECT_EQ(Shader::PropertyToID("_MainTex"), Shader::kMainTex);
    EXPECT_EQ(Shader::PropertyToID("_Color"), Shader::kColor);
}

TEST(Shader, PropertyIdsOutliveAnEngineBoot) {
    int32_t before = 0;
    {
        HeadlessApp first(BareApp());
        before = Shader::PropertyToID("_OutlineWidth");
    }
    HeadlessApp second(BareApp());
    // Had the table started again with the second app, the kept number could by now stand for
    // another property.
    EXPECT_EQ(Shader::PropertyToID("_OutlineWidth"), before);
}

TEST(Shader, UnknownIdOrEmptyNameIsAnErrorNotACrash) {
    HeadlessApp app(BareApp());
    EXPECT_EQ(Shader::PropertyName(0), "");
    EXPECT_EQ(Shader::PropertyName(-7), "");
    // Zero, a negative number and one far past the end: the lookup has to check both ends before
    // it indexes.
    EXPECT_EQ(Shader::PropertyName(1 << 30), "");
    EXPECT_EQ(Shader::PropertyToID(""), 0);
    EXPECT_TRUE(app.LogContains("no property has the id", LogLevel::Error));
    EXPECT_TRUE(app.LogContains("property name is empty", LogLevel::Error));
}

TEST(Shader, FindsTheBuiltInShadersAndRefusesOtherNames) {
    HeadlessApp app(BareApp());
    for (const char* name : {"Cupidora/Lit", "Cupidora/Unlit", "Cupidora/Sprite", "UI/Default"}) {
        const Shader* shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->name(), name);
        // Repeated lookups give the same object, so shaders can be compared by pointer.
        EXPECT_EQ(Shader::Find(name), shader) << name;
    }
    EXPECT_EQ(Shader::Find("Cupidora/Sprite")->renderQueue(), Shader::kTransparentQueue);
    EXPECT_EQ(Shader::Find("Cupidora/Lit")->renderQueue(), Shader::kGeometryQueue);
    // Checked before the bad names are tried, as their errors would otherwise be found here.
    EXPECT_FALSE(app.LogContains("Shader.Find", LogLevel::Error));
    // Other case and a trailing space count as different names.
    for (const char* name : {"Standard", "cupidora/lit", "", "UI/Default "}) {
        EXPECT_EQ(Shader::Find(name), nullptr) << name;
    }
    EXPECT_TRUE(app.LogContains("no shader is named 'Standard'", LogLevel::Error));
}

}  // namespace
}  // namespace Platform
