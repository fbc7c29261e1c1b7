#include "platform/core/AppDefinition.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlWorkPacer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GlCallCounter.h"
#include "support/PixelMatch.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 96;
constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

using TestSupport::Describe;

// Within two steps of 255 on every channel: what a flat, unlit colour comes out as.
::testing::AssertionResult Matches(Color32 actual, Color expected) {
    return TestSupport::NearPixel(actual, Color32::FromColor(expected), 2);
}

// A unit cube around the origin, four vertices a face so every face has its own normal.
std::shared_ptr<Mesh> MakeCube() {
    auto mesh = std::make_shared<Mesh>("cube");
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<uint32_t> triangles;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 n = axes[axis] * side;
            const Vector3 u = axes[(axis + 1) % 3];
            const Vector3 v = axes[(axis + 2) % 3];
            const auto base = static_cast<uint32_t>(vertices.size());
            for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                vertices.push_back((n + u * a + v * b) * 0.5f);
                normals.push_back(n);
            }
            for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) triangles.push_back(base + i);
        }
    }
    mesh->vertices(vertices);
    mesh->normals(normals);
    mesh->triangles(triangles);
    return mesh;
}

struct OffscreenScene : ::testing::Test {
    OffscreenApp app{{"--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight)}};

    void SetUp() override { ASSERT_TRUE(app.booted()) << app.error(); }

    // A camera five units in front of the origin, looking at it along +z.
    Camera& AddCamera() {
        SceneObject& object = SceneObject::Create("Main Camera");
        object.transform().position({0.0f, 0.0f, -5.0f});
        Camera& camera = object.AddComponent<Camera>();
        camera.clearFlags(CameraClearFlags::SolidColor);
        camera.backgroundColor(kBackground);
        return camera;
    }

    MeshRenderer& AddCube(const std::string& name, Vector3 position, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& material) {
        SceneObject& object = SceneObject::Create(name);
        object.transform().position(position);
        object.AddComponent<MeshFilter>().sharedMesh(mesh);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.sharedMaterial(material);
        return renderer;
    }
};

TEST_F(OffscreenScene, ALitCubeFillsTheCentreWithItsShadedColourAndLeavesTheCornersToTheBackground) {
    AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Lit"), "red");
    const Color cubeColor{0.9f, 0.2f, 0.1f, 1.0f};
    material->color(cubeColor);
    AddCube("cube", Vector3::zero(), MakeCube(), material);

    const FrameCapture& frame = app.DrawFrame();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    // The face toward the camera also faces the light: lit, never darker than the ambient floor,
    // never brighter than the colour itself, with the hue kept.
    const Color centre = frame.At(kWidth / 2, kHeight / 2).ToColor();
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(centre[c], cubeColor[c] * 0.5f - 0.01f) << "channel " << c;
        EXPECT_LE(centre[c], cubeColor[c] + 0.01f) << "channel " << c;
    }
    EXPECT_GT(centre.r, centre.g * 3.0f);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_TRUE(Matches(frame.At(x, y), kBackground)) << "corner " << x << "," << y;
    }
    EXPECT_EQ(app.Errors(), "");
}

TEST_F(OffscreenScene, CubesSharingMeshAndMaterialDrawInOneCallEachInItsOwnColour) {
    const Camera& camera = AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
    auto mesh = MakeCube();
    // A row of small cubes; the outer two carry their own colour in a property block.
    const Color left{1.0f, 0.0f, 0.0f, 1.0f};
    const Color right{0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        MeshRenderer& r = AddCube("cube" + std::to_string(i),
                                  {-1.2f + 0.6f * static_cast<float>(i), 0.0f, 0.0f}, mesh, material);
        r.transform().localScale({0.5f, 0.5f, 0.5f});
        if (i == 0 || i == 4) {
            MaterialPropertyBlock block;
            block.SetColor(Shader::kColor, i == 0 ? left : right);
            r.SetPropertyBlock(block);
        }
    }
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(app.backend().drawCalls(), 1);
    const Vector3 leftPixel = camera.WorldToScreenPoint({-1.2f, 0.0f, -0.25f});
    const Vector3 middlePixel = camera.WorldToScreenPoint({0.0f, 0.0f, -0.25f});
    const Vector3 rightPixel = camera.WorldToScreenPoint({1.2f, 0.0f, -0.25f});
    EXPECT_TRUE(
        Matches(frame.At(static_cast<int32_t>(leftPixel.x), static_cast<int32_t>(leftPixel.y)), left));
    EXPECT_TRUE(Matches(frame.At(static_cast<int32_t>(middlePixel.x), static_cast<int32_t>(middlePixel.y)),
                        Color::white()));
    EXPECT_TRUE(
        Matches(frame.At(static_cast<int32_t>(rightPixel.x), static_cast<int32_t>(rightPixel.y)), right));
}

TEST_F(OffscreenScene, MeshesOutsideTheViewAreCulledAndOneReachingIntoItStillDraws) {
    const Camera& camera = AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
    // Each cube its own mesh, so each would take a draw call of its own if it were drawn.
    AddCube("far left", {-20.0f, 0.0f, 0.0f}, MakeCube(), material);
    AddCube("behind the camera", {0.0f, 0.0f, -10.0f}, MakeCube(), material);
    // Its centre is outside the right edge of the view; its left end reaches over the edge.
    const Vector3 edgeCentre{camera.ViewportToWorldPoint({1.0f, 0.5f, 5.0f}).x + 0.5f, 0.0f, 0.0f};
    MeshRenderer& edge = AddCube("at the edge", edgeCentre, MakeCube(), material);
    edge.transform().localScale({2.0f, 1.0f, 1.0f});

    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(app.backend().drawCalls(), 1);
    EXPECT_EQ(app.backend().culledRenderers(), 2);
    EXPECT_TRUE(Matches(frame.At(kWidth - 2, kHeight / 2), Color::white())) << "the cube at the edge";
    EXPECT_TRUE(Matches(frame.At(1, kHeight / 2), kBackground)) << "nothing shows at the left edge";
}

TEST_F(OffscreenScene, CullingFollowsMovesMeshChangesAndNewRenderersBetweenFrames) {
    AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
    MeshRenderer& cube = AddCube("cube", {-20.0f, 0.0f, 0.0f}, MakeCube(), material);
    app.DrawFrame();
    EXPECT_EQ(app.backend().drawCalls(), 0);
    // Moved into view after a frame that culled it: it draws.
    cube.transform().position({0.0f, 0.0f, 0.0f});
    const FrameCapture& moved = app.DrawFrame();
    EXPECT_EQ(app.backend().drawCalls(), 1);
    EXPECT_TRUE(Matches(moved.At(kWidth / 2, kHeight / 2), Color::white()));
    // Its filter given a mesh far to one side: culled again.
    auto offside = std::make_shared<Mesh>("offside");
    offside->vertices({{30, -1, -1}, {30, 1, -1}, {31, 1, -1}});
    offside->triangles({0, 1, 2});
    cube.gameObject().GetComponent<MeshFilter>()->sharedMesh(offside);
    app.DrawFrame();
    EXPECT_EQ(app.backend().culledRenderers(), 1);
    // A renderer added while nothing else changed shows in the next frame.
    AddCube("late", {0.0f, 0.0f, 0.0f}, MakeCube(), material);
    const FrameCapture& late = app.DrawFrame();
    EXPECT_EQ(app.backend().drawCalls(), 1);
    EXPECT_TRUE(Matches(late.At(kWidth / 2, kHeight / 2), Color::white()));
}

std::shared_ptr<Texture> Flat(const char* name, Color32 colour) {
    auto texture = Texture::Create(name, 1, 1);
    texture->SetPixels({colour});
    return texture;
}

TEST_F(OffscreenScene, MeshTexturesComeFromTheMaterialOrThePropertyBlockAndFollowTheirRevisions) {
    AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "textured");
    auto blue = Flat("blue", {0, 0, 255, 255});
    material->mainTexture(blue);
    auto mesh = MakeCube();
    MeshRenderer& cube = AddCube("cube", Vector3::zero(), mesh, material);
    const int32_t cx = kWidth / 2;
    const int32_t cy = kHeight / 2;

    EXPECT_TRUE(Matches(app.DrawFrame().At(cx, cy), {0, 0, 1, 1})) << "the material's texture";
    blue->SetPixels({Color32{255, 255, 0, 255}});
    EXPECT_TRUE(Matches(app.DrawFrame().At(cx, cy), {1, 1, 0, 1})) << "new pixels are uploaded again";
    MaterialPropertyBlock block;
    block.SetTexture(Shader::kMainTex, Flat("green", {0, 255, 0, 255}));
    cube.SetPropertyBlock(block);
    EXPECT_TRUE(Matches(app.DrawFrame().At(cx, cy), {0, 1, 0, 1})) << "the block's texture wins";

    // Moving every vertex two units to the right takes the cube out of the centre.
    std::vector<Vector3> moved = mesh->vertices();
    for (Vector3& v : moved) v.x += 2.0f;
    mesh->vertices(moved);
    EXPECT_TRUE(Matches(app.DrawFrame().At(cx, cy), kBackground)) << "a changed mesh is uploaded again";
}

// A 2 x 1 texture, red on the left and green on the right, drawn as a 2 x 1 unit sprite.
SpriteRenderer& AddTwoColourSprite() {
    auto texture = Texture::Create("halves", 2, 1);
    texture->SetPixels({Color32{255, 0, 0, 255}, Color32{0, 255, 0, 255}});
    texture->filterMode(FilterMode::Point);
    auto sprite = Sprite::Create(texture, {0, 0, 2, 1}, {0.5f, 0.5f}, 1.0f);
    SceneObject& object = SceneObject::Create("sprite");
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite(sprite);
    return renderer;
}

// One mesh drawn with two textures of one kind: both are layers of one texture array, so the cubes
// share one draw. A steady frame sends the item data in one upload (the item texture), points no
// attribute anew and sends no mesh or texture, while every cube still shows its own texture. Sprites
// with two textures share one upload too.
TEST_F(OffscreenScene, ASteadyFrameUploadsOnceAPassAndMovesNoAttribute) {
    const Camera& camera = AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "textured");
    auto mesh = MakeCube();
    const Color32 colours[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    std::shared_ptr<Texture> textures[2] = {Flat("red", colours[0]), Flat("blue", colours[1])};
    for (int i = 0; i < 4; ++i) {
        MeshRenderer& r = AddCube("cube" + std::to_string(i), {-1.5f + 1.0f * static_cast<float>(i), 1.0f, 0.0f},
                                  mesh, material);
        r.transform().localScale({0.5f, 0.5f, 0.5f});
        MaterialPropertyBlock block;
        block.SetTexture(Shader::kMainTex, textures[i % 2]);
        r.SetPropertyBlock(block);
    }
    for (int i = 0; i < 2; ++i) {
        SpriteRenderer& sprite = AddTwoColourSprite();
        sprite.transform().position({-0.8f + 1.6f * static_cast<float>(i), -1.5f, 0.0f});
        sprite.sprite(Sprite::Create(textures[i], {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f));
    }
    app.DrawFrame();
    TestSupport::GlCallCounter counter;
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(counter.calls("glBufferData") + counter.calls("glBufferSubData"), 1) << "the sprites'\n"
                                                                                   << counter.Summary();
    EXPECT_EQ(counter.calls("glTexSubImage2D"), 1) << "the items'\n" << counter.Summary();
    EXPECT_EQ(counter.calls("glTexSubImage3D") + counter.calls("glTexImage3D"), 0) << counter.Summary();
    EXPECT_EQ(counter.calls("glTexImage2D"), 0) << counter.Summary();
    EXPECT_EQ(counter.calls("glVertexAttribPointer"), 0) << counter.Summary();
    EXPECT_EQ(counter.draws(), 3) << "one for the cubes, one for each sprite texture\n" << counter.Summary();
    EXPECT_EQ(app.backend().drawCalls(), 3);
    for (int i = 0; i < 2; ++i) {
        const Vector3 p = camera.WorldToScreenPoint({-1.5f + 1.0f * static_cast<float>(i), 1.0f, -0.25f});
        EXPECT_TRUE(Matches(frame.At(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)),
                            colours[i].ToColor()))
            << "cube " << i;
    }
}

// What a scene builds out of sight (here a cube behind the camera) has its mesh and its texture's
// array layer uploaded while it loads, so the frame that first shows it sends neither: only the
// camera's batch, whose pieces changed, and the item data.
TEST_F(OffscreenScene, AHiddenRendererIsUploadedBeforeTheFrameThatShowsIt) {
    AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "textured");
    material->mainTexture(Flat("red", {255, 0, 0, 255}));
    MeshRenderer& cube = AddCube("cube", {0.0f, 0.0f, -10.0f}, MakeCube(), material);
    EXPECT_TRUE(Matches(app.DrawFrame().At(kWidth / 2, kHeight / 2), kBackground)) << "behind the camera";
    cube.transform().position(Vector3::zero());
    TestSupport::GlCallCounter counter;
    EXPECT_TRUE(Matches(app.DrawFrame().At(kWidth / 2, kHeight / 2), {1, 0, 0, 1})) << "in view";
    EXPECT_EQ(counter.calls("glTexImage3D") + counter.calls("glTexSubImage3D"), 0) << counter.Summary();
    EXPECT_EQ(counter.calls("glTexImage2D"), 0) << counter.Summary();
    EXPECT_EQ(counter.calls("glBufferData"), 2) << "the batch's vertices and indices alone\n"
                                                << counter.Summary();
}

// What arrives hidden in a running scene (a copied-in actor out of view) is uploaded ahead, a few
// textures a frame, and before the frame's first draw: a software GL has an upload into an array
// the frame has drawn from wait for those draws. A frame after one that uploaded takes none.
TEST_F(OffscreenScene, UploadsMadeAheadComeBeforeTheFramesFirstDraw) {
    AddCamera();
    auto shown = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "shown");
    shown->mainTexture(Flat("shown", {0, 0, 255, 255}));
    AddCube("shown", Vector3::zero(), MakeCube(), shown);
    (void)app.DrawFrame();
    (void)app.DrawFrame();
    constexpr int kHidden = 6;
    for (int i = 0; i < kHidden; ++i) {
        auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "hidden");
        material->mainTexture(
            Flat(("hidden" + std::to_string(i)).c_str(), {static_cast<uint8_t>(40 * i), 0, 0, 255}));
        AddCube("hidden" + std::to_string(i), {0.0f, 0.0f, -10.0f}, MakeCube(), material);
    }
    TestSupport::GlCallCounter counter;
    int64_t uploads = 0;
    for (int frame = 0; frame < 2 * kHidden; ++frame) {
        counter.Reset();
        (void)app.DrawFrame();
        const int64_t frameUploads = counter.calls("glTexImage3D") + counter.calls("glTexSubImage3D");
        EXPECT_LE(frameUploads, 2) << "frame " << frame;
        EXPECT_EQ(counter.uploadsAfterFirstDraw(), 0) << "frame " << frame << "\n" << counter.Summary();
        uploads += frameUploads;
    }
    EXPECT_EQ(uploads, kHidden) << "every hidden texture, once";
    EXPECT_EQ(app.Errors(), "");
}

// Garments of a set that lives as long as the process (the play's are) outlive every actor that
// wore them: once no renderer wears one, its layer is freed at the next sweep and taken by the
// next garment worn, so a long run that dresses its actors in ever more of the set keeps one array
// of the first size rather than one that doubles with every garment ever worn.
TEST_F(OffscreenScene, TexturesNoRendererWearsAnyMoreGiveTheirLayersToTheNextOnes) {
    constexpr int32_t kSweep = 300;  // frames between the renderer's sweeps
    constexpr int32_t kCubes = 4;
    constexpr int32_t kOutfits = 12;
    const Camera& camera = AddCamera();
    std::vector<std::shared_ptr<Texture>> garments;  // the set: every one stays alive
    for (int32_t i = 0; i < kCubes * kOutfits; ++i) {
        garments.push_back(Flat(("garment" + std::to_string(i)).c_str(),
                                {static_cast<uint8_t>(i * 5), 255, static_cast<uint8_t>(255 - i * 5), 255}));
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (int32_t c = 0; c < kCubes; ++c) {
        materials.push_back(std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "cloth"));
        AddCube("actor" + std::to_string(c), {-1.5f + static_cast<float>(c), 0.0f, 0.0f}, MakeCube(),
                materials.back())
            .transform()
            .localScale({0.5f, 0.5f, 0.5f});
    }
    const GlRenderer& renderer = *app.backend().renderer();
    for (int32_t outfit = 0; outfit < kOutfits; ++outfit) {
        for (int32_t c = 0; c < kCubes; ++c)
            materials[static_cast<size_t>(c)]->mainTexture(garments[static_cast<size_t>(outfit * kCubes + c)]);
        for (int32_t f = 0; f < kSweep; ++f) static_cast<void>(app.DrawFrame());
    }
    const GlTextureArrays& arrays = renderer.textureArrays();
    ASSERT_EQ(arrays.arrays(), 1u);
    EXPECT_EQ(arrays.capacity(0), 16) << "the first size: only the outfit worn now holds layers";
    EXPECT_LE(arrays.size(), static_cast<size_t>(2 * kCubes)) << "the last two outfits at most";
    // The outfit worn now still draws from its layers.
    const FrameCapture& frame = app.DrawFrame();
    const Color32 expected = garments.back()->pixels()[0];
    const Vector3 last = camera.WorldToScreenPoint({1.5f, 0.0f, -0.25f});
    EXPECT_TRUE(TestSupport::NearPixel(frame.At(static_cast<int32_t>(last.x), static_cast<int32_t>(last.y)),
                                       expected, 2));
    EXPECT_EQ(app.Errors(), "");
}

// A scene load's warm-up makes the GL copies of what is hidden (an inactive cube, a sprite not yet
// shown, an image on an inactive canvas) and issues its draws out of sight: the next frame is the
// same picture, and showing the hidden ones later uploads and compiles nothing.
TEST_F(OffscreenScene, AWarmedSceneShowsItsHiddenPartsLaterWithoutUploadsAndDrawsTheSamePicture) {
    AddCamera();
    auto shown = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "shown");
    shown->mainTexture(Flat("green", {0, 255, 0, 255}));
    AddCube("shown", {1.5f, 0.0f, 0.0f}, MakeCube(), shown);
    // The run goes on, so its first frame is followed by a warm-up of what was there.
    const FrameCapture before = app.DrawFrame();
    auto hiddenMaterial = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "hidden");
    hiddenMaterial->mainTexture(Flat("red", {255, 0, 0, 255}));
    MeshRenderer& hidden = AddCube("hidden", {-1.5f, 0.0f, 0.0f}, MakeCube(), hiddenMaterial);
    hidden.gameObject().SetActive(false);
    SpriteRenderer& sprite = AddTwoColourSprite();
    sprite.transform().position({0.0f, 1.5f, 0.0f});
    sprite.gameObject().SetActive(false);
    SceneObject& canvasObject = SceneObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& imageObject = SceneObject::Create("Image", &canvasObject.transform());
    RectTransform& rect = RectTransform::Of(imageObject);
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.25f, 0.25f};
    rect.sizeDelta = {0.0f, 0.0f};
    Image& image = imageObject.AddComponent<Image>();
    auto odd = Texture::Create("odd", 3, 5);  // neither side a power of two: sampled its own way
    odd->SetPixels(std::vector<Color32>(15, Color32{0, 0, 255, 255}));
    image.sprite = Sprite::Create(odd, {0, 0, 3, 5}, {0.5f, 0.5f}, 1.0f);
    canvasObject.SetActive(false);

    // What a scene load calls.
    TestSupport::GlCallCounter counter;
    app.backend().SceneLoaded(app.engine());
    EXPECT_GE(counter.calls("glTexImage2D"), 3) << "the hidden cube's, the sprite's and the image's\n"
                                                << counter.Summary();
    EXPECT_GT(counter.draws(), 0) << "each kind of draw issued once";
    const FrameCapture& after = app.DrawFrame();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    EXPECT_TRUE(after.pixels == before.pixels) << "the warm-up drew nothing in view";

    hidden.gameObject().SetActive(true);
    sprite.gameObject().SetActive(true);
    canvasObject.SetActive(true);
    counter.Reset();
    const FrameCapture& shownFrame = app.DrawFrame();
    EXPECT_TRUE(Matches(shownFrame.At(8, kHeight / 2), {1, 0, 0, 1})) << "the hidden cube shows";
    EXPECT_TRUE(Matches(shownFrame.At(4, 4), {0, 0, 1, 1})) << "the image shows";
    for (const char* call : {"glTexImage2D", "glTexImage3D", "glTexSubImage3D", "glGenerateMipmap", "glCompileShader"}) {
        EXPECT_EQ(counter.calls(call), 0) << call << "\n" << counter.Summary();
    }
    // The one 2D texture sent is the batch's item data, which changes with the pieces it holds.
    EXPECT_LE(counter.calls("glTexSubImage2D"), 1) << counter.Summary();
}

TEST_F(OffscreenScene, ASpriteDrawsItsTextureAndFlipXMirrorsIt) {
    AddCamera();
    SpriteRenderer& sprite = AddTwoColourSprite();
    struct Case {
        bool flipX;
        Color leftSide, rightSide;
    };
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    for (const Case& c : {Case{false, red, green}, Case{true, green, red}}) {
        sprite.flipX(c.flipX);
        const FrameCapture& frame = app.DrawFrame();
        // The sprite spans about 33 pixels across the middle of the 64-pixel screen.
        EXPECT_TRUE(Matches(frame.At(kWidth / 2 - 8, kHeight / 2), c.leftSide)) << "flipX " << c.flipX;
        EXPECT_TRUE(Matches(frame.At(kWidth / 2 + 8, kHeight / 2), c.rightSide)) << "flipX " << c.flipX;
        EXPECT_TRUE(Matches(frame.At(2, kHeight / 2), kBackground)) << "flipX " << c.flipX;
    }
}

TEST_F(OffscreenScene, ASpriteBlendsByItsAlphaAndAnAlphaAboveOneDrawsOpaque) {
    AddCamera();
    SpriteRenderer& sprite = AddTwoColourSprite();
    const Color red{1, 0, 0, 1};
    struct Case {
        float alpha;
        Color expected;
    };
    const Case cases[] = {
        {2.0f, red}, {0.5f, Color{0.55f, 0.1f, 0.15f, 1.0f}},  // halfway between red and the background
    };
    for (const Case& c : cases) {
        sprite.color({1.0f, 1.0f, 1.0f, c.alpha});
        const FrameCapture& frame = app.DrawFrame();
        EXPECT_TRUE(Matches(frame.At(kWidth / 2 - 8, kHeight / 2), c.expected)) << "alpha " << c.alpha;
    }
}

TEST_F(OffscreenScene, AFilledImageCoversOnlyTheFilledPartOfItsRectangle) {
    SceneObject& canvasObject = SceneObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& imageObject = SceneObject::Create("Fill", &canvasObject.transform());
    RectTransform::Of(imageObject).Stretch();
    Image& image = imageObject.AddComponent<Image>();
    image.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    image.type = Image::Type::Filled;

    struct Case {
        Image::FillMethod method;
        int32_t origin;
        bool clockwise;
        float amount;
        // Probes in quarters of the screen: x, y and whether the fill covers them.
        std::vector<std::tuple<float, float, bool>> probes;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.5f, {{0.25f, 0.5f, true}, {0.75f, 0.5f, false}}},
        {Image::FillMethod::Horizontal, 1, true, 0.5f, {{0.25f, 0.5f, false}, {0.75f, 0.5f, true}}},
        {Image::FillMethod::Vertical, 0, true, 0.25f, {{0.5f, 0.1f, true}, {0.5f, 0.4f, false}}},
        // From the bottom, clockwise: the bottom-left quarter first.
        {Image::FillMethod::Radial360,
         0,
         true,
         0.25f,
         {{0.25f, 0.25f, true}, {0.75f, 0.25f, false}, {0.25f, 0.75f, false}}},
        {Image::FillMethod::Radial360,
         0,
         false,
         0.25f,
         {{0.25f, 0.25f, false}, {0.75f, 0.25f, true}, {0.25f, 0.75f, false}}},
        {Image::FillMethod::Radial360, 0, true, 1.0f, {{0.1f, 0.1f, true}, {0.9f, 0.9f, true}}},
        {Image::FillMethod::Horizontal, 0, true, 0.0f, {{0.25f, 0.5f, false}}},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount(c.amount);
        const FrameCapture& frame = app.DrawFrame();
        for (const auto& [fx, fy, covered] : c.probes) {
            const Color32 p = frame.At(static_cast<int32_t>(fx * kWidth), static_cast<int32_t>(fy * kHeight));
            EXPECT_EQ(p.r > 200 && p.g < 30, covered)
                << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
                << " at " << fx << "," << fy << ": " << Describe(p);
        }
    }
}

// A software GL is handed a very long instanced run in parts, each a piece of its own, and every
// instance still draws: the run's first and last cubes go out in different draws.
TEST_F(OffscreenScene, ALongRunOnASoftwareGlGoesOutInPiecesAndEveryInstanceStillDraws) {
    const Camera& camera = AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
    auto mesh = MakeCube();
    const uint64_t trianglesPerCube = mesh->triangles().size() / 3;
    const size_t perDraw = GlWorkPacer::kTrianglesPerDraw / trianglesPerCube;
    const size_t count = perDraw * 2 + 10;
    const Color early{0.0f, 0.0f, 1.0f, 1.0f};
    const Color lastOne{1.0f, 0.0f, 0.0f, 1.0f};
    // All but the last stand on one spot on the left; the last alone on the right.
    for (size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        MeshRenderer& r =
            AddCube("cube" + std::to_string(i), {last ? 0.8f : -0.8f, 0.0f, 0.0f}, mesh, material);
        r.transform().localScale({0.5f, 0.5f, 0.5f});
        MaterialPropertyBlock block;
        block.SetColor(Shader::kColor, last ? lastOne : early);
        r.SetPropertyBlock(block);
    }
    const uint64_t before = app.backend().pacedPieces();
    const FrameCapture& frame = app.DrawFrame();
    const uint64_t pieces = app.backend().pacedPieces() - before;
    if (pieces == 0) GTEST_SKIP() << "the GL here is not a software rasterizer, so nothing is paced";
    EXPECT_EQ(app.backend().drawCalls(), 3);
    // The frame's start, then one before each draw that would overflow the piece begun.
    EXPECT_EQ(pieces, 3u);
    const Vector3 leftPixel = camera.WorldToScreenPoint({-0.8f, 0.0f, -0.25f});
    const Vector3 rightPixel = camera.WorldToScreenPoint({0.8f, 0.0f, -0.25f});
    EXPECT_TRUE(
        Matches(frame.At(static_cast<int32_t>(leftPixel.x), static_cast<int32_t>(leftPixel.y)), early));
    EXPECT_TRUE(
        Matches(frame.At(static_cast<int32_t>(rightPixel.x), static_cast<int32_t>(rightPixel.y)), lastOne));
}

// A square texture of one colour.
std::shared_ptr<Texture> Filled(const char* name, int32_t size, Color32 colour) {
    auto texture = Texture::Create(name, size, size);
    texture->SetPixels(std::vector<Color32>(static_cast<size_t>(size * size), colour));
    return texture;
}

// One unit square facing the camera (its normal toward -z), about the origin.
std::shared_ptr<Mesh> MakeQuad() {
    auto mesh = std::make_shared<Mesh>("quad");
    mesh->vertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
    mesh->normals(std::vector<Vector3>(4, Vector3{0.0f, 0.0f, -1.0f}));
    mesh->uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->triangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// A flat grid of `n` x `n` vertices filling a unit square facing the camera.
std::shared_ptr<Mesh> MakeGrid(int32_t n) {
    auto mesh = std::make_shared<Mesh>("grid");
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            vertices.push_back({static_cast<float>(x) / static_cast<float>(n - 1) - 0.5f,
                                static_cast<float>(y) / static_cast<float>(n - 1) - 0.5f, 0.0f});
        }
    }
    for (int32_t y = 0; y + 1 < n; ++y) {
        for (int32_t x = 0; x + 1 < n; ++x) {
            const auto i = static_cast<uint32_t>(y * n + x);
            const auto w = static_cast<uint32_t>(n);
            for (const uint32_t k : {i, i + w, i + w + 1, i, i + w + 1, i + 1}) triangles.push_back(k);
        }
    }
    mesh->vertices(vertices);
    mesh->triangles(triangles);
    return mesh;
}

Color32 PixelAt(const FrameCapture& frame, const Camera& camera, Vector3 world) {
    const Vector3 p = camera.WorldToScreenPoint(world);
    return frame.At(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

// Textures of two sizes are layers of two arrays; a cube with no texture draws white within the
// first array's draw, so the three cubes take two draws.
TEST_F(OffscreenScene, TexturesOfTwoSizesAndNoTextureAllDrawTheirOwnInTwoDraws) {
    const Camera& camera = AddCamera();
    auto mesh = MakeCube();
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    struct Case {
        float x;
        std::shared_ptr<Texture> texture;
        Color expected;
    };
    const Case cases[] = {{-1.2f, Filled("red", 2, Color32::FromColor(red)), red},
                          {0.0f, Filled("blue", 4, Color32::FromColor(blue)), blue},
                          {1.2f, nullptr, Color::white()}};
    for (const Case& c : cases) {
        auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
        material->mainTexture(c.texture);
        AddCube("cube", {c.x, 0.0f, 0.0f}, mesh, material).transform().localScale({0.8f, 0.8f, 0.8f});
    }
    const FrameCapture& frame = app.DrawFrame();
    for (const Case& c : cases) {
        EXPECT_TRUE(Matches(PixelAt(frame, camera, {c.x, 0.0f, -0.4f}), c.expected)) << "cube at " << c.x;
    }
    EXPECT_EQ(app.backend().drawCalls(), 2);
}

// Blended pieces draw far to near even when they share one draw: three half-transparent squares of
// one mesh, each with its own texture of one array, one behind the other.
TEST_F(OffscreenScene, BlendedMeshesSharingADrawStillBlendBackToFront) {
    AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "glass");
    material->renderQueue(3000);
    auto mesh = MakeQuad();
    const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Made near to far, so collection order alone would draw them the wrong way round.
    for (int i = 0; i < 3; ++i) {
        MeshRenderer& r =
            AddCube("square" + std::to_string(i), {0.0f, 0.0f, static_cast<float>(i)}, mesh, material);
        r.transform().localScale({3.0f, 3.0f, 1.0f});
        MaterialPropertyBlock block;
        block.SetTexture(Shader::kMainTex, Flat("layer", Color32::FromColor(colours[i])));
        block.SetColor(Shader::kColor, {1.0f, 1.0f, 1.0f, 0.5f});
        r.SetPropertyBlock(block);
    }
    Color expected = kBackground;
    for (int i = 2; i >= 0; --i) {
        for (int c = 0; c < 3; ++c) expected[c] = expected[c] * 0.5f + colours[i][c] * 0.5f;
    }
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_TRUE(Matches(frame.At(kWidth / 2, kHeight / 2), expected));
    EXPECT_EQ(app.backend().drawCalls(), 1);
}

// Lit pieces turned, stretched and mirrored, in two texture arrays and none: drawn from the batch
// and drawn instanced, the picture is the same, with fewer draws from the batch.
TEST_F(OffscreenScene, BatchedAndInstancedDrawingShowTheSamePicture) {
    AddCamera();
    auto lit = std::make_shared<Material>(Shader::Find("Cupidora/Lit"), "lit");
    std::shared_ptr<Mesh> meshes[2] = {MakeCube(), MakeCube()};
    std::shared_ptr<Texture> textures[3] = {Filled("a", 2, {250, 120, 40, 255}),
                                            Filled("b", 4, {60, 200, 90, 255}), nullptr};
    for (int i = 0; i < 9; ++i) {
        const float fi = static_cast<float>(i);
        MeshRenderer& r = AddCube(
            "piece" + std::to_string(i),
            {-1.2f + 1.2f * static_cast<float>(i % 3), -1.6f + 1.6f * static_cast<float>(i / 3), 0.0f},
            meshes[i % 2], lit);
        r.transform().eulerAngles({20.0f * fi, 35.0f + 10.0f * fi, 5.0f * fi});
        r.transform().localScale({i == 4 ? -0.7f : 0.7f, 0.5f + 0.05f * fi, 0.6f});
        MaterialPropertyBlock block;
        if (textures[i % 3] != nullptr) block.SetTexture(Shader::kMainTex, textures[i % 3]);
        block.SetColor(Shader::kColor, {1.0f, 0.9f, 0.8f, 1.0f});
        r.SetPropertyBlock(block);
    }
    GlRenderer& renderer = *app.backend().renderer();
    const FrameCapture batched = app.DrawFrame();
    const int32_t batchedDraws = app.backend().drawCalls();
    renderer.batching(false);
    const FrameCapture& instanced = app.DrawFrame();
    renderer.batching(true);
    EXPECT_EQ(batchedDraws, 2);
    EXPECT_GT(app.backend().drawCalls(), batchedDraws);
    ASSERT_EQ(batched.pixels.size(), instanced.pixels.size());
    int32_t differing = 0;
    for (size_t i = 0; i < batched.pixels.size(); ++i) {
        const Color32 a = batched.pixels[i];
        const Color32 b = instanced.pixels[i];
        if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1) ++differing;
    }
    EXPECT_EQ(differing, 0);
}

// A mirroring scale turns the piece inside out; its normals must still face out, so it is lit as
// the unmirrored piece, from the batch and instanced alike.
TEST_F(OffscreenScene, AMirroredPieceIsLitAsItsOriginal) {
    AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Lit"), "lit");
    material->color({0.9f, 0.6f, 0.3f, 1.0f});
    MeshRenderer& cube = AddCube("cube", Vector3::zero(), MakeCube(), material);
    cube.transform().eulerAngles({0.0f, 30.0f, 0.0f});
    GlRenderer& renderer = *app.backend().renderer();
    for (const bool batching : {true, false}) {
        renderer.batching(batching);
        cube.transform().localScale({1.0f, 1.0f, 1.0f});
        const Color32 plain = app.DrawFrame().At(kWidth / 2 - 6, kHeight / 2);
        cube.transform().localScale({-1.0f, 1.0f, 1.0f});
        const Color32 mirrored = app.DrawFrame().At(kWidth / 2 - 6, kHeight / 2);
        EXPECT_TRUE(Matches(mirrored, plain.ToColor())) << "batching " << batching;
    }
    renderer.batching(true);
}

// The batch holds its pieces in their own space: moving one, or giving it another texture of the
// same array, sends only the item data; a changed mesh builds the batch again.
TEST_F(OffscreenScene, MovingABatchedPieceSendsOnlyItsItemData) {
    const Camera& camera = AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
    auto mesh = MakeCube();
    MeshRenderer& cube = AddCube("cube", {-1.0f, 0.0f, 0.0f}, mesh, material);
    auto red = Flat("red", {255, 0, 0, 255});
    auto green = Flat("green", {0, 255, 0, 255});
    MaterialPropertyBlock block;
    block.SetTexture(Shader::kMainTex, red);
    cube.SetPropertyBlock(block);
    app.DrawFrame();
    MaterialPropertyBlock other;
    other.SetTexture(Shader::kMainTex, green);
    AddCube("warm", {0.0f, 0.0f, -10.0f}, mesh, material).SetPropertyBlock(other);  // uploads green, unseen
    app.DrawFrame();

    cube.transform().position({1.0f, 0.0f, 0.0f});
    cube.SetPropertyBlock(other);
    TestSupport::GlCallCounter counter;
    const FrameCapture& moved = app.DrawFrame();
    EXPECT_EQ(counter.calls("glBufferData") + counter.calls("glBufferSubData"), 0) << counter.Summary();
    EXPECT_EQ(counter.calls("glTexSubImage3D"), 0) << counter.Summary();
    EXPECT_EQ(counter.calls("glTexSubImage2D"), 1) << counter.Summary();
    EXPECT_TRUE(Matches(PixelAt(moved, camera, {1.0f, 0.0f, -0.5f}), {0, 1, 0, 1})) << "moved and green";
    EXPECT_TRUE(Matches(PixelAt(moved, camera, {-1.0f, 0.0f, -0.5f}), kBackground)) << "gone from before";

    std::vector<Vector3> lowered = mesh->vertices();
    for (Vector3& v : lowered) v.y -= 1.5f;
    mesh->vertices(lowered);
    counter.Reset();
    const FrameCapture& changed = app.DrawFrame();
    EXPECT_EQ(counter.calls("glBufferData"), 4) << "the mesh's two buffers and the batch's two\n"
                                                << counter.Summary();
    EXPECT_TRUE(Matches(PixelAt(changed, camera, {1.0f, 0.0f, -0.5f}), kBackground)) << "lowered";
    EXPECT_TRUE(Matches(PixelAt(changed, camera, {1.0f, -1.5f, -0.5f}), {0, 1, 0, 1})) << "lowered";
}

// A mesh too large for the batch, and a crowd of copies of a small one, are instanced draws of their
// own; a few small pieces still share the batch's.
TEST_F(OffscreenScene, ALargeMeshAndACrowdOfCopiesAreDrawnInstanced) {
    const Camera& camera = AddCamera();
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
    auto small = MakeCube();
    auto crowd = MakeCube();
    const int32_t side = 33;
    ASSERT_GT(side * side, GlRenderer::kBatchMeshVertices);
    AddCube("large", {-1.0f, 1.2f, 0.0f}, MakeGrid(side), material);
    AddCube("small", {1.0f, 1.2f, 0.0f}, small, material).transform().localScale({0.5f, 0.5f, 0.5f});
    const size_t copies = GlRenderer::kBatchGroupVertices / crowd->vertices().size() + 1;
    for (size_t i = 0; i < copies; ++i) {
        AddCube("crowd", {0.0f, -1.2f, 0.0f}, crowd, material).transform().localScale({0.5f, 0.5f, 0.5f});
    }
    // The scene's first frame also primes each kind of draw once; the second is the steady one.
    app.DrawFrame();
    TestSupport::GlCallCounter counter;
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(counter.calls("glDrawElementsInstanced"), 2) << counter.Summary();
    EXPECT_EQ(counter.calls("glDrawElements"), 1) << counter.Summary();
    for (const Vector3 p :
         {Vector3{-1.0f, 1.2f, 0.0f}, Vector3{1.0f, 1.2f, -0.25f}, Vector3{0.0f, -1.2f, -0.25f}}) {
        EXPECT_TRUE(Matches(PixelAt(frame, camera, p), Color::white())) << p.x << "," << p.y;
    }
}

// Two cameras, each over half the screen and seeing a cube of its own layer: each keeps a batch of
// its own, so a steady frame builds neither again, and each half shows its own cube.
TEST_F(OffscreenScene, EachCameraKeepsItsOwnBatch) {
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
    const Color colours[2] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 2; ++i) {
        Camera& camera = AddCamera();
        camera.rect({0.5f * static_cast<float>(i), 0.0f, 0.5f, 1.0f});
        camera.cullingMask(1 << (8 + i));
        camera.depth(static_cast<float>(i));
        if (i == 1) camera.clearFlags(CameraClearFlags::Depth);
        MeshRenderer& cube = AddCube("cube" + std::to_string(i), Vector3::zero(), MakeCube(), material);
        cube.gameObject().layer(8 + i);
        MaterialPropertyBlock block;
        block.SetColor(Shader::kColor, colours[i]);
        cube.SetPropertyBlock(block);
    }
    app.DrawFrame();
    TestSupport::GlCallCounter counter;
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(counter.calls("glBufferData") + counter.calls("glBufferSubData"), 0) << counter.Summary();
    EXPECT_EQ(counter.calls("glTexSubImage2D"), 2) << "each camera's item data\n" << counter.Summary();
    EXPECT_TRUE(Matches(frame.At(kWidth / 4, kHeight / 2), colours[0]));
    EXPECT_TRUE(Matches(frame.At(kWidth * 3 / 4, kHeight / 2), colours[1]));
}

// A scene load replaces one scene's textures with another's: the new ones take the room the gone
// ones leave in their array, so loads that each bring as many textures as the last keep the array
// at its first size (an array never shrinks, and one doubled at a load held its size for good).
TEST(OffscreenSceneLoad, TheNewScenesTexturesTakeTheLayersOfTheGoneScenesTextures) {
    constexpr int kTextures = 12;  // more than half of an array's first 16 layers
    const auto build = [](uint8_t red) {
        return [red] {
            SceneObject& eye = SceneObject::Create("Main Camera");
            eye.transform().position({0.0f, 0.0f, -5.0f});
            Camera& camera = eye.AddComponent<Camera>();
            camera.clearFlags(CameraClearFlags::SolidColor);
            camera.backgroundColor(kBackground);
            auto mesh = MakeCube();
            for (int i = 0; i < kTextures; ++i) {
                SceneObject& object = SceneObject::Create("cube" + std::to_string(i));
                // All in one place: the last drawn shows its colour in the middle.
                object.AddComponent<MeshFilter>().sharedMesh(mesh);
                auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "flat");
                const auto shade = static_cast<uint8_t>(i);
                material->mainTexture(Flat("texture", {red, shade, 0, 255}));
                object.AddComponent<MeshRenderer>().sharedMaterial(material);
            }
        };
    };
    AppDefinition definition;
    definition.scenes = {{"A", build(250)}, {"B", build(100)}};
    OffscreenApp app(definition, {"--scene", "A", "--screen", "64x96"});
    ASSERT_TRUE(app.booted()) << app.error();
    app.DrawFrame();
    const GlTextureArrays& arrays = app.backend().renderer()->textureArrays();
    ASSERT_EQ(arrays.arrays(), 1u);
    ASSERT_EQ(arrays.capacity(0), 16);
    for (const char* scene : {"B", "A", "B"}) {
        ASSERT_NE(app.engine().RequestSceneLoad(scene), nullptr);
        app.DrawFrame();
        const FrameCapture& frame = app.DrawFrame();
        EXPECT_EQ(arrays.capacity(0), 16) << "after loading " << scene;
        EXPECT_LE(arrays.size(), static_cast<size_t>(kTextures)) << "after loading " << scene;
        EXPECT_EQ(frame.At(32, 48).r, scene[0] == 'A' ? 250 : 100) << "the new scene's textures show";
    }
}

TEST(GlWorkPacer, PacesOnlySoftwareRasterizers) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Adreno (TM) 640", false},
        {"Mali-G78", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlWorkPacer::IsSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

TEST(GlWorkPacer, ADrawTakesAsManyInstancesAsItMayHoldAndAlwaysAtLeastOne) {
    GlWorkPacer pacer;
    EXPECT_EQ(pacer.InstancesPerDraw(12), std::numeric_limits<size_t>::max()) << "off: no limit";
    pacer.enabled(true);
    const uint64_t most = GlWorkPacer::kTrianglesPerDraw;
    EXPECT_EQ(pacer.InstancesPerDraw(12), most / 12);
    EXPECT_EQ(pacer.InstancesPerDraw(most), 1u);
    EXPECT_EQ(pacer.InstancesPerDraw(most * 3), 1u) << "a mesh larger than a draw may hold still draws";
    EXPECT_EQ(pacer.InstancesPerDraw(0), std::numeric_limits<size_t>::max());
    pacer.enabled(false);
}

TEST(OffscreenEs, TheEsShaderVariantDrawsTheSameCube) {
    OffscreenApp app({"--screen", "32x32"}, SdlBackend::ContextKind::Es);
    ASSERT_TRUE(app.booted()) << app.error();
    EXPECT_EQ(app.backend().contextKind(), SdlBackend::ContextKind::Es);
    SceneObject& cameraObject = SceneObject::Create("Main Camera");
    cameraObject.transform().position({0.0f, 0.0f, -5.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags(CameraClearFlags::SolidColor);
    camera.backgroundColor(kBackground);
    SceneObject& cube = SceneObject::Create("cube");
    cube.AddComponent<MeshFilter>().sharedMesh(MakeCube());
    auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "green");
    material->color({0.0f, 1.0f, 0.0f, 1.0f});
    cube.AddComponent<MeshRenderer>().sharedMaterial(material);
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_TRUE(Matches(frame.At(16, 16), {0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Matches(frame.At(0, 0), kBackground));
}

// The ES programs and texture array calls (what WebGL 2 runs): a textured cube from the batch and a
// textured grid too large for it, instanced, each from its own layer of one mipmapped array.
TEST(OffscreenEs, TheEsProgramsDrawTheBatchAndInstancedRunsFromTextureArrays) {
    OffscreenApp app({"--screen", "64x32"}, SdlBackend::ContextKind::Es);
    ASSERT_TRUE(app.booted()) << app.error();
    SceneObject& cameraObject = SceneObject::Create("Main Camera");
    cameraObject.transform().position({0.0f, 0.0f, -5.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags(CameraClearFlags::SolidColor);
    camera.backgroundColor(kBackground);
    const Color colours[2] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    std::shared_ptr<Mesh> meshes[2] = {MakeCube(), MakeGrid(40)};
    const float xs[2] = {-1.5f, 1.5f};
    for (int i = 0; i < 2; ++i) {
        SceneObject& piece = SceneObject::Create("piece");
        piece.transform().position({xs[i], 0.0f, 0.0f});
        piece.transform().localScale({1.5f, 1.5f, 1.5f});
        piece.AddComponent<MeshFilter>().sharedMesh(meshes[i]);
        auto material = std::make_shared<Material>(Shader::Find("Cupidora/Unlit"), "textured");
        material->mainTexture(Filled("flat", 4, Color32::FromColor(colours[i])));
        piece.AddComponent<MeshRenderer>().sharedMaterial(material);
    }
    // The scene's first frame also primes each kind of draw once; the second is the steady one.
    app.DrawFrame();
    TestSupport::GlCallCounter counter;
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(counter.calls("glDrawElements"), 1) << counter.Summary();
    EXPECT_EQ(counter.calls("glDrawElementsInstanced"), 1) << counter.Summary();
    for (int i = 0; i < 2; ++i) {
        const Vector3 p = camera.WorldToScreenPoint({xs[i], 0.0f, -0.75f});
        EXPECT_TRUE(Matches(frame.At(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)), colours[i]))
            << "piece " << i;
    }
    EXPECT_EQ(app.Errors(), "");
}

}  // namespace
}  // namespace Platform
