/*
 * Checks the actor's content from the template down to its pixels and triangles. The template
 * tests make copies of "Actor" in a headless app, dress them through SetParam or SetClothing, step
 * a frame and then look at which renderers are shown, with which texture and how large a box they
 * fill. Other tests read the shared textures and meshes directly and compare them with each other
 * or with geometric rules. The last one boots the full app on a scene of five random actors. Small
 * helpers for bounds, shown parts, logged errors and texture difference are used across these
 * tests.
 */
#include "appearance/Character.h"
#include "content/ActorMeshes.h"
#include "content/ActorTemplate.h"
#include "content/ActorTextures.h"
#include "content/CupidoraApp.h"
#include "game/CharacterManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "support/RosterApp.h"
#include "support/TestActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Cupidora {
namespace {

using Platform::Bounds;
using Platform::HeadlessApp;
using Platform::MeshRenderer;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;
using C = Character;

// The world box around every renderer that is shown.
Bounds VisibleBounds(const SceneObject& root) {
    // The first renderer's box replaces the default one instead of growing it; otherwise the
    // default box would be counted as part of the body. With nothing shown, the default box is
    // returned.
    bool first = true;
    Bounds box;
    for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(false)) {
        if (first)
            box = r->bounds();
        else
            box.Encapsulate(r->bounds());
        first = false;
    }
    return box;
}

// Only the error level counts, so warnings do not fail a test. It looks at the whole log since
// boot.
bool ErrorLogged(const HeadlessApp& app) {
    for (const auto& line : app.log()) {
        if (line.level == Platform::LogLevel::Error) return true;
    }
    return false;
}

// Each test gets a fresh fixture and so its own app; copies made in one test are not seen by the
// next.
class ActorTemplateTest : public ::testing::Test {
protected:
    ActorTemplateTest() : app(TestSupport::RosterApp(), {"--scene", "RosterOnly"}) {}

    // Places the copy before any step has run on it, so its first frame already happens at the
    // given position. The reference belongs to an object in the scene and is good only while the
    // app lives.
    Character& Copy(Vector3 at = {}) {
        SceneObject* root = app.engine().Instantiate("Actor", nullptr);
        EXPECT_NE(root, nullptr);
        root->transform().position(at);
        return *root->GetComponent<Character>();
    }

    HeadlessApp app;
};

TEST_F(ActorTemplateTest, WiresEveryPieceToAChildWithAMeshAndATexturedMaterial) {
    Character& character = Copy();
    ASSERT_NE(character.character(), nullptr);
    EXPECT_EQ(character.character()->name(), Content::ActorTemplate::kModel);
    // Pins the length of the field list, since the loop below can only check fields that are in
    // it. Adding a piece to the actor means changing this number too.
    EXPECT_EQ(TestSupport::ActorFields().size(), 53u);
    // Collects the pieces by address: two fields wired to the same child would leave the set
    // smaller than the field list.
    std::set<const SceneObject*> distinct;
    for (const auto& [name, field] : TestSupport::ActorFields()) {
        // The list holds member pointers, so one loop can read each field of this copy by its
        // name.
        SceneObject* piece = (character.*field).get();
        ASSERT_NE(piece, nullptr) << name;
        distinct.insert(piece);
        EXPECT_EQ(piece->name(), name);
        // The piece may sit at some depth below the model, for example on a joint, but not outside
        // it; otherwise it would not move with the body.
        EXPECT_TRUE(piece->transform().IsChildOf(character.character()->transform())) << name;
        const auto* renderer = piece->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << name;
        ASSERT_NE(renderer->mesh(), nullptr) << name;
        EXPECT_GT(renderer->mesh()->triangles().size(), 0u) << name;
        ASSERT_NE(renderer->sharedMaterial(), nullptr) << name;
        EXPECT_NE(renderer->sharedMaterial()->mainTexture(), nullptr) << name;
    }
    EXPECT_EQ(distinct.size(), TestSupport::ActorFields().size());
    // The joints the animation moves.
    for (const char* joint :
         {"hips", "hips/spine", "hips/spine/neck", "hips/spine/neck/head", "hips/spine/upper_arm_l",
          "hips/spine/upper_arm_l/lower_arm_l", "hips/spine/upper_arm_r/lower_arm_r",
          "hips/upper_leg_l/lower_leg_l", "hips/upper_leg_r/lower_leg_r"}) {
        // These paths are looked up by name from the model, so renaming or moving a joint breaks
        // the lookup even when the actor still looks right.
        EXPECT_NE(character.character()->transform().Find(joint), nullptr) << joint;
    }
}

TEST_F(ActorTemplateTest, CopiesShareMeshesAndPropsStartHidden) {
    Character& a = Copy();
    Character& b = Copy({2, 0, 0});
    for (const auto& [name, field] : TestSupport::ActorFields()) {
        // Compares mesh addresses, not shapes: a copy that built its own equal mesh would fail
        // here.
        EXPECT_EQ((a.*field)->GetComponent<MeshRenderer>()->mesh(),
                  (b.*field)->GetComponent<MeshRenderer>()->mesh())
            << name;
    }
    // The props are checked after a frame, so anything the actor does in its first step is
    // included.
    app.Step();
    for (const auto prop : {&C::cigarette, &C::crowbar, &C::fireaxe, &C::glock, &C::phone}) {
        EXPECT_FALSE((a.*prop)->activeSelf()) << (a.*prop)->name();
    }
}

// One outfit to try. A row fills in the suit as well as the upper piece and the legs, because
// SetParam is given all of them whichever outfit is chosen.
struct LookCase {
    const char* label;
    C::SexEnum sex;
    int32_t maleHair;
    C::SuitOrClothEnum outfit;
    C::WhichSuitEnum suit;
    C::UpperClothEnum upper;
    C::WhichTrouserEnum legs;
    int32_t shoes;
};

// Adds a parameter to the existing fixture, so Copy and the app are available while GetParam
// supplies the row.
class ActorLookTest : public ActorTemplateTest, public ::testing::WithParamInterface<LookCase> {};

// Every look stands on its feet at the origin, about 1.6 tall and no wider than 0.8, with the
// model turned to face the camera.
TEST_P(ActorLookTest, StandsAboutOnePointSixTallOnItsFeetAndNarrow) {
    const LookCase& look = GetParam();
    // Away from the world origin, so a body that ignored its root's position would miss the centre
    // checks below.
    Character& character = Copy({3.0f, 0.0f, 1.0f});
    character.SetParam(look.sex, C::SkinColorEnum::WhiteBlue, C::HairColorEnum::Brown, look.maleHair, 0,
                       C::HairCutEnum::FullHair, C::DeterminingBeardEnum::Percent2, look.outfit, look.suit, 3,
                       look.shoes, 2, 1, 1, 0, 1, 1, 4, look.legs, 5, look.upper, 6);
    app.Step();
    // Checked before the sizes, so that a dressing problem reported in the log shows up next to
    // any odd measurement it causes.
    EXPECT_FALSE(ErrorLogged(app));
    const Bounds box = VisibleBounds(character.gameObject());
    EXPECT_GE(box.size.y, 1.4f);
    EXPECT_LE(box.size.y, 1.8f);
    // The lowest shown point must be within 0.03 of the floor, in either direction: floating at
    // 0.05 fails just as sinking to -0.05 does.
    EXPECT_NEAR(box.min().y, 0.0f, 0.03f);
    EXPECT_LE(box.size.x, 0.85f);
    EXPECT_LE(box.size.z, 0.85f);
    // Centred over the root: the body stands where it is placed.
    EXPECT_NEAR(box.center.x, 3.0f, 0.15f);
    // The model is turned so that its front lies along world z, which makes this the front-to-back
    // axis. It gets a little more room than x, the side-to-side one.
    EXPECT_NEAR(box.center.z, 1.0f, 0.2f);
}

// The function at the end turns the label into the test's name, so labels must be unique and hold
// only letters, digits or underscores. A new look needs just one more row here.
INSTANTIATE_TEST_SUITE_P(
    Looks, ActorLookTest,
    ::testing::Values(
        LookCase{"ManInPullover", C::SexEnum::Male, 0, C::SuitOrClothEnum::Cloth,
                 C::WhichSuitEnum::Bankersuit, C::UpperClothEnum::Pullover, C::WhichTrouserEnum::Trousers, 0},
        LookCase{"QuiffInTankTop", C::SexEnum::Male, 1, C::SuitOrClothEnum::Cloth,
                 C::WhichSuitEnum::Bankersuit, C::UpperClothEnum::Tanktop, C::WhichTrouserEnum::ShortPants,
                 1},
        LookCase{"WomanInShirt", C::SexEnum::Female, 0, C::SuitOrClothEnum::Cloth,
                 C::WhichSuitEnum::Bankersuit, C::UpperClothEnum::Shirt, C::WhichTrouserEnum::ShortPants, 2},
        LookCase{"ChefWithHat", C::SexEnum::Male, 0, C::SuitOrClothEnum::Suit, C::WhichSuitEnum::Cocksuit,
                 C::UpperClothEnum::Pullover, C::WhichTrouserEnum::Trousers, 0},
        LookCase{"FarmerWithBrim", C::SexEnum::Male, 0, C::SuitOrClothEnum::Suit,
                 C::WhichSuitEnum::Farmersuit, C::UpperClothEnum::Pullover, C::WhichTrouserEnum::Trousers, 0},
        LookCase{"Robber", C::SexEnum::Female, 1, C::SuitOrClothEnum::Suit, C::WhichSuitEnum::Roobersuit,
                 C::UpperClothEnum::Pullover, C::WhichTrouserEnum::Trousers, 0},
        LookCase{"WorkerWithHardHat", C::SexEnum::Male, 0, C::SuitOrClothEnum::Suit,
                 C::WhichSuitEnum::Workersuit, C::UpperClothEnum::Pullover, C::WhichTrouserEnum::Trousers,
                 0}),
    [](const ::testing::TestParamInfo<LookCase>& param) { return std::string(param.param.label); });

// Lists the active parts whose names begin with the prefix, in the order the renderers are found.
// The result is empty when none is shown.
std::vector<const SceneObject*> ShownParts(const Character& character, const char* prefix) {
    std::vector<const SceneObject*> shown;
    for (const MeshRenderer* r : character.gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "begins with" test. "shoes" therefore also finds "shoes2", while "trouser_leg_" does not
        // find "trousers".
        if (r->gameObject().name().rfind(prefix, 0) == 0) shown.push_back(&r->gameObject());
    }
    return shown;
}

// Sleeves and trouser legs hang on the limb joints, apart from their piece: they must show with
// it, in its texture, and go when it goes.
TEST_F(ActorTemplateTest, PartsOnOtherJointsFollowTheirPieceAndItsTexture) {
    Character& character = Copy();
    // The indices are distinct on purpose of the checks below: 7 picks the trousers texture and 9
    // the upper piece's texture, so mixing up the two would show.
    character.SetParam(C::SexEnum::Male, C::SkinColorEnum::Brown, C::HairColorEnum::Dark, 0, 0,
                       C::HairCutEnum::FullHair, C::DeterminingBeardEnum::Percent1, C::SuitOrClothEnum::Cloth,
                       C::WhichSuitEnum::Bankersuit, 0, 3, 3, 0, 0, 0, 0, 0, 0, C::WhichTrouserEnum::Trousers,
                       7, C::UpperClothEnum::Pullover, 9);
    app.Step();
    // The textures are compared by address with entries of this shared set, so the parts must use
    // the set's own objects.
    const auto& sets = Content::ActorTextures::Shared();
    ASSERT_EQ(ShownParts(character, "long_sleeve_").size(), 4u);
    for (const SceneObject* part : ShownParts(character, "long_sleeve_")) {
        EXPECT_EQ(part->GetComponent<MeshRenderer>()->mainTexture(), sets.pullover[9]) << part->name();
    }
    ASSERT_EQ(ShownParts(character, "trouser_leg_").size(), 4u);
    EXPECT_EQ(ShownParts(character, "trouser_leg_")[0]->GetComponent<MeshRenderer>()->mainTexture(),
              sets.trousers[7]);
    EXPECT_TRUE(ShownParts(character, "short_sleeve_").empty());
    EXPECT_TRUE(ShownParts(character, "shoes").empty());  // shoes 3 is none
    // Counts the bare skin parts shown with this outfit. All of them must wear the one skin
    // texture, which is entry 0 for Brown.
    EXPECT_EQ(ShownParts(character, "skin_").size(), 12u);
    for (const SceneObject* part : ShownParts(character, "skin_")) {
        EXPECT_EQ(part->GetComponent<MeshRenderer>()->mainTexture(), sets.skin[0]) << part->name();
    }

    // Redressed in a t-shirt and short pants with shoes2: the long parts go, the short ones come.
    character.m_upperClothEnum = C::UpperClothEnum::TShirt;
    character.m_whichTrouserEnum = C::WhichTrouserEnum::ShortPants;
    character.m_shoes = 1;
    character.m_skinColorEnum = C::SkinColorEnum::WhiteGreen;
    character.SetClothing();
    app.Step();
    EXPECT_TRUE(ShownParts(character, "long_sleeve_").empty());
    EXPECT_TRUE(ShownParts(character, "trouser_leg_").empty());
    ASSERT_EQ(ShownParts(character, "short_sleeve_").size(), 2u);
    EXPECT_EQ(ShownParts(character, "short_sleeve_")[0]->GetComponent<MeshRenderer>()->mainTexture(),
              sets.t_shirt[9]);
    ASSERT_EQ(ShownParts(character, "short_leg_").size(), 2u);
    ASSERT_EQ(ShownParts(character, "shoes2").size(), 2u);
    for (const SceneObject* shoe : ShownParts(character, "shoes2")) {
        EXPECT_EQ(shoe->GetComponent<MeshRenderer>()->mainTexture(), sets.shoes2[3]) << shoe->name();
    }
    // The skin colour was changed together with the clothes, so a limb that keeps its old texture
    // would still show entry 0 instead of 4.
    EXPECT_EQ(ShownParts(character, "skin_lower_leg_l")[0]->GetComponent<MeshRenderer>()->mainTexture(),
              sets.skin[4]);

    // A suit: sleeves, legs and boots in the suit's texture.
    character.m_suitOrClothEnum = C::SuitOrClothEnum::Suit;
    character.m_whichSuitEnum = C::WhichSuitEnum::Policesuit;
    character.SetClothing();
    app.Step();
    ASSERT_EQ(ShownParts(character, "suit_boot_").size(), 2u);
    // The same long sleeves that served the pullover come back, now in the suit's texture. A part
    // that kept the texture of its last use would fail here.
    EXPECT_EQ(ShownParts(character, "long_sleeve_").size(), 4u);
    EXPECT_EQ(ShownParts(character, "long_sleeve_")[0]->GetComponent<MeshRenderer>()->mainTexture(),
              sets.police_suit);
    EXPECT_EQ(ShownParts(character, "trouser_leg_")[0]->GetComponent<MeshRenderer>()->mainTexture(),
              sets.police_suit);
    EXPECT_TRUE(ShownParts(character, "short_leg_").empty());
    EXPECT_TRUE(ShownParts(character, "shoes").empty());
}

// Finds where a texture point lies on a mesh: the position inside the triangle whose texture
// coordinates hold it, or false when none does.
bool SurfaceAt(const Platform::Mesh& mesh, Vector2 uv, Vector3& position, Vector3& normal) {
    // Walks the triangles and stops at the first one that holds the point, so where texture areas
    // overlap the earlier triangle wins. The results are in the mesh's own space and are left
    // untouched when nothing is found.
    const auto& t = mesh.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector2 a = mesh.uv()[t[i]], b = mesh.uv()[t[i + 1]], c = mesh.uv()[t[i + 2]];
        // Twice the signed area of the triangle on the texture. Near zero the triangle is a line
        // or a point there, and dividing by it would give useless weights.
        const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::fabs(d) < 1e-9f) continue;
        // Weights of the three corners, adding up to 1. With a (0,0), b (1,0), c (0,1) and the
        // point (0.25,0.25), d is 1 and the weights are 0.5, 0.25 and 0.25. A negative weight
        // means outside; a weight of zero, on an edge, still counts as inside.
        const float wa = ((b.y - c.y) * (uv.x - c.x) + (c.x - b.x) * (uv.y - c.y)) / d;
        const float wb = ((c.y - a.y) * (uv.x - c.x) + (a.x - c.x) * (uv.y - c.y)) / d;
        const float wc = 1.0f - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        position =
            mesh.vertices()[t[i]] * wa + mesh.vertices()[t[i + 1]] * wb + mesh.vertices()[t[i + 2]] * wc;
        // Blended with the same weights as the position, then brought back to length 1, since a
        // mix of unit vectors is usually shorter.
        normal = (mesh.normals()[t[i]] * wa + mesh.normals()[t[i + 1]] * wb + mesh.normals()[t[i + 2]] * wc)
                     .normalized();
        return true;
    }
    return false;
}

// The darkest pixels of the face texture are the eyes: where they land on the head must be its
// front, the model's -x side, facing -x, one eye on each side.
TEST_F(ActorTemplateTest, TheFaceIsOnTheModelsMinusXSide) {
    Character& character = Copy();
    app.Step();
    const SceneObject& head = *character.skin_head.get();
    const auto& mesh = *head.GetComponent<MeshRenderer>()->mesh();
    // Taken from the shared set and not from the head's material, so it does not matter which skin
    // this copy wears.
    const auto& face = *Content::ActorTextures::Shared().skin[2];
    std::vector<Vector2> eyes;  // one centroid for each half of the texture
    for (const int32_t half : {0, 1}) {
        float sx = 0, sy = 0;
        int32_t n = 0;
        for (int32_t y = 0; y < face.height(); ++y) {
            // Splits each row in the middle: at a width of 128, half 0 covers columns 0 to 63 and
            // half 1 covers 64 to 127. The eyes can then be averaged apart.
            for (int32_t x = half * face.width() / 2; x < (half + 1) * face.width() / 2; ++x) {
                const auto p = face.GetPixel(x, y);
                // A pixel counts as eye when its three channels add up to less than 120: 30, 30,
                // 30 does, 50, 50, 50 does not.
                if (p.r + p.g + p.b < 120) {
                    // Half a pixel is added because a pixel's centre lies there; without it the
                    // centroid would be shifted towards the lower corner.
                    sx += static_cast<float>(x) + 0.5f;
                    sy += static_cast<float>(y) + 0.5f;
                    ++n;
                }
            }
        }
        // Also protects the divisions below from a count of zero.
        ASSERT_GT(n, 20) << "no eye in half " << half;
        eyes.push_back({sx / static_cast<float>(n) / static_cast<float>(face.width()),
                        sy / static_cast<float>(n) / static_cast<float>(face.height())});
    }
    const Platform::Transform& model = character.character()->transform();
    // The bounds are in world space, while the eye points are compared in the model's space, so
    // the centre is converted once here.
    const Vector3 centre = model.InverseTransformPoint(head.GetComponent<MeshRenderer>()->bounds().center);
    std::vector<Vector3> onModel;
    for (const Vector2 eye : eyes) {
        Vector3 p, n;
        ASSERT_TRUE(SurfaceAt(mesh, eye, p, n));
        // Goes from the head's space through the world to the model's space. The normal takes the
        // direction versions, which leave position out.
        const Vector3 inModel = model.InverseTransformPoint(head.transform().TransformPoint(p));
        const Vector3 facing = model.InverseTransformDirection(head.transform().TransformDirection(n));
        EXPECT_LT(inModel.x, centre.x - 0.12f);
        // For a unit vector this means within about 45 degrees of -x, so an eye on the side of the
        // head would fail.
        EXPECT_LT(facing.x, -0.7f);
        EXPECT_GT(inModel.y, 1.2f);  // on the head, not the chest
        onModel.push_back(inModel);
    }
    // The product is negative only if the two z values have opposite signs, such as 0.08 and
    // -0.08: one eye on each side of the middle.
    EXPECT_LT(onModel[0].z * onModel[1].z, 0.0f);
    EXPECT_NEAR(onModel[0].y, onModel[1].y, 0.01f);
    // Turned as the game places it, the face looks at a camera that looks along +z.
    const Vector3 worldNormal = model.TransformDirection(Vector3{-1, 0, 0});
    // Allows about 8 degrees of turn away from -z, the direction that looks back at such a camera.
    EXPECT_LT(worldNormal.z, -0.99f);
}

// Share of pixels whose colour differs clearly between two textures.
float DifferentShare(const Platform::Texture& a, const Platform::Texture& b) {
    // Textures of different size count as wholly different, which also keeps the index below valid
    // for both pixel lists.
    if (a.width() != b.width() || a.height() != b.height()) return 1.0f;
    int32_t differ = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        const auto p = a.pixels()[i], q = b.pixels()[i];
        // Adds up the three channel differences: 10, 20 and 15 make 45 and count, 10, 10 and 10
        // make 30 and do not. Small noise is ignored this way. Alpha plays no part.
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40) ++differ;
    }
    return static_cast<float>(differ) / static_cast<float>(a.pixels().size());
}

// Pairs a getter of the roster with its expected size, so that one loop can check all the sets.
struct SetCase {
    const char* name;
    const CharacterTextures::TextureSet& (CharacterTextures::*set)() const;
    size_t count;  // 0: any number but at least one
};

TEST(ActorTextures, EverySetHasItsCountAndEntriesThatTellApart) {
    HeadlessApp app(TestSupport::RosterApp(), {"--scene", "RosterOnly"});
    // The roster is the manager of the running app, so the app has to be created first and stay
    // alive for as long as this reference is used.
    const CharacterTextures& roster = *CharacterManager::Instance();
    using M = CharacterTextures;
    const std::vector<SetCase> cases{
        {"skin", &M::skin_textures, 6},
        {"beard", &M::beard_textures, 3},
        {"hair_a", &M::hair_a_textures, 6},
        {"hair_b", &M::hair_b_textures, 6},
        {"hair_c", &M::hair_c_textures, 3},
        {"hair_d", &M::hair_d_textures, 3},
        {"hair_e", &M::hair_e_textures, 3},
        {"cap", &M::cap_textures, 0},
        {"cap2", &M::cap2_textures, 0},
        {"cap3", &M::cap3_textures, 0},
        {"chain1", &M::chain1_textures, 4},
        {"chain2", &M::chain2_textures, 3},
        {"chain3", &M::chain3_textures, 3},
        {"banker", &M::banker_suit_texture, 7},
        {"glasses", &M::glasses_texture, 6},
        {"jacket", &M::jacket_textures, 0},
        {"pullover", &M::pullover_textures, 17},
        {"scarf", &M::scarf_textures, 11},
        {"shirt", &M::shirt_textures, 14},
        {"shoes1", &M::shoes1_textures, 8},
        {"shoes2", &M::shoes2_textures, 7},
        {"shoes3", &M::shoes3_textures, 6},
        {"shortpants", &M::shortpants_textures, 11},
        {"t_shirt", &M::t_shirt_textures, 21},
        {"tank_top", &M::tank_top_textures, 11},
        {"trousers", &M::trousers_textures, 15},
    };
    for (const SetCase& c : cases) {
        // The outer brackets are needed, because a call binds more tightly than the member pointer
        // operator.
        const auto& set = (roster.*c.set)();
        if (c.count == 0) {
            EXPECT_FALSE(set.empty()) << c.name;
        } else {
            EXPECT_EQ(set.size(), c.count) << c.name;
        }
        for (size_t i = 0; i < set.size(); ++i) {
            // Stops the whole test on a missing texture, since the lines that follow read through
            // the pointer.
            ASSERT_NE(set[i], nullptr) << c.name << " " << i;
            ASSERT_TRUE(set[i]->hasPixels()) << c.name << " " << i;
            EXPECT_LE(set[i]->width(), 128) << c.name;
            // Comparing only with earlier entries covers each pair once: 17 pullovers give 136
            // comparisons.
            for (size_t j = 0; j < i; ++j) {
                // The face textures differ in the skin (nearly all pixels) or at least in the eyes.
                EXPECT_GT(DifferentShare(*set[i], *set[j]), 0.004f) << c.name << " " << i << " vs " << j;
            }
        }
    }
    // Suits with a single texture have no set to loop over, so the addresses of the roster's
    // references are collected here. One star gives the reference, two give the texture.
    const std::vector<const CharacterTextures::TextureRef*> singles{
        &roster.cock_suit_texture(),    &roster.farmer_suit_texture(),
        &roster.fireman_suit_texture(), &roster.mechanic_suit_texture(),
        &roster.nurse_suit_texture(),   &roster.police_suit_texture(),
        &roster.roober_suit_texture(),  &roster.security_guard_suit_texture(),
        &roster.seller_suit_texture(),  &roster.worker_suit_texture()};
    for (size_t i = 0; i < singles.size(); ++i) {
        ASSERT_NE(*singles[i], nullptr) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(DifferentShare(**singles[i], **singles[j]), 0.2f) << i << " vs " << j;
    }
}

// The undercut entries are the full-hair ones with lighter sides: the lower band differs and is
// brighter, the top stays the same colour.
TEST(ActorTextures, UndercutHairIsLighterOnTheSidesOnly) {
    const auto& sets = Content::ActorTextures::Shared();
    // Average brightness of the rows from v0 up to but not including v1, as shares of the height.
    // At a height of 64, 0.0 to 0.4 covers rows 0 to 24. The range must hold at least one row,
    // because the sum is divided by the pixel count.
    auto meanLuma = [](const Platform::Texture& t, float v0, float v1) {
        float sum = 0;
        int32_t n = 0;
        for (int32_t y = static_cast<int32_t>(v0 * static_cast<float>(t.height()));
             y < static_cast<int32_t>(v1 * static_cast<float>(t.height())); ++y) {
            for (int32_t x = 0; x < t.width(); ++x) {
                const auto p = t.GetPixel(x, y);
                // The usual brightness weights, in which green counts most and blue least.
                sum += 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    };
    // hair_a: 2 x colour + cut; hair_b by its table (Dark 0/5, Brown 1/3, Blonde 2/4).
    const int32_t bPairs[3][2] = {{0, 5}, {1, 3}, {2, 4}};
    for (int32_t c = 0; c < 3; ++c) {
        // Two pairs for each colour, one from each hair set, always full hair first. For colour 1
        // these are hair_a 2 and 3, and hair_b 1 and 3.
        for (const auto& [full, under] :
             {std::pair{sets.hair_a[static_cast<size_t>(2 * c)], sets.hair_a[static_cast<size_t>(2 * c + 1)]},
              std::pair{sets.hair_b[static_cast<size_t>(bPairs[c][0])],
                        sets.hair_b[static_cast<size_t>(bPairs[c][1])]}}) {
            // The third colour, Blonde, is not required to be brighter at the sides; it must still
            // pass the two checks below.
            if (c < 2) {
                EXPECT_GT(meanLuma(*under, 0.0f, 0.4f), meanLuma(*full, 0.0f, 0.4f) + 10.0f) << c;
            }
            // Rows between 0.4 and 0.5 are in neither band, so the place where sides meet top is
            // free to vary.
            EXPECT_NEAR(meanLuma(*under, 0.5f, 1.0f), meanLuma(*full, 0.5f, 1.0f), 12.0f) << c;
            EXPECT_GT(DifferentShare(*under, *full), 0.2f) << c;
        }
    }
}

// Meshes: front faces point out (culling must not hide the body), texture coordinates stay on
// the texture, and a dressed actor keeps a modest triangle count.
TEST(ActorMeshes, FacesPointOutAndCountsStayModest) {
    const auto& m = Content::ActorMeshes::Shared();
    // Written out by hand: a mesh added to the shared set is checked only once it is listed here
    // too.
    const std::vector<std::shared_ptr<Platform::Mesh>> all{m.skin_head,
                                                           m.skin_body,
                                                           m.pelvis,
                                                           m.neck,
                                                           m.upper_arm,
                                                           m.lower_arm,
                                                           m.upper_leg,
                                                           m.lower_leg,
                                                           m.hair_a,
                                                           m.hair_b,
                                                           m.hair_c,
                                                           m.hair_d,
                                                           m.hair_e,
                                                           m.beard_a,
                                                           m.beard_b,
                                                           m.beard_c,
                                                           m.beard_d,
                                                           m.cap,
                                                           m.cap2,
                                                           m.cap3,
                                                           m.chain1,
                                                           m.chain2,
                                                           m.chain3,
                                                           m.banker_suit,
                                                           m.cock_suit,
                                                           m.cock_suit_hat,
                                                           m.farmer_suit,
                                                           m.farmer_suit_hat,
                                                           m.fireman_suit,
                                                           m.fireman_suit_hat,
                                                           m.mechanic_suit,
                                                           m.mechanic_suit_hat,
                                                           m.nurse_suit,
                                                           m.police_suit,
                                                           m.police_suit_hat,
                                                           m.roober_suit,
                                                           m.roober_suit_hat,
                                                           m.security_guard_suit,
                                                           m.security_guard_suit_hat,
                                                           m.seller_suit,
                                                           m.worker_suit,
                                                           m.worker_suit_hat,
                                                           m.glasses,
                                                           m.jacket,
                                                           m.pullover,
                                                           m.scarf,
                                                           m.shirt,
                                                           m.shoes1,
                                                           m.shoes2,
                                                           m.shoes3,
                                                           m.shortpants,
                                                           m.t_shirt,
                                                           m.tank_top,
                                                           m.trousers,
                                                           m.long_sleeve_upper,
                                                           m.long_sleeve_lower,
                                                           m.short_sleeve,
                                                           m.trouser_leg_upper,
                                                           m.trouser_leg_lower,
                                                           m.short_leg,
                                                           m.suit_boot,
                                                           m.cigarette,
                                                           m.crowbar,
                                                           m.fireaxe,
                                                           m.glock,
                                                           m.phone};
    for (const auto& mesh : all) {
        ASSERT_NE(mesh, nullptr);
        // Equal sizes come first, because the loop below uses the same index for vertices and
        // normals.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size()) << mesh->name();
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size()) << mesh->name();
        const auto& t = mesh->triangles();
        int32_t inward = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3 a = mesh->vertices()[t[i]], b = mesh->vertices()[t[i + 1]],
                          c = mesh->vertices()[t[i + 2]];
            // The winding order gives the direction of the face, and it is compared with the
            // stored normals. Edges (1,0,0) and (0,1,0) give (0,0,1), which agrees with normals
            // along +z; swapping two corners gives (0,0,-1) and does not. The test relies on the
            // normals themselves pointing out.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            const Vector3 n = mesh->normals()[t[i]] + mesh->normals()[t[i + 1]] + mesh->normals()[t[i + 2]];
            // Only the sign matters, so neither vector needs length 1. A triangle without area
            // gives zero and is counted as inward as well.
            if (Vector3::Dot(face, n) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << mesh->name();
        for (const Vector2 uv : mesh->uv()) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << mesh->name();
        }
        // Three indices make a triangle, so 4497 indices pass and 4500 fail. The limit holds for
        // one mesh, not for a whole dressed actor.
        EXPECT_LT(t.size() / 3, 1500u) << mesh->name();
    }
}

// The close-up scene dresses five random actors, seed after seed, without an error.
TEST(ActorCloseUp, DressesFiveRandomActorsWithoutErrors) {
    for (const char* seed : {"1", "2", "3", "42"}) {
        // A new app for each seed, so no actor or log line from the previous seed is left when
        // this one is checked.
        HeadlessApp app(Content::MakeApp(), {"--scene", "ActorCloseUp", "--seed", seed});
        // Stops here when the scene did not start, with the app's own message, before anything
        // looks for actors in it.
        ASSERT_TRUE(app.booted()) << app.error();
        app.Step(2);
        EXPECT_FALSE(ErrorLogged(app)) << seed;
        for (int32_t i = 0; i < 5; ++i) {
            const SceneObject* actor = SceneObject::Find("Actor" + std::to_string(i));
            ASSERT_NE(actor, nullptr) << i;
            const auto* character = actor->GetComponent<Character>();
            ASSERT_NE(character, nullptr);
            // Confirms that the actor is flagged as random, so the sizes below really speak for
            // random outfits.
            EXPECT_TRUE(character->m_random);
            // Asks for the whole chain of parents, so a hidden model fails here even if the head
            // itself is switched on.
            EXPECT_TRUE(character->skin_head->activeInHierarchy());
            const Bounds box = VisibleBounds(*actor);
            EXPECT_GE(box.size.y, 1.4f) << seed << " " << i;
            EXPECT_LE(box.size.y, 1.8f) << seed << " " << i;
            // The actors stand 1.2 apart around the middle: number 0 at -2.4, number 2 at 0 and
            // number 4 at 2.4.
            EXPECT_NEAR(box.center.x, (static_cast<float>(i) - 2.0f) * 1.2f, 0.2f);
        }
    }
}

}  // namespace
}  // namespace Cupidora
