#pragma once

#include "appearance/Character.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace Cupidora {

// The appearance catalogue: before its first frame it fills its scene with 1739 actors in a grid,
// one row per aspect of the look (skins, hair, suits, shoes, glasses, chains, scarves, legs,
// upper garments), each a copy of the catalogue template with a set look.
class CharaCheck final : public Platform::Component {
public:
    // The catalogue actor's template; its Character has the random switch off.
    std::string charaTemplate;

    // Copies the template under this object at (x, 2y, z) with the given look, then moves x on.
    void CharaCreate(int32_t& x, int32_t y, int32_t z, Character::SexEnum sexEnum,
                     Character::SkinColorEnum skinColorEnum, Character::HairColorEnum hairColorEnum,
                     int32_t maleHair, int32_t femaleHair, Character::HairCutEnum maleHairEnum,
                     Character::DeterminingBeardEnum determiningBeardEnum,
                     Character::SuitOrClothEnum suitOrClothEnum, Character::WhichSuitEnum whichSuitEnum,
                     int32_t whichTexture, int32_t shoes, int32_t shoesTexture, int32_t isGlasses,
                     int32_t glassesTexture, int32_t chain, int32_t chainTexture, int32_t isScarf,
                     int32_t scarfTexture, Character::WhichTrouserEnum whichTrouserEnum,
                     int32_t trouserTexture, Character::UpperClothEnum upperClothEnum,
                     int32_t upperClothTexture);

    void Start() override;

    // A template that makes no Character is logged once a boot; the teardown calls this for the
    // next boot.
    static void ResetStatics();

private:
    // The current value of every look parameter while the rows are laid out.
    struct Look {
        Character::SexEnum sex = Character::SexEnum::Male;
        Character::SkinColorEnum skin = Character::SkinColorEnum::Brown;
        Character::HairColorEnum hairColour = Character::HairColorEnum::Dark;
        int32_t maleHair = 0;
        int32_t femaleHair = 0;
        Character::HairCutEnum cut = Character::HairCutEnum::FullHair;
        Character::DeterminingBeardEnum beard = Character::DeterminingBeardEnum::Percent1;
        Character::SuitOrClothEnum outfit = Character::SuitOrClothEnum::Suit;
        Character::WhichSuitEnum suit = Character::WhichSuitEnum::Bankersuit;
        int32_t suitTexture = 0;
        int32_t shoes = 0;
        int32_t shoesTexture = 0;
        int32_t glasses = 0;
        int32_t glassesTexture = 0;
        int32_t chain = 0;
        int32_t chainTexture = 0;
        int32_t scarf = 0;
        int32_t scarfTexture = 0;
        Character::WhichTrouserEnum legs = Character::WhichTrouserEnum::Trousers;
        int32_t trouserTexture = 0;
        Character::UpperClothEnum upper = Character::UpperClothEnum::Pullover;
        int32_t upperTexture = 0;
    };
    void Create(int32_t& x, int32_t y, int32_t z, const Look& look);
    void LayOutFemaleRows(Look& look, int32_t& x, int32_t y, int32_t& z);
    void LayOutClothRows(Look& look, int32_t& x, int32_t y, int32_t& z);

    static inline bool s_reportedNoCharacter = false;
};

}  // namespace Cupidora
