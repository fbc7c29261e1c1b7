/*
 * Checks that OverrideSprite puts its own texture in place of the sprite's through the renderer's
 * property block. The setter only stores the texture, and the renderer shows it after the next
 * Step, so the tests look both before and after a frame. One test loads a scene that builds the
 * object, the other adds the components by hand.
 */
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "services/OverrideSprite.h"

#include <gtest/gtest.h>

namespace BaseSystem {
namespace {

using Platform::SceneObject;
using Platform::Texture;

// The first scene is empty, so a test decides when "Sprites" is built and can look at it before
// any frame has run. The builder captures the shared pointer by value, which keeps the texture
// alive until the scene is loaded.
Platform::AppDefinition AppWithSpriteScene(std::shared_ptr<Texture> editorTexture) {
    Platform::AppDefinition app;
    app.firstScene = "S";
    app.scenes.push_back({"S", [] {}});
    // As an editor would hold it: the override is given its texture before it is created.
    app.scenes.push_back({"Sprites", [editorTexture] {
                              SceneObject& object = SceneObject::Create("Icon");
                              auto sheet = Texture::Create("sheet", 4, 4);
                              object.AddComponent<Platform::SpriteRenderer>().sprite(
                                  Platform::Sprite::Create(sheet, {0, 0, 4, 4}));
                              object.AddComponent<OverrideSprite>().overrideTexture(editorTexture);
                          }});
    return app;
}

TEST(OverrideSpriteTexture, ReplacesTheSpritesTextureFromTheFirstFrame) {
    auto face = Texture::Create("face", 2, 2);
    Platform::HeadlessApp app(AppWithSpriteScene(face));
    ASSERT_TRUE(app.LoadScene("Sprites"));
    auto* renderer = SceneObject::Find("Icon")->GetComponent<Platform::SpriteRenderer>();
    auto* override = SceneObject::Find("Icon")->GetComponent<OverrideSprite>();
    EXPECT_EQ(OverrideSprite::idMainTex(), Platform::Shader::PropertyToID("_MainTex"));
    // No frame has run since the scene was loaded, so the sprite's own texture is still in use.
    EXPECT_EQ(renderer->mainTexture()->name(), "sheet");
    app.Step();
    EXPECT_EQ(renderer->mainTexture(), face);

    auto other = Texture::Create("other", 2, 2);
    // A later change also needs a Step to reach the renderer, not only the first texture.
    override->overrideTexture(other);
    EXPECT_EQ(override->overrideTexture(), other);
    app.Step();
    EXPECT_EQ(renderer->mainTexture(), other);
}

TEST(OverrideSpriteTexture, KeepsTheRenderersOtherPropertiesAndSurvivesAMissingRenderer) {
    // The "Sprites" scene is never loaded here, so the null texture is not used.
    Platform::HeadlessApp app(AppWithSpriteScene(nullptr));
    SceneObject& object = SceneObject::Create("Tinted");
    auto& renderer = object.AddComponent<Platform::SpriteRenderer>();
    Platform::MaterialPropertyBlock block;
    // This value is set before the override runs. It would be lost if the override set a new block
    // instead of adding its texture to the one the renderer has.
    block.SetFloat("_Glow", 0.5f);
    renderer.SetPropertyBlock(block);
    object.AddComponent<OverrideSprite>().overrideTexture(Texture::Create("t", 1, 1));
    app.Step();
    Platform::MaterialPropertyBlock seen;
    renderer.GetPropertyBlock(seen);
    EXPECT_FLOAT_EQ(seen.GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(seen.GetTexture("_MainTex")->name(), "t");

    // Without a sprite renderer it only keeps its block.
    auto& alone = SceneObject::Create("Alone").AddComponent<OverrideSprite>();
    alone.overrideTexture(Texture::Create("u", 1, 1));
    app.Step();
    EXPECT_TRUE(alone.m_block.has_value());
}

}  // namespace
}  // namespace BaseSystem
