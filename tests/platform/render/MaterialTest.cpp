/*
 * Checks property blocks and materials as values: what is set under a property name or id reads
 * back through the other, and a copy stops following its source. Names and ids are mixed
 * throughout, because Shader maps a name to one id and both routes must reach one entry. No case
 * boots an app, and the textures are made without pixels, since the pointers alone are compared.
 */
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(MaterialPropertyBlock, GetReturnsWhatSetStoredByIdOrNameAndAbsentEntriesReadEmpty) {
    auto a = Texture::CreateWithoutPixels("a", 4, 4);
    auto b = Texture::CreateWithoutPixels("b", 4, 4);
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.isEmpty());
    block.SetTexture(Shader::kMainTex, a);
    block.SetTexture("_MainTex", b);  // same property by name: replaces
    block.SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 0.4f));
    block.SetFloat("_Cutoff", 0.5f);
    block.SetFloat("_Cutoff", 0.75f);
    EXPECT_FALSE(block.isEmpty());
    EXPECT_EQ(block.GetTexture(Shader::kMainTex), b);
    // Two SetTexture calls reached one property, so one entry is left; a size of 2 would mean that
    // the name and the id were kept as separate keys.
    EXPECT_EQ(block.textures().size(), 1u);
    EXPECT_EQ(block.GetColor(Shader::kColor), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(block.GetFloat("_Cutoff"), 0.75f);
    EXPECT_TRUE(block.HasFloat(Shader::PropertyToID("_Cutoff")));
    // A colour and a float are separate kinds even under one id.
    EXPECT_FALSE(block.HasColor(Shader::PropertyToID("_Cutoff")));
    // Absent entries read as null, clear and 0 rather than failing. As 0 is also a value that can
    // be stored, HasFloat is what tells the two apart.
    EXPECT_EQ(block.GetTexture("_BumpMap"), nullptr);
    EXPECT_EQ(block.GetColor("_Tint"), Color::clear());
    EXPECT_EQ(block.GetFloat("_Other"), 0.0f);
}

TEST(MaterialPropertyBlock, CopiesAreIndependentValues) {
    auto t = Texture::CreateWithoutPixels("t", 1, 1);
    MaterialPropertyBlock original;
    original.SetTexture(Shader::kMainTex, t);
    original.SetFloat("_Cutoff", 1.0f);
    MaterialPropertyBlock copy = original;
    MaterialPropertyBlock copiedFrom;
    copiedFrom.SetColor("_Color", Color::black());
    copiedFrom.CopyFrom(original);
    // The source is changed, then emptied, after both copies were taken: shared storage would show
    // 2 or nothing in them instead of 1.
    original.SetFloat("_Cutoff", 2.0f);
    original.Clear();
    EXPECT_TRUE(original.isEmpty());
    for (const MaterialPropertyBlock* b : {&copy, &copiedFrom}) {
        EXPECT_EQ(b->GetTexture(Shader::kMainTex), t);
        EXPECT_EQ(b->GetFloat("_Cutoff"), 1.0f);
        EXPECT_FALSE(b->HasColor(Shader::kColor));  // CopyFrom replaces, it does not merge
    }
}

TEST(MaterialPropertyBlock, SettingANullTextureRemovesTheOverride) {
    MaterialPropertyBlock block;
    block.SetTexture(Shader::kMainTex, Texture::CreateWithoutPixels("t", 1, 1));
    // Null erases the entry instead of storing an empty one, so a block that loses its last entry
    // this way counts as empty again.
    block.SetTexture(Shader::kMainTex, nullptr);
    EXPECT_FALSE(block.HasTexture(Shader::kMainTex));
    EXPECT_TRUE(block.isEmpty());
}

TEST(Material, ColorIsWhiteAndMainTextureNullUntilSetAndBothAreProperties) {
    Material m(Shader::Find("Cupidora/Lit"), "skin");
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.mainTexture(), nullptr);
    auto t = Texture::CreateWithoutPixels("t", 1, 1);
    m.SetColor("_Color", Color(1.0f, 0.0f, 0.0f));
    m.SetTexture("_MainTex", t);
    EXPECT_EQ(m.color(), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m.mainTexture(), t);
    // The reverse of the steps above: written through the accessor and read by id, so both must
    // use one stored value.
    m.color(Color::black());
    EXPECT_EQ(m.GetColor(Shader::kColor), Color::black());
}

TEST(Material, RenderQueueComesFromTheShaderUnlessSet) {
    Material sprite(Shader::Find("Cupidora/Sprite"));
    Material none(nullptr);
    EXPECT_EQ(sprite.renderQueue(), 3000);
    // Without a shader to ask, the queue falls back to 2000.
    EXPECT_EQ(none.renderQueue(), 2000);
    sprite.renderQueue(2450);
    EXPECT_EQ(sprite.renderQueue(), 2450);
    // -1 withdraws the explicit queue: 3000 from the shader, 2450 once set, then 3000 again.
    sprite.renderQueue(-1);
    EXPECT_EQ(sprite.renderQueue(), 3000);
}

TEST(Material, ACopyIsAnIndependentInstance) {
    Material shared(Shader::Find("Cupidora/Lit"), "cloth");
    shared.SetFloat("_Glossiness", 0.2f);
    Material copy = shared;
    copy.SetFloat("_Glossiness", 0.9f);
    copy.color(Color::black());
    EXPECT_EQ(shared.GetFloat(Shader::PropertyToID("_Glossiness")), 0.2f);
    EXPECT_EQ(shared.color(), Color::white());
    // The shader is shared by pointer; values such as the 0.2 and the white above are not.
    EXPECT_EQ(copy.shader(), shared.shader());
}

}  // namespace
}  // namespace Platform
