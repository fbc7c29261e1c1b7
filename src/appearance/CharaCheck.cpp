/*
 * Lays out the catalogue in one go from Start: nested loops step through the look parameters, and
 * CharaCreate turns each combination into a placed copy of the template. One Look and one grid
 * position run through all the rows; x advances with each actor and goes back to 0 at a row's end,
 * while z moves to the next row. The rows depend on their order, because the values a row leaves
 * in the shared Look are passed on by the rows after it.
 */
#include "appearance/CharaCheck.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Cupidora {

using C = Character;

void CharaCheck::CharaCreate(int32_t& x, int32_t y, int32_t z, C::SexEnum sexEnum,
                             C::SkinColorEnum skinColorEnum, C::HairColorEnum hairColorEnum, int32_t maleHair,
                             int32_t femaleHair, C::HairCutEnum maleHairEnum,
                             C::DeterminingBeardEnum determiningBeardEnum, C::SuitOrClothEnum suitOrClothEnum,
                             C::WhichSuitEnum whichSuitEnum, int32_t whichTexture, int32_t shoes,
                             int32_t shoesTexture, int32_t isGlasses, int32_t glassesTexture, int32_t chain,
                             int32_t chainTexture, int32_t isScarf, int32_t scarfTexture,
                             C::WhichTrouserEnum whichTrouserEnum, int32_t trouserTexture,
                             C::UpperClothEnum upperClothEnum, int32_t upperClothTexture) {
    Platform::Engine* engine = Platform::Engine::Current();
    Platform::SceneObject* copy =
        engine != nullptr ? engine->Instantiate(charaTemplate, &transform()) : nullptr;
    Character* actor = copy != nullptr ? copy->GetComponent<Character>() : nullptr;
    if (actor == nullptr) {
        // The flag keeps a bad template from logging the same error for each cell of the grid.
        if (!s_reportedNoCharacter)
            Platform::Log::Error("CharaCheck: the template '" + charaTemplate + "' makes no Character");
        s_reportedNoCharacter = true;
        // The cell is used up even on failure, so the actors after it keep their places in the
        // row.
        ++x;
        return;
    }
    // Levels are two units apart in height: y = 3 would stand at 6. Start passes y = 0, so the
    // whole catalogue lies on one level.
    copy->transform().position({static_cast<float>(x), 2.0f * static_cast<float>(y), static_cast<float>(z)});
    actor->SetParam(sexEnum, skinColorEnum, hairColorEnum, maleHair, femaleHair, maleHairEnum,
                    determiningBeardEnum, suitOrClothEnum, whichSuitEnum, whichTexture, shoes, shoesTexture,
                    isGlasses, glassesTexture, chain, chainTexture, isScarf, scarfTexture, whichTrouserEnum,
                    trouserTexture, upperClothEnum, upperClothTexture);
    ++x;
}

// Spreads a Look over the long parameter list. Many neighbouring arguments are plain int32_t, so
// two swapped ones would still compile.
void CharaCheck::Create(int32_t& x, int32_t y, int32_t z, const Look& l) {
    CharaCreate(x, y, z, l.sex, l.skin, l.hairColour, l.maleHair, l.femaleHair, l.cut, l.beard, l.outfit,
                l.suit, l.suitTexture, l.shoes, l.shoesTexture, l.glasses, l.glassesTexture, l.chain,
                l.chainTexture, l.scarf, l.scarfTexture, l.legs, l.trouserTexture, l.upper, l.upperTexture);
}

// The flag is static and outlives the component, so without this a second boot in the same process
// would not report a bad template.
void CharaCheck::ResetStatics() { s_reportedNoCharacter = false; }

void CharaCheck::Start() {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    Look look;
    for (const C::SexEnum sex : {C::SexEnum::Male, C::SexEnum::Female}) {
        // Only the women's pass places actors.
        if (sex == C::SexEnum::Male) continue;
        look.sex = sex;
        LayOutFemaleRows(look, x, y, z);
    }
}

void CharaCheck::LayOutFemaleRows(Look& look, int32_t& x, int32_t y, int32_t& z) {
    // Rows 0 and 1 pass fixed values for everything they do not loop over.
    for (int32_t skin = 0; skin < 6; ++skin) {
        look.skin = static_cast<C::SkinColorEnum>(skin);
        // A fresh Look keeps the row at its default values, while the shared look records just the
        // skin. It leaves this loop at skin 5, which the hair row and all later rows then use.
        Look row;
        row.sex = look.sex;
        row.skin = look.skin;
        row.hairColour = C::HairColorEnum::Blonde;
        Create(x, y, z, row);
    }
    x = 0;
    z += 1;
    for (int32_t colour = 0; colour < 3; ++colour) {
        look.hairColour = static_cast<C::HairColorEnum>(colour);
        // The field itself is the loop counter, so it stands at 2 after the row. Actors sit at x =
        // 4 * colour + 2 * hair + cut: colour 1, hair 0, cut 1 is at x = 5.
        for (look.femaleHair = 0; look.femaleHair < 2; ++look.femaleHair) {
            for (int32_t cut = 0; cut < 2; ++cut) {
                look.cut = static_cast<C::HairCutEnum>(cut);
                Look row;
                row.sex = look.sex;
                row.skin = look.skin;
                row.hairColour = look.hairColour;
                row.femaleHair = look.femaleHair;
                row.cut = look.cut;
                Create(x, y, z, row);
            }
        }
    }
    // Row 2 stays empty.
    x = 0;
    // The hair row is at z = 1, so the suits go to z = 3 and the clothes start at z = 4.
    z += 2;
    // From here on every loop leaves its value in the current look: counted loops one past their
    // last value, loops over an enumeration at its last value.
    for (const C::SuitOrClothEnum outfit : {C::SuitOrClothEnum::Suit, C::SuitOrClothEnum::Cloth}) {
        look.outfit = outfit;
        if (outfit == C::SuitOrClothEnum::Suit) {
            for (int32_t suit = 0; suit < 11; ++suit) {
                look.suit = static_cast<C::WhichSuitEnum>(suit);
                if (look.suit == C::WhichSuitEnum::Bankersuit) {
                    // The seven banker entries fill x = 0 to 6 and the other ten suits x = 7 to
                    // 16, suit 3 at x = 9. Those ten are created with suitTexture at 7, where this
                    // loop leaves it.
                    for (look.suitTexture = 0; look.suitTexture < 7; ++look.suitTexture)
                        Create(x, y, z, look);
                } else {
                    Create(x, y, z, look);
                }
            }
            x = 0;
            z += 1;
        } else {
            LayOutClothRows(look, x, y, z);
        }
    }
}

// Lays out six rows, from z = 4 to z = 9 when called from Start. Each block writes its counters
// into the shared look, so moving a block changes the looks of the others: from the glasses row
// on, shoes is 3 and shoesTexture is 8.
void CharaCheck::LayOutClothRows(Look& look, int32_t& x, int32_t y, int32_t& z) {
    auto endRow = [&] {
        x = 0;
        z += 1;
    };
    for (look.shoes = 0; look.shoes < 3; ++look.shoes) {
        for (look.shoesTexture = 0; look.shoesTexture < 8; ++look.shoesTexture) Create(x, y, z, look);
    }
    endRow();
    for (look.glasses = 0; look.glasses < 2; ++look.glasses) {
        for (look.glassesTexture = 0; look.glassesTexture < 6; ++look.glassesTexture) {
            // The upper garment's texture runs fastest, so x = 126 * glasses + 21 * glassesTexture
            // + upperTexture: 1, 2 and 3 give x = 171, and the row holds 252 actors.
            for (look.upperTexture = 0; look.upperTexture < 21; ++look.upperTexture) Create(x, y, z, look);
        }
    }
    endRow();
    for (look.chain = 0; look.chain < 3; ++look.chain) {
        for (look.chainTexture = 0; look.chainTexture < 4; ++look.chainTexture) {
            for (look.upperTexture = 0; look.upperTexture < 21; ++look.upperTexture) Create(x, y, z, look);
        }
    }
    endRow();
    for (look.scarf = 0; look.scarf < 2; ++look.scarf) {
        for (look.scarfTexture = 0; look.scarfTexture < 11; ++look.scarfTexture) {
            for (look.upperTexture = 0; look.upperTexture < 21; ++look.upperTexture) Create(x, y, z, look);
        }
    }
    endRow();
    for (const C::WhichTrouserEnum legs : {C::WhichTrouserEnum::Trousers, C::WhichTrouserEnum::ShortPants}) {
        // The range loop works on a copy, so the value has to be stored in the look. The short
        // pants begin at x = 315, after 15 * 21 trousers, and remain set for the last row.
        look.legs = legs;
        for (look.trouserTexture = 0; look.trouserTexture < 15; ++look.trouserTexture) {
            for (look.upperTexture = 0; look.upperTexture < 21; ++look.upperTexture) Create(x, y, z, look);
        }
    }
    endRow();
    for (int32_t upper = 0; upper < 4; ++upper) {
        look.upper = static_cast<C::UpperClothEnum>(upper);
        for (look.upperTexture = 0; look.upperTexture < 21; ++look.upperTexture) Create(x, y, z, look);
    }
    endRow();
}

}  // namespace Cupidora
