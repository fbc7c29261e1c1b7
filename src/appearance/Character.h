#pragma once

#include "appearance/ActorPieces.h"
#include "appearance/CharacterTextures.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>

namespace Cupidora {

// The look of an actor: its pieces (child objects showing one item each), the parameters of a
// set look, a switch that draws the look at random instead, its model object and its animation
// controller. Dressing hides every optional piece, then shows the chosen ones, each with its
// texture from the roster's sets on the actor's own copy of the piece's material.
class Character : public Platform::Component, public ActorPieces {
public:
    enum class SexEnum : int32_t { Male = 0, Female = 1 };
    enum class SkinColorEnum : int32_t {
        Brown = 0,
        LightBrown = 1,
        WhiteBlue = 2,
        WhiteBrown = 3,
        WhiteGreen = 4,
        WhiteGray = 5
    };
    enum class HairColorEnum : int32_t { Dark = 0, Brown = 1, Blonde = 2 };
    enum class HairCutEnum : int32_t { FullHair = 0, UnderCut = 1 };
    // A beard draw value (0 to 99); each lies in the band of the beard it gives, Percent1 in none.
    enum class DeterminingBeardEnum : int32_t {
        Percent1 = 0,
        Percent2 = 51,
        Percent3 = 71,
        Percent4 = 81,
        Percent5 = 91
    };
    enum class SuitOrClothEnum : int32_t { Suit = 0, Cloth = 1 };
    enum class WhichSuitEnum : int32_t {
        Bankersuit = 0,
        Cocksuit = 1,
        Farmersuit = 2,
        Firemansuit = 3,
        Mechanicsuit = 4,
        Nursesuit = 5,
        Policesuit = 6,
        Roobersuit = 7,
        Securitysuit = 8,
        Sellersuit = 9,
        Workersuit = 10,
    };
    enum class WhichTrouserEnum : int32_t { Trousers = 0, ShortPants = 1 };
    enum class UpperClothEnum : int32_t { Pullover = 0, Shirt = 1, TShirt = 2, Tanktop = 3 };

    // Look parameters.
    SexEnum m_sexEnum = SexEnum::Male;
    bool m_random = false;
    SkinColorEnum m_skinColorEnum = SkinColorEnum::Brown;
    HairColorEnum m_hairColorEnum = HairColorEnum::Blonde;
    int32_t m_maleHair = 0;
    int32_t m_femaleHair = 0;
    HairCutEnum m_maleHairEnum = HairCutEnum::FullHair;
    DeterminingBeardEnum determiningBeardEnum = DeterminingBeardEnum::Percent1;
    SuitOrClothEnum m_suitOrClothEnum = SuitOrClothEnum::Suit;
    WhichSuitEnum m_whichSuitEnum = WhichSuitEnum::Bankersuit;
    int32_t m_whichTexture = 0;
    int32_t m_shoes = 0;
    int32_t m_shoesTexture = 0;
    bool m_isGlasses = false;
    int32_t m_glassesTexture = 0;
    int32_t m_chain = 0;
    int32_t m_chainTexture = 0;
    bool m_isScarf = false;
    int32_t m_scarfTexture = 0;
    WhichTrouserEnum m_whichTrouserEnum = WhichTrouserEnum::Trousers;
    int32_t m_trouserTexture = 0;
    UpperClothEnum m_upperClothEnum = UpperClothEnum::Pullover;
    int32_t m_upperClothTexture = 0;

    // Program data: the model object that carries the body, and its animation controller.
    Piece m_character;
    Platform::Handle<Platform::Animator> m_animator;

    [[nodiscard]] Platform::SceneObject* character() const { return m_character.get(); }

    // Copies a set look; glasses and scarf are on only for the value 1. The look shows at the
    // next dressing.
    void SetParam(SexEnum sexEnum, SkinColorEnum skinColorEnum, HairColorEnum hairColorEnum, int32_t maleHair,
                  int32_t femaleHair, HairCutEnum maleHairEnum, DeterminingBeardEnum determiningBeardEnum,
                  SuitOrClothEnum suitOrClothEnum, WhichSuitEnum whichSuitEnum, int32_t whichTexture,
                  int32_t shoes, int32_t shoesTexture, int32_t isGlasses, int32_t glassesTexture,
                  int32_t chain, int32_t chainTexture, int32_t isScarf, int32_t scarfTexture,
                  WhichTrouserEnum whichTrouserEnum, int32_t trouserTexture, UpperClothEnum upperClothEnum,
                  int32_t upperClothTexture);
    void SetClothing();

    // Motion codes: "arms" takes the code when it is one of the actor's motions, else idle (5);
    // "legs" stands idle (5), or 0 with code 0. Legs are set before arms.
    void SetAnimaionState(int32_t state);
    // Puts each layer back to idle (5) once its one-shot motion has played through; the states
    // "idle", "change state" and, on the arms, "pray" are left alone.
    void SetIdle();

    void Start() override;

    // A missing roster is logged once a boot; the teardown calls this for the next boot.
    static void ResetStatics();

private:
    // Drawn when the look is random, otherwise the field.
    [[nodiscard]] int32_t DrawOr(int32_t range, int32_t field) const;
    void DressClothes(const CharacterTextures& roster);
    void DressSuit(const CharacterTextures& roster, bool hat);

    static inline bool s_reportedNoRoster = false;
};

}  // namespace Cupidora
