/*
 * Checks what Character::SetClothing puts on an actor: which optional pieces become visible and
 * which texture each one carries. The fixture instantiates the real template, fills the real
 * texture sets and files every piece under its field name. Tests set the actor's fields, directly
 * or through SetParam, call SetClothing and compare the map that Look returns. Two tests switch on
 * m_random instead: one replays the draws from the same seed, the other checks rules that must
 * hold over many drawn looks.
 */
#include "appearance/Character.h"
#include "content/ActorTextures.h"
#include "content/CupidoraApp.h"
#include "game/CharacterManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestActor.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Cupidora {
namespace {

using Platform::SceneObject;
using Platform::Texture;
using C = Character;

// GoogleTest builds a new fixture, and so a new app, for each test, so no look carries over from
// one to the next. The raw pointers below point into the scene that app runs; app is declared
// first and is therefore destroyed last.
class Dressing : public ::testing::Test {
protected:
    Platform::HeadlessApp app{Content::MakeApp(), {"--scene", "Empty", "--seed", "7"}};
    CharacterManager* roster = nullptr;
    Character* actor = nullptr;
    std::map<std::string, SceneObject*> pieces;
    SceneObject* props[5] = {};
    bool propsShown[5] = {};

    void SetUp() override {
        // The real actor template and texture sets, as every scene with actors has them.
        roster = &SceneObject::Create("Roster").AddComponent<CharacterManager>();
        Content::ActorTextures::FillTextureSets(*roster);
        SceneObject* root = app.engine().Instantiate("Actor", nullptr);
        ASSERT_NE(root, nullptr);
        actor = root->GetComponent<Character>();
        ASSERT_NE(actor, nullptr);
        // Each entry pairs a name with a pointer to a member, so the loop reads every piece from
        // this actor and files it under the name that the tests use.
        for (const TestSupport::ActorField& f : TestSupport::ActorFields())
            pieces[f.name] = (actor->*f.field).get();
        int i = 0;
        for (const char* p : {"cigarette", "crowbar", "fireaxe", "glock", "phone"}) props[i++] = pieces[p];
        // Whatever the template shows of its props, dressing must leave alone; show one to be sure
        // a shown prop stays shown too.
        pieces["phone"]->SetActive(true);
        // Recorded before the step below, so a prop that is switched by a dressing in that frame
        // or later differs from this record.
        for (int k = 0; k < 5; ++k) propsShown[k] = props[k]->activeSelf();
        app.Step();
    }

    // The visible optional pieces with the texture each one got, e.g. {"pullover", "pullover 16"}.
    std::map<std::string, std::string> Look() {
        std::map<std::string, std::string> look;
        for (const auto& [name, object] : pieces) {
            // The head and body skin are no optional pieces and would only pad every expected map.
            // Hidden pieces are dropped, so a count of 0 means "not worn". A visible prop does
            // stay in, which is why tests that compare whole maps erase the phone first.
            if (name == "skin_head" || name == "skin_body" || !object->activeSelf()) continue;
            look[name] = TestSupport::PieceTexture(*roster, *object);
        }
        return look;
    }
    // Gives a plain starting point from which tests change single fields. The nurse suit brings no
    // hat and, unlike the robber suit, leaves hair and beard visible. SetParam only sets the
    // fields here; the tests call SetClothing afterwards to dress the actor.
    void SetMan(int hair, C::HairColorEnum colour, C::HairCutEnum cut) {
        actor->SetParam(C::SexEnum::Male, C::SkinColorEnum::WhiteBlue, colour, hair, 0, cut,
                        C::DeterminingBeardEnum::Percent1, C::SuitOrClothEnum::Suit,
                        C::WhichSuitEnum::Nursesuit, 0, 0, 0, 0, 0, 0, 0, 0, 0, C::WhichTrouserEnum::Trousers,
                        0, C::UpperClothEnum::Pullover, 0);
    }
};

TEST_F(Dressing, HairStylesColoursAndCutsPickTheirEntries) {
    // Each hair set has its own order of colours: a dark undercut is entry 5 in hair_b but entry 1
    // in hair_a. An index worked out for one style cannot be reused for another.
    SetMan(1, C::HairColorEnum::Dark, C::HairCutEnum::UnderCut);
    actor->SetClothing();
    EXPECT_EQ(Look()["hair_b"], "hair_b 5");
    SetMan(0, C::HairColorEnum::Dark, C::HairCutEnum::UnderCut);
    actor->SetClothing();
    EXPECT_EQ(Look()["hair_a"], "hair_a 1");
    EXPECT_EQ(Look().count("hair_b"), 0u);
    EXPECT_EQ(TestSupport::PieceTexture(*roster, *pieces["skin_head"]), "skin 2");

    actor->m_sexEnum = C::SexEnum::Female;
    actor->m_femaleHair = 1;
    actor->m_hairColorEnum = C::HairColorEnum::Brown;
    // A woman gets a beard value too, so the zero counts below show that her sex alone keeps the
    // beard away.
    actor->determiningBeardEnum = C::DeterminingBeardEnum::Percent5;
    actor->SetClothing();
    const auto look = Look();
    EXPECT_EQ(look.at("hair_d"), "hair_d 1");
    for (const char* beard : {"beard_a", "beard_b", "beard_c", "beard_d"}) EXPECT_EQ(look.count(beard), 0u);
}

TEST_F(Dressing, BeardBandsLeaveGapsAtTheirEdges) {
    // The band edges are exclusive. 69 still gives beard_a and 71 already beard_b, but 70 belongs
    // to neither and gives no beard; 80 and 90 are gaps of the same kind. 50 lies just below the
    // first band.
    const struct {
        int value;
        const char* beard;
    } cases[] = {{0, nullptr},  {50, nullptr},   {51, "beard_a"}, {69, "beard_a"},
                 {70, nullptr}, {71, "beard_b"}, {80, nullptr},   {81, "beard_c"},
                 {90, nullptr}, {91, "beard_d"}, {99, "beard_d"}};
    SetMan(0, C::HairColorEnum::Brown, C::HairCutEnum::FullHair);
    for (const auto& c : cases) {
        actor->determiningBeardEnum = static_cast<C::DeterminingBeardEnum>(c.value);
        actor->SetClothing();
        const auto look = Look();
        int beards = 0;
        for (const char* b : {"beard_a", "beard_b", "beard_c", "beard_d"})
            beards += static_cast<int>(look.count(b));
        EXPECT_EQ(beards, c.beard ? 1 : 0) << c.value;
        if (c.beard) {
            // The beard's texture follows the hair colour and not the band, so with brown hair
            // every shape carries entry 1.
            EXPECT_EQ(look.at(c.beard), "beard 1") << c.value;
        }
    }
}

TEST_F(Dressing, HatsComeOnlyOverHairAOrNoHairAndTheRobberAlwaysTakesHair) {
    // For men, hair 0 is hair_a, 1 is hair_b, 2 is hair_e and 3 is no hair. The police hat
    // therefore shows for 0 and 3 and is left off for 1 and 2. The maps are compared whole, so a
    // piece too many fails as surely as a missing one.
    const struct {
        C::SexEnum sex;
        int hair;
        C::WhichSuitEnum suit;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {C::SexEnum::Male,
         0,
         C::WhichSuitEnum::Policesuit,
         {{"hair_a", "hair_a 4"}, {"police_suit", "police"}, {"police_suit_hat", "police"}}},
        {C::SexEnum::Male,
         3,
         C::WhichSuitEnum::Policesuit,
         {{"police_suit", "police"}, {"police_suit_hat", "police"}}},
        {C::SexEnum::Male,
         1,
         C::WhichSuitEnum::Policesuit,
         {{"hair_b", "hair_b 2"}, {"police_suit", "police"}}},
        {C::SexEnum::Male,
         2,
         C::WhichSuitEnum::Policesuit,
         {{"hair_e", "hair_e 2"}, {"police_suit", "police"}}},
        {C::SexEnum::Female,
         0,
         C::WhichSuitEnum::Policesuit,
         {{"hair_c", "hair_c 2"}, {"police_suit", "police"}}},
        {C::SexEnum::Male,
         1,
         C::WhichSuitEnum::Roobersuit,
         {{"roober_suit", "roober"}, {"roober_suit_hat", "roober"}}},
        {C::SexEnum::Female,
         1,
         C::WhichSuitEnum::Roobersuit,
         {{"roober_suit", "roober"}, {"roober_suit_hat", "roober"}}},
        {C::SexEnum::Male, 0, C::WhichSuitEnum::Nursesuit, {{"hair_a", "hair_a 4"}, {"nurse_suit", "nurse"}}},
        {C::SexEnum::Male,
         0,
         C::WhichSuitEnum::Bankersuit,
         {{"hair_a", "hair_a 4"}, {"banker_suit", "banker 6"}}},
    };
    for (const auto& c : cases) {
        SetMan(c.hair, C::HairColorEnum::Blonde, C::HairCutEnum::FullHair);
        actor->m_sexEnum = c.sex;
        actor->m_femaleHair = c.hair == 0 ? 0 : 1;
        if (c.sex == C::SexEnum::Female && c.hair == 1) actor->m_femaleHair = 1;
        actor->m_whichSuitEnum = c.suit;
        // Only the banker suit shows this index, as "banker 6". The other suits in the table
        // expect a name without a number, whatever index is set.
        actor->m_whichTexture = 6;
        actor->determiningBeardEnum = C::DeterminingBeardEnum::Percent3;
        actor->SetClothing();
        auto look = Look();
        // SetUp switched the phone on and dressing leaves props alone, so it would turn up in
        // every look.
        look.erase("phone");
        // The beard only shows for men outside the robber suit.
        const bool beard = c.sex == C::SexEnum::Male && c.suit != C::WhichSuitEnum::Roobersuit;
        EXPECT_EQ(look.count("beard_b"), beard ? 1u : 0u);
        look.erase("beard_b");
        EXPECT_EQ(look, c.expected) << static_cast<int>(c.suit) << " hair " << c.hair;
    }
}

TEST_F(Dressing, ClothesClampTheirTextureIndicesToEachSet) {
    // Shoe choice 3 is one past the three pairs, so the tank top case expects no shoes at all.
    const struct {
        C::UpperClothEnum upper;
        int shoes;
        C::WhichTrouserEnum legs;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {C::UpperClothEnum::Pullover,
         2,
         C::WhichTrouserEnum::ShortPants,
         {{"pullover", "pullover 16"},
          {"shoes3", "shoes3 5"},
          {"shortpants", "shortpants 10"},
          {"chain1", "chain1 3"}}},
        {C::UpperClothEnum::Shirt,
         0,
         C::WhichTrouserEnum::Trousers,
         {{"shirt", "shirt 13"},
          {"shoes1", "shoes1 7"},
          {"trousers", "trousers 14"},
          {"chain1", "chain1 3"}}},
        {C::UpperClothEnum::TShirt,
         1,
         C::WhichTrouserEnum::Trousers,
         {{"t_shirt", "t_shirt 20"},
          {"shoes2", "shoes2 6"},
          {"trousers", "trousers 14"},
          {"chain1", "chain1 3"}}},
        {C::UpperClothEnum::Tanktop,
         3,
         C::WhichTrouserEnum::Trousers,
         {{"tank_top", "tank_top 10"}, {"trousers", "trousers 14"}, {"chain1", "chain1 3"}}},
    };
    for (const auto& c : cases) {
        // Every case asks for shoe texture 7, chain texture 10, leg texture 14 and upper texture
        // 20, and an index past the end falls back to the set's last entry. So 7 stays 7 for
        // shoes1 but becomes 6 for shoes2 and 5 for shoes3, 14 becomes 10 for the short pants, and
        // 20 becomes 16 for the pullover. The glasses switch is 2 here, which does not count as
        // on, so no glasses are expected.
        actor->SetParam(C::SexEnum::Female, C::SkinColorEnum::Brown, C::HairColorEnum::Dark, 0, 2,
                        C::HairCutEnum::FullHair, C::DeterminingBeardEnum::Percent1,
                        C::SuitOrClothEnum::Cloth, C::WhichSuitEnum::Bankersuit, 0, c.shoes, 7, 2, 3, 0, 10,
                        0, 0, c.legs, 14, c.upper, 20);
        actor->SetClothing();
        auto look = Look();
        look.erase("phone");
        EXPECT_EQ(look, c.expected) << static_cast<int>(c.upper);
    }
    // Glasses and scarf follow their switches, which SetParam turns on for 1 only.
    actor->SetParam(C::SexEnum::Female, C::SkinColorEnum::Brown, C::HairColorEnum::Dark, 0, 2,
                    C::HairCutEnum::FullHair, C::DeterminingBeardEnum::Percent1, C::SuitOrClothEnum::Cloth,
                    C::WhichSuitEnum::Bankersuit, 0, 3, 0, 1, 4, 3, 0, 1, 9, C::WhichTrouserEnum::Trousers, 0,
                    C::UpperClothEnum::Pullover, 0);
    actor->SetClothing();
    EXPECT_EQ(Look()["glasses"], "glasses 4");
    EXPECT_EQ(Look()["scarf"], "scarf 9");
    // The call above passes 3 as both the shoe and the chain choice. Each has only three pieces,
    // so 3 means that none is worn.
    EXPECT_EQ(Look().count("chain1"), 0u);
    EXPECT_EQ(Look().count("shoes1"), 0u);
}

TEST_F(Dressing, ASetLookIsTheSameTwiceAndPropsKeepTheirTemplateState) {
    SetMan(0, C::HairColorEnum::Brown, C::HairCutEnum::UnderCut);
    actor->m_whichSuitEnum = C::WhichSuitEnum::Firemansuit;
    actor->SetClothing();
    const auto first = Look();
    // No field changes between the two calls, so the second must neither add a piece nor move a
    // texture on.
    actor->SetClothing();
    EXPECT_EQ(Look(), first);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(props[k]->activeSelf(), propsShown[k]) << props[k]->name();
    EXPECT_TRUE(pieces["phone"]->activeSelf());
}

TEST_F(Dressing, ARandomLookDrawsInTheDocumentedOrder) {
    actor->m_random = true;
    actor->m_sexEnum = C::SexEnum::Male;
    // Sex and hair style are not among the draws replayed below, so they are fixed by hand. A man
    // with hair 0 wears hair_a, which lets the checks name that piece.
    actor->m_maleHair = 0;
    // Replay the draws with the same seed: skin, hair colour, cut, beard, outfit, then outfit draws.
    Platform::Random::InitState(99);
    actor->SetClothing();
    const auto look = Look();
    // The same seed gives the same sequence, so these calls return what SetClothing drew, as long
    // as their order and ranges match its own. A draw added, dropped or moved there shifts all the
    // later values here, and this replay has to change with it.
    Platform::Random::InitState(99);
    const int skin = Platform::Random::Range(0, 6);
    const int colour = Platform::Random::Range(0, 4);
    const int cut = Platform::Random::Range(0, 2);
    const int beard = Platform::Random::Range(0, 100);
    const int outfit = Platform::Random::Range(0, 2);
    EXPECT_EQ(TestSupport::PieceTexture(*roster, *pieces["skin_body"]), "skin " + std::to_string(skin));
    // Colours 0 to 2 pick entry 2 * colour + cut, so colour 1 with cut 1 gives "hair_a 3". A drawn
    // 3 has no entry to expect, and then only the presence of the hair is checked.
    if (colour < 3) {
        EXPECT_EQ(look.at("hair_a"), "hair_a " + std::to_string(2 * colour + cut));
    }
    EXPECT_EQ(look.count("hair_a"), 1u);
    // BeardIndexForDraw gives a negative index when the draw falls in a gap or below the first
    // band, and then no beard may show.
    EXPECT_EQ(look.count("beard_a") + look.count("beard_b") + look.count("beard_c") + look.count("beard_d"),
              Character::BeardIndexForDraw(beard) >= 0 ? 1u : 0u);
    // An outfit draw of 1 means clothes instead of a suit. The draws that pick the single garments
    // are not replayed, so the test asks for exactly one piece of each kind without naming it.
    if (outfit == 1) {
        EXPECT_EQ(look.count("shoes1") + look.count("shoes2") + look.count("shoes3"), 1u);
        EXPECT_EQ(look.count("chain1") + look.count("chain2") + look.count("chain3"), 1u);
        EXPECT_EQ(look.count("trousers") + look.count("shortpants"), 1u);
        EXPECT_EQ(look.count("glasses") + look.count("scarf"), 0u);
    }
}

TEST_F(Dressing, RandomClothedActorsAlwaysWearShoesAChainLegsAndAnUpperGarment) {
    actor->m_random = true;
    actor->m_sexEnum = C::SexEnum::Female;
    int clothed = 0;
    for (int i = 0; i < 200; ++i) {
        actor->SetClothing();
        const auto look = Look();
        // Trousers or short pants mark a look as clothes. A suit shows neither, so it is skipped.
        if (look.count("trousers") + look.count("shortpants") == 0) continue;
        ++clothed;
        EXPECT_EQ(look.count("shoes1") + look.count("shoes2") + look.count("shoes3"), 1u);
        EXPECT_EQ(look.count("chain1") + look.count("chain2") + look.count("chain3"), 1u);
        EXPECT_EQ(
            look.count("pullover") + look.count("shirt") + look.count("t_shirt") + look.count("tank_top"),
            1u);
    }
    // Half of the 200 looks should be clothes on average. Asking for more than 50 leaves room for
    // chance and still makes sure that the checks in the loop really ran.
    EXPECT_GT(clothed, 50);
    EXPECT_FALSE(app.LogContains("outside the set", Platform::LogLevel::Error));
}

TEST_F(Dressing, AHairColourOfThreeShowsHairAndBeardWithTheirOwnTexture) {
    // The first dressing (before the first frame) gave hair_a the blonde entry 4.
    ASSERT_EQ(Look().at("hair_a"), "hair_a 4");
    // Read from the piece itself and not through Look, which leaves the beard out while it is
    // hidden.
    const std::string beardBefore = TestSupport::PieceTexture(*roster, *pieces["beard_a"]);
    // Value 3 lies past the three colours that have entries. Hair and beard are still shown, but
    // neither gets a new texture, so each must carry the one it had before.
    SetMan(0, static_cast<C::HairColorEnum>(3), C::HairCutEnum::FullHair);
    actor->determiningBeardEnum = C::DeterminingBeardEnum::Percent2;
    actor->SetClothing();
    const auto look = Look();
    EXPECT_EQ(look.at("hair_a"), "hair_a 4");
    EXPECT_EQ(look.at("beard_a"), beardBefore);
}

TEST_F(Dressing, CopiesNeverShareAMaterialChange) {
    SetMan(0, C::HairColorEnum::Dark, C::HairCutEnum::FullHair);
    actor->SetClothing();
    auto* renderer = pieces["hair_a"]->GetComponent<Platform::MeshRenderer>();
    // With a material instance of its own, the renderer can change its texture without changing
    // other actors that use the same shared material.
    EXPECT_TRUE(renderer->hasMaterialInstance());
}

}  // namespace
}  // namespace Cupidora
