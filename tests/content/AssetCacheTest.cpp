// The process-wide cache of generated assets, and the game scene's use of it: a replay shares the
// sounds, meshes and window animations the first load made, while every copy keeps its own
// materials.
#include "content/AssetCache.h"
#include "content/CupidoraApp.h"
#include "game/AutoPlayer.h"
#include "game/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Cupidora::Content {
namespace {

using Platform::HeadlessApp;
using Platform::Mesh;
using Platform::SceneObject;

struct Probe {
    int value = 0;
};

// Each test takes keys of its own: the cache lives as long as the process.
TEST(AssetCache, MakesAnAssetOnceAndSharesIt) {
    int makes = 0;
    const auto make = [&makes] {
        ++makes;
        return std::make_shared<Probe>(Probe{7});
    };
    const auto first = AssetCache::Get<Probe>("test/once", make);
    const auto second = AssetCache::Get<Probe>("test/once", make);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(AssetCache::MadeCount("test/once"), 1);
    EXPECT_EQ(AssetCache::MadeCount("test/never asked for"), 0);
}

TEST(AssetCache, KeepsNoFailedAssetSoTheNextCallTriesAgain) {
    bool fail = true;
    const auto make = [&fail]() -> std::shared_ptr<Probe> {
        return fail ? nullptr : std::make_shared<Probe>();
    };
    EXPECT_EQ(AssetCache::Get<Probe>("test/fails once", make), nullptr);
    fail = false;
    const auto made = AssetCache::Get<Probe>("test/fails once", make);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(AssetCache::Get<Probe>("test/fails once", make), made);
    EXPECT_EQ(AssetCache::MadeCount("test/fails once"), 2);
}

TEST(AssetCache, AKeyHoldingAnotherKindOfAssetLogsAnErrorAndGivesAnUnsharedOne) {
    HeadlessApp app(MakeApp(), {"--scene", "Empty"});
    ASSERT_TRUE(app.booted()) << app.error();
    const auto probe = AssetCache::Get<Probe>("test/clash", [] { return std::make_shared<Probe>(Probe{1}); });
    const auto mesh = AssetCache::Get<Mesh>("test/clash", [] { return std::make_shared<Mesh>("Clash"); });
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), "Clash");
    EXPECT_TRUE(app.LogContains("test/clash", Platform::LogLevel::Error));
    // The first asset stays under its key.
    EXPECT_EQ(AssetCache::Get<Probe>("test/clash", [] { return std::make_shared<Probe>(Probe{2}); }), probe);
}

TEST(AssetCache, KeysTellApartEveryValueTheyAreMadeFrom) {
    const std::vector<std::string> keys{
        AssetCache::Key("mesh", "Hedge"),
        AssetCache::Key("mesh", "Hedge", {2.8f}),
        AssetCache::Key("mesh", "Hedge", {2.8f, 1.3f}),
        AssetCache::Key("mesh", "Hedge", {1.3f, 2.8f}),
        AssetCache::Key("mesh", "Hedge", {0.1f}),
        AssetCache::Key("mesh", "Hedge", {0.100000009f}),  // the next float up
        AssetCache::Key("mesh", "Block", {0.1f}),
        AssetCache::Key("texture", "Hedge", {0.1f}),
    };
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(AssetCache::Key("mesh", "Hedge", {2.8f}), AssetCache::Key("mesh", "Hedge", {2.8f}));
}

// What one load of the game scene drew its generated assets from, held so that no later load can
// be given the same address for an asset of its own.
struct LoadedAssets {
    std::vector<std::shared_ptr<Platform::AudioClip>> sounds;
    std::vector<std::shared_ptr<Mesh>>
        meshes;  // each podium's body and rim, the drop ring, the ground, a hedge
    std::vector<std::shared_ptr<Platform::Material>> materials;  // the same objects' materials
    std::shared_ptr<Platform::AnimatorController> clearWindow;
};

const Platform::MeshRenderer* RendererAt(std::string_view path) {
    const SceneObject* object = SceneObject::Find(path);
    return object != nullptr ? object->GetComponent<Platform::MeshRenderer>() : nullptr;
}

LoadedAssets ReadAssets() {
    LoadedAssets assets;
    if (const SoundManager* sound = SoundManager::Instance()) {
        assets.sounds = sound->m_audioClips;
    }
    for (const char* path :
         {"Main Camera/StageTableFemale", "Main Camera/StageTableFemale/Rim", "Main Camera/StageTableMale",
          "Main Camera/StageTableMale/Rim", "Main Camera/StageTableMale/Pointer/Ring", "Ground", "Hedge"}) {
        const Platform::MeshRenderer* renderer = RendererAt(path);
        const auto* filter =
            renderer != nullptr ? renderer->gameObject().GetComponent<Platform::MeshFilter>() : nullptr;
        assets.meshes.push_back(filter != nullptr ? filter->sharedMesh() : nullptr);
        assets.materials.push_back(renderer != nullptr ? renderer->sharedMaterial() : nullptr);
    }
    return assets;
}

// Three winning plays by the bot, each in a scene loaded anew.
class GameReplays : public ::testing::Test {
protected:
    static constexpr int kPlays = 3;
    HeadlessApp app{MakeApp(), {"--scene", "Game", "--autoplay", "match", "--plays", "3", "--seed", "3"}};
    std::vector<LoadedAssets> loads;

    void PlayAll() {
        ASSERT_TRUE(app.booted()) << app.error();
        uint64_t scene = 0;
        for (int frame = 0; frame < 20000 && !app.engine().finished(); ++frame) {
            if (app.engine().activeSceneSerial() != scene) {
                scene = app.engine().activeSceneSerial();
                loads.push_back(ReadAssets());
            }
            // The game-clear window, once it is up.
            const Platform::Scene& active = app.engine().activeScene();
            for (size_t i = 0; i < active.rootCount(); ++i) {
                const SceneObject* root = active.GetRoot(i);
                if (root->name().find("GameClearCanvas") == std::string::npos) continue;
                if (const auto* animator = root->GetComponent<Platform::Animator>())
                    loads.back().clearWindow = animator->runtimeAnimatorController;
            }
            app.Step();
        }
        ASSERT_EQ(loads.size(), static_cast<size_t>(kPlays));
    }
};

TEST_F(GameReplays, ShareTheSoundsMeshesAndWindowAnimationsOfTheFirstLoad) {
    PlayAll();
    const LoadedAssets& first = loads.front();
    ASSERT_EQ(first.sounds.size(), 3u);
    for (const auto& clip : first.sounds) EXPECT_NE(clip, nullptr);
    for (const auto& mesh : first.meshes) EXPECT_NE(mesh, nullptr);
    ASSERT_NE(first.clearWindow, nullptr);
    for (size_t play = 1; play < loads.size(); ++play) {
        SCOPED_TRACE("play " + std::to_string(play + 1));
        EXPECT_EQ(loads[play].sounds, first.sounds);
        EXPECT_EQ(loads[play].meshes, first.meshes);
        EXPECT_EQ(loads[play].clearWindow, first.clearWindow);
    }
    // Made once each, however many loads.
    for (const char* key : {"sound/MaterUp", "sound/MaterDown", "sound/Result", "mesh/PodiumRim",
                            "mesh/DropRing", "controller/GameClearAwake"}) {
        EXPECT_EQ(AssetCache::MadeCount(key), 1) << key;
    }
}

TEST_F(GameReplays, KeepAMaterialOfItsOwnForEveryCopy) {
    PlayAll();
    std::set<const Platform::Material*> seen;
    size_t count = 0;
    for (const LoadedAssets& load : loads) {
        for (const auto& material : load.materials) {
            EXPECT_NE(material, nullptr);
            seen.insert(material.get());
            ++count;
        }
    }
    // Both rims share a mesh but not a material, and no load reuses another's.
    EXPECT_EQ(seen.size(), count);
}

}  // namespace
}  // namespace Cupidora::Content
