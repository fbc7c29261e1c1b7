/*
 * Checks how renderers choose what they draw with and where they are: shared material against own
 * copy, property block overrides, registration with the engine, and world bounds. The fixture
 * gives two mesh renderers one material, so a change made through one can be checked for leaking
 * into the other. A property block is looked at before the renderer's own texture, and it is
 * copied in and out, so the caller's block and the renderer's stay separate. Bounds are derived
 * from the mesh or sprite and the object's transform.
 */
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

using TestSupport::BareApp;

// Compares by component within 1e-4, because rotated and scaled results are not exact in floating
// point; `what` names the quantity in a failure message.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The app is declared first, so it is constructed before the scene objects are created and
// destroyed after the material pointer. The two renderers are references to components the fixture
// does not own, so they must not be used once their object is destroyed.
struct RendererFixture : ::testing::Test {
    HeadlessApp app{BareApp()};
    std::shared_ptr<Material> shared = std::make_shared<Material>(Shader::Find("Cupidora/Lit"), "skin");
    MeshRenderer& first = SceneObject::Create("first").AddComponent<MeshRenderer>();
    MeshRenderer& second = SceneObject::Create("second").AddComponent<MeshRenderer>();

    RendererFixture() {
        // Grey differs from the white a new material starts with, so a copy of this one can be
        // told from a fresh material.
        shared->color(Color(0.5f, 0.5f, 0.5f));
        first.sharedMaterial(shared);
        second.sharedMaterial(shared);
    }
};

TEST_F(RendererFixture, MaterialMakesAPerRendererCopyOnceAndLeavesTheSharedOneAlone) {
    std::shared_ptr<Material> instance = first.material();
    instance->color(Color(1.0f, 0.0f, 0.0f));
    EXPECT_NE(instance, shared);
    EXPECT_EQ(first.sharedMaterial(), instance);  // the renderer now draws its copy
    EXPECT_EQ(first.material(), instance);        // and keeps the same copy
    EXPECT_EQ(instance->name(), "skin (Instance)");
    EXPECT_EQ(shared->color(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(second.sharedMaterial(), shared);
    EXPECT_FALSE(second.hasMaterialInstance());
    // This call gives the second renderer its own copy, so the hasMaterialInstance check has to
    // come before it. The copy is grey because it is taken from the shared material, not from the
    // first renderer's red instance.
    EXPECT_EQ(second.material()->color(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_NE(second.material(), instance);
}

TEST_F(RendererFixture, SettingASharedMaterialLetsTheInstanceGo) {
    std::shared_ptr<Material> instance = first.material();
    // The local pointer keeps the old instance alive after the renderer lets it go, so the new
    // copy cannot get the same address and the inequality below is meaningful.
    first.sharedMaterial(shared);
    EXPECT_FALSE(first.hasMaterialInstance());
    EXPECT_EQ(first.sharedMaterial(), shared);
    std::shared_ptr<Material> fresh = first.material();
    EXPECT_NE(fresh, instance);
    EXPECT_NE(fresh, shared);
}

TEST_F(RendererFixture, MaterialWithoutASharedOneStartsFromTheDefaultShader) {
    auto& bare = SceneObject::Create("bare").AddComponent<SpriteRenderer>();
    ASSERT_EQ(bare.sharedMaterial(), nullptr);
    // With nothing to copy, material() makes a new one instead of returning null; a sprite
    // renderer picks the sprite shader for it.
    std::shared_ptr<Material> m = bare.material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), Shader::Find("Cupidora/Sprite"));
}

TEST_F(RendererFixture, PropertyBlockIsCopiedInAndOutAndAnEmptyOneClearsIt) {
    auto t = Texture::CreateWithoutPixels("t", 1, 1);
    MaterialPropertyBlock block;
    EXPECT_FALSE(first.HasPropertyBlock());
    first.GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetTexture(Shader::kMainTex, t);
    first.SetPropertyBlock(block);
    block.SetFloat("_Cutoff", 1.0f);  // after the hand-over: must not reach the renderer
    EXPECT_TRUE(first.HasPropertyBlock());
    // The override belongs to one renderer, even though both wear the same material.
    EXPECT_FALSE(second.HasPropertyBlock());
    MaterialPropertyBlock out;
    out.SetColor("_Color", Color::black());  // stale content in `out` is replaced
    first.GetPropertyBlock(out);
    EXPECT_EQ(out.GetTexture(Shader::kMainTex), t);
    EXPECT_FALSE(out.HasFloat(Shader::PropertyToID("_Cutoff")));
    EXPECT_FALSE(out.HasColor(Shader::kColor));
    EXPECT_FALSE(shared->HasTexture(Shader::kMainTex));  // a block never edits the material
    // An empty block removes the override altogether: the renderer then reports having none,
    // rather than holding one without entries.
    first.SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(first.HasPropertyBlock());
}

TEST_F(RendererFixture, MainTextureIsTheBlocksOverrideElseTheRenderersOwn) {
    auto own = Texture::CreateWithoutPixels("own", 8, 8);
    auto other = Texture::CreateWithoutPixels("other", 8, 8);
    shared->mainTexture(own);
    auto& spriteRenderer = SceneObject::Create("sprite").AddComponent<SpriteRenderer>();
    spriteRenderer.sprite(Sprite::Create(own, Rect(0, 0, 8, 8)));
    spriteRenderer.sharedMaterial(std::make_shared<Material>(Shader::Find("Cupidora/Sprite")));
    EXPECT_EQ(first.mainTexture(), own);
    EXPECT_EQ(spriteRenderer.mainTexture(), own);  // the sprite's, not the (empty) material's
    // For both renderers the block comes first. Without an entry there, the mesh renderer falls
    // back to its material's texture and the sprite renderer to its sprite's. The second mesh
    // renderer gets no block, so it still reports the shared material's texture at the end.
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", other);
    first.SetPropertyBlock(block);
    spriteRenderer.SetPropertyBlock(block);
    EXPECT_EQ(first.mainTexture(), other);
    EXPECT_EQ(spriteRenderer.mainTexture(), other);
    EXPECT_EQ(second.mainTexture(), own);
}

TEST_F(RendererFixture, RenderersRegisterWhenTheyWakeAndLeaveWhenDestroyed) {
    SceneObject& holder = SceneObject::Create("holder");
    // Deactivated before the component is added: on an active object the renderer would be
    // registered straight away, as the fixture's two are.
    holder.SetActive(false);
    auto& sleeping = holder.AddComponent<SpriteRenderer>();
    auto registered = [&] { return app.engine().Registered(ComponentKind::Renderer); };
    auto has = [&](const Renderer& r) {
        // The lambda above returns the list by value, so it is held in a local; calling it once
        // for begin and once for end would mix iterators of two lists.
        auto list = registered();
        return std::find(list.begin(), list.end(), &r) != list.end();
    };
    EXPECT_TRUE(has(first));
    EXPECT_TRUE(has(second));
    EXPECT_FALSE(has(sleeping));  // not awake while inactive
    holder.SetActive(true);
    EXPECT_TRUE(has(sleeping));
    // The fixture's two renderers and the one just woken.
    EXPECT_EQ(registered().size(), 3u);
    SceneObject::Destroy(&second.gameObject());
    // The registry is read after a step rather than straight after Destroy, so this case promises
    // nothing about the moment in between.
    app.Step();
    EXPECT_EQ(registered().size(), 2u);
    EXPECT_TRUE(has(first));
    EXPECT_TRUE(has(sleeping));
}

TEST_F(RendererFixture, KindTellsTheRenderersApart) {
    auto& s = SceneObject::Create("s").AddComponent<SpriteRenderer>();
    // Asked through the base type, so the answer has to come from the object and not from the
    // static type.
    const Renderer& asMesh = first;
    const Renderer& asSprite = s;
    EXPECT_EQ(asMesh.kind(), RendererKind::Mesh);
    EXPECT_EQ(asSprite.kind(), RendererKind::Sprite);
}

TEST_F(RendererFixture, MeshRendererBoundsAreTheFiltersMeshMovedIntoTheWorld) {
    // Without a filter: a point at the object's position.
    first.transform().position(Vector3(1.0f, 2.0f, 3.0f));
    ExpectNear(first.bounds().center, Vector3(1.0f, 2.0f, 3.0f), "center without mesh");
    ExpectNear(first.bounds().size, Vector3::zero(), "size without mesh");

    auto mesh = std::make_shared<Mesh>("box");
    mesh->vertices({{-1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.5f}});
    first.gameObject().AddComponent<MeshFilter>().sharedMesh(mesh);
    first.transform().localScale(Vector3(2.0f, 1.0f, 1.0f));
    first.transform().localEulerAngles(Vector3(0.0f, 90.0f, 0.0f));  // +z turns toward +x
    EXPECT_EQ(first.mesh(), mesh);
    const Bounds b = first.bounds();
    // Local x extent 2 scaled to 4 lands on z; local z extent 0.5 lands on x.
    ExpectNear(b.size, Vector3(0.5f, 2.0f, 4.0f), "size");
    // The local centre (0, 1, 0.25) is unchanged by the x scale; the turn carries its z of 0.25
    // onto x, and adding the position (1, 2, 3) gives (1.25, 3, 3).
    ExpectNear(b.center, Vector3(1.25f, 3.0f, 3.0f), "center");
}

TEST_F(RendererFixture, SpriteRendererBoundsFollowPivotPixelsPerUnitAndFlips) {
    auto texture = Texture::CreateWithoutPixels("atlas", 256, 128);
    auto& r = SceneObject::Create("icon").AddComponent<SpriteRenderer>();
    // 200 x 100 pixels at 100 per unit make 2 x 1 units. With the pivot in the bottom-left corner,
    // the centre lies (1, 0.5) from the object.
    r.sprite(Sprite::Create(texture, Rect(0, 0, 200, 100), Vector2(0.0f, 0.0f), 100.0f));
    r.transform().position(Vector3(10.0f, 0.0f, 0.0f));
    struct Case {
        bool flipX, flipY;
        Vector3 center;
    };
    // A flip mirrors about the pivot, not about the sprite's centre, so the bounds move: the x
    // offset of 1 becomes -1 and the centre goes from 10 + 1 = 11 to 10 - 1 = 9. The size stays
    // the same.
    for (const Case c : {Case{false, false, {11.0f, 0.5f, 0.0f}}, Case{true, false, {9.0f, 0.5f, 0.0f}},
                         Case{false, true, {11.0f, -0.5f, 0.0f}}, Case{true, true, {9.0f, -0.5f, 0.0f}}}) {
        r.flipX(c.flipX);
        r.flipY(c.flipY);
        const Bounds b = r.bounds();
        ExpectNear(b.size, Vector3(2.0f, 1.0f, 0.0f), "size");
        ExpectNear(b.center, c.center, "center");
    }
}

}  // namespace
}  // namespace Platform
