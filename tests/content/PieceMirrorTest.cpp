/*
 * Drives a mirror that makes a group of parts copy the visibility and texture of the first visible
 * piece among their leaders. The fixture builds one actor with two leading pieces and two parts,
 * and the single test walks a table of changes over it. After each change it steps the app and
 * compares both parts with the expected texture, then does so again after idle frames. The steps
 * share the fixture's objects, so each starts from what the earlier ones left.
 */
#include "content/PieceMirror.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cupidora::Content {
namespace {

using Platform::MeshRenderer;
using Platform::SceneObject;
using Platform::Texture;
using TextureRef = std::shared_ptr<Texture>;

// The smallest app that can boot: its one scene builds nothing, so the only objects are those the
// fixture creates.
Platform::AppDefinition EmptyApp() {
    Platform::AppDefinition app;
    app.firstScene = "S";
    app.scenes.push_back({"S", [] {}});
    return app;
}

// Two pieces leading one group of two parts. The mirror skips its work while nothing changes, so
// each change below comes after frames in which it had nothing to do.
struct PieceMirrorTest : ::testing::Test {
    void SetUp() override {
        SceneObject& root = SceneObject::Create("actor");
        first = &Piece(root, "first", red);
        second = &Piece(root, "second", blue);
        mirror = &root.AddComponent<PieceMirror>();
        // Order matters: first is listed ahead of second, so it leads whenever both show.
        const size_t group = mirror->AddGroup({first, second});
        for (const char* name : {"part_l", "part_r"}) {
            SceneObject& part = SceneObject::Create(name, &root.transform());
            // The part gets a renderer but no texture, so any texture found on it later must have
            // come from the mirror.
            part.AddComponent<MeshRenderer>();
            parts.push_back(&part);
            mirror->AddPart(group, part);
        }
        // Lets the mirror settle before the first step, which changes nothing and so checks this
        // starting state.
        app.Step(3);
    }

    SceneObject& Piece(SceneObject& root, const char* name, const TextureRef& texture) {
        SceneObject& piece = SceneObject::Create(name, &root.transform());
        // Each piece has its own material, so changing one piece's texture leaves the other's
        // alone.
        auto material = std::make_shared<Platform::Material>(Platform::Shader::Find("Cupidora/Lit"), name);
        material->mainTexture(texture);
        piece.AddComponent<MeshRenderer>().sharedMaterial(material);
        return piece;
    }

    // Every part shows with `texture`, or every part is hidden when it is nullptr.
    ::testing::AssertionResult PartsShow(const TextureRef& texture) const {
        for (const SceneObject* part : parts) {
            const bool shown = part->activeSelf();
            // A null texture means hidden. With red expected, a hidden part fails here; with null
            // expected, a visible part does.
            if (shown != (texture != nullptr)) {
                return ::testing::AssertionFailure() << part->name() << (shown ? " shows" : " is hidden");
            }
            // Compares the texture object itself, not its pixels. A hidden part is not checked for
            // the texture it still holds.
            if (shown && part->GetComponent<MeshRenderer>()->mainTexture() != texture) {
                return ::testing::AssertionFailure() << part->name() << " shows another texture";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Members are built in the order declared and destroyed in reverse, so the app exists before
    // the textures are made and outlives these references to them.
    Platform::HeadlessApp app{EmptyApp()};
    TextureRef red = Texture::CreateWithoutPixels("red", 1, 1);
    TextureRef blue = Texture::CreateWithoutPixels("blue", 1, 1);
    TextureRef green = Texture::CreateWithoutPixels("green", 1, 1);
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    PieceMirror* mirror = nullptr;
    std::vector<SceneObject*> parts;
};

TEST_F(PieceMirrorTest, PartsFollowEveryKindOfChangeToTheirPiecesAfterQuietFrames) {
    // One row of the table: a label for failures, the change to make, and the texture both parts
    // should then show, where null means hidden.
    struct Step {
        const char* what;
        std::function<void(PieceMirrorTest&)> change;
        std::function<TextureRef(const PieceMirrorTest&)> expected;
    };
    // The order of the rows is part of the test. The parts go red, green, blue, red, blue, green,
    // hidden, red, so each change after the first row has a visible effect and a mirror that
    // missed one would still show the previous state.
    const std::vector<Step> steps{
        {"the first shown piece leads", [](PieceMirrorTest&) {},
         [](const PieceMirrorTest& t) { return t.red; }},
        {"its material's texture changes",
         [](PieceMirrorTest& t) { t.first->GetComponent<MeshRenderer>()->material()->mainTexture(t.green); },
         [](const PieceMirrorTest& t) { return t.green; }},
        {"its property block overrides the texture",
         [](PieceMirrorTest& t) {
             Platform::MaterialPropertyBlock block;
             block.SetTexture(Platform::Shader::kMainTex, t.blue);
             // The block wins over the material, which still holds green from the step before.
             t.first->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
         },
         [](const PieceMirrorTest& t) { return t.blue; }},
        {"its renderer takes another material",
         [](PieceMirrorTest& t) {
             MeshRenderer& r = *t.first->GetComponent<MeshRenderer>();
             // Clears the override first; otherwise the blue set by the previous step would still
             // hide the new material's red.
             r.SetPropertyBlock({});
             auto material =
                 std::make_shared<Platform::Material>(Platform::Shader::Find("Cupidora/Lit"), "other");
             material->mainTexture(t.red);
             r.sharedMaterial(material);
         },
         [](const PieceMirrorTest& t) { return t.red; }},
        {"it hides and the second piece leads", [](PieceMirrorTest& t) { t.first->SetActive(false); },
         [](const PieceMirrorTest& t) { return t.blue; }},
        {"the second piece's shared material changes its texture",
         [](PieceMirrorTest& t) {
             // The piece keeps the same material object and only its contents change, so noticing
             // a swapped material is not enough to catch this.
             t.second->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture(t.green);
         },
         [](const PieceMirrorTest& t) { return t.green; }},
        {"the second piece is destroyed too", [](PieceMirrorTest& t) { SceneObject::Destroy(t.second); },
         [](const PieceMirrorTest&) { return TextureRef{}; }},
        {"the first piece shows again", [](PieceMirrorTest& t) { t.first->SetActive(true); },
         [](const PieceMirrorTest& t) { return t.red; }},
    };
    for (const Step& step : steps) {
        step.change(*this);
        // A destroy waits for the end of the next frame, so the parts follow it one frame later.
        app.Step(2);
        EXPECT_TRUE(PartsShow(step.expected(*this))) << step.what;
        app.Step(3);  // quiet frames: the parts stay as they are
        EXPECT_TRUE(PartsShow(step.expected(*this))) << step.what << ", three frames on";
    }
    // Catches errors logged during any step, including the frames around the destroyed piece, even
    // when the parts ended up right.
    for (const auto& line : app.log()) EXPECT_NE(line.level, Platform::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace Cupidora::Content
