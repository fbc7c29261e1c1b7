/*
 * Boots an app whose only scene holds a texture roster and a CharaCheck, then checks the catalogue
 * of actors that CharaCheck lays out from a named template. The test steps two frames, files each
 * actor under its rounded x and z position, and compares the row sizes with a table. After that it
 * looks up single cells and checks the suit, glasses and trousers found there. In this grid z is
 * the row and x the place within the row.
 */
#include "appearance/CharaCheck.h"
#include "appearance/Character.h"
#include "game/CharacterManager.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace Cupidora {
namespace {

using C = Character;
using Platform::SceneObject;

Platform::AppDefinition CatalogueApp() {
    Platform::AppDefinition app;
    app.firstScene = "Catalogue";
    app.templates.push_back(
        {"NamedActor", [](SceneObject& root) { (void)TestSupport::BuildNamedActor(root); }});
    app.scenes.push_back(
        {"Catalogue", [] {
             TestSupport::FillNamedSets(SceneObject::Create("Roster").AddComponent<CharacterManager>());
             SceneObject::Create("CharaCheck").AddComponent<CharaCheck>().charaTemplate = "NamedActor";
         }});
    return app;
}

TEST(Catalogue, LaysOutEveryRowOfWomen) {
    Platform::HeadlessApp app(CatalogueApp());
    app.Step(2);
    SceneObject* catalogue = SceneObject::Find("CharaCheck");
    ASSERT_NE(catalogue, nullptr);
    std::map<std::pair<int, int>, Character*> grid;
    std::map<int, int> rowLengths;
    for (Character* actor : catalogue->GetComponentsInChildren<Character>()) {
        const Platform::Vector3 p = actor->transform().position();
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(actor->m_sexEnum, C::SexEnum::Female);
        const int x = static_cast<int>(std::lround(p.x));
        const int z = static_cast<int>(std::lround(p.z));
        // emplace refuses a key that is already taken, so two actors that round to the same cell
        // fail here with their coordinates.
        EXPECT_TRUE(grid.emplace(std::pair{x, z}, actor).second) << "two actors at " << x << "," << z;
        ++rowLengths[z];
    }
    // The rows below add up to the same total: 6 + 12 + 17 + 24 + 252 + 252 + 462 + 630 + 84 =
    // 1739. Row 2 is missing from the table because it must stay empty.
    EXPECT_EQ(grid.size(), 1739u);
    EXPECT_EQ(app.CountTrace(R"("template":"NamedActor")"), 1739);
    const std::map<int, int> expected{{0, 6},   {1, 12},  {3, 17},  {4, 24}, {5, 252},
                                      {6, 252}, {7, 462}, {8, 630}, {9, 84}};
    EXPECT_EQ(rowLengths, expected);

    auto shows = [](const Character*, const Character::Piece& piece) { return piece.get()->activeSelf(); };
    Character* banker = grid.at({0, 3});
    EXPECT_TRUE(shows(banker, banker->banker_suit));
    EXPECT_EQ(banker->m_whichTexture, 0);
    Character* cook = grid.at({7, 3});
    EXPECT_EQ(cook->m_whichSuitEnum, C::WhichSuitEnum::Cocksuit);
    EXPECT_TRUE(shows(cook, cook->cock_suit));
    EXPECT_FALSE(shows(cook, cook->cock_suit_hat));
    EXPECT_FALSE(shows(cook, cook->hair_c) || shows(cook, cook->hair_d));

    // Row 5 has 252 places. The glasses texture steps from 0 to 1 between places 20 and 21, and
    // the glasses themselves come on at 126, the start of the second half.
    EXPECT_EQ(grid.at({20, 5})->m_glassesTexture, 0);
    EXPECT_EQ(grid.at({21, 5})->m_glassesTexture, 1);
    EXPECT_FALSE(grid.at({125, 5})->m_isGlasses);
    EXPECT_TRUE(grid.at({126, 5})->m_isGlasses);
    EXPECT_TRUE(shows(grid.at({126, 5}), grid.at({126, 5})->glasses));
    // Row 9 keeps the short pants past their set's end, so the last entry shows.
    Character* row9 = grid.at({0, 9});
    EXPECT_EQ(row9->m_whichTrouserEnum, C::WhichTrouserEnum::ShortPants);
    EXPECT_EQ(row9->m_trouserTexture, 15);
    EXPECT_TRUE(shows(row9, row9->shortpants));
    EXPECT_FALSE(app.LogContains("outside the set", Platform::LogLevel::Error));
}

}  // namespace
}  // namespace Cupidora
