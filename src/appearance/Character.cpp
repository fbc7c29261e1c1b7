/*
 * Dresses an actor and drives its animator. Start runs SetClothing, which takes the roster's
 * texture sets, hides the optional pieces, then settles skin, hair, beard and outfit in that order
 * and hands the outfit to DressClothes or DressSuit. Choices made through DrawOr are either a
 * random draw or the stored field, so one path serves both random and set looks. SetParam only
 * stores fields, so SetClothing has to follow before they show. The animation methods are
 * independent of dressing and do nothing without an animator.
 */
#include "appearance/Character.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <iterator>

namespace Cupidora {

namespace {

// Guards the colour-indexed texture sets, which have entries for 0 to 2. Both a draw of 3 and an
// out-of-range field value fail here, and the caller then skips the texture but still shows the
// piece.
bool IsHairColour(int32_t c) { return c >= 0 && c <= 2; }

}  // namespace

void Character::Start() { SetClothing(); }

void Character::SetAnimaionState(int32_t state) {
    Platform::Animator* animator = m_animator.get();
    if (animator == nullptr) return;
    // Codes outside this list fall back to 5 on the arms. State 7 gives legs 5 and arms 7, state 9
    // gives 5 on both, and state 0 gives 0 on both. A new arm motion has to be added here before
    // it can play.
    static constexpr int32_t kArmMotions[] = {0, 7, 8, 10, 14, 16, 17, 28, 32, 33, 50, 51};
    animator->SetInteger("legs", state == 0 ? 0 : 5);
    const bool known =
        std::find(std::begin(kArmMotions), std::end(kArmMotions), state) != std::end(kArmMotions);
    animator->SetInteger("arms", known ? state : 5);
}

void Character::SetIdle() {
    Platform::Animator* animator = m_animator.get();
    if (animator == nullptr) return;
    // Layer 0 carries the legs and layer 1 the arms. Each is judged on its own state, so one can
    // return to idle while the other is still playing.
    const Platform::AnimatorStateInfo legs = animator->GetCurrentAnimatorStateInfo(0);
    // normalizedTime reaches 1 when a motion has run through once, so a motion still in its first
    // pass is not cut short.
    if (!legs.IsName("change state") && !legs.IsName("idle") && legs.normalizedTime >= 1.0f) {
        animator->SetInteger("legs", 5);
    }
    const Platform::AnimatorStateInfo arms = animator->GetCurrentAnimatorStateInfo(1);
    if (!arms.IsName("change state") && !arms.IsName("idle") && !arms.IsName("pray") &&
        arms.normalizedTime >= 1.0f) {
        animator->SetInteger("arms", 5);
    }
}

// The upper bound is exclusive: DrawOr(6, x) draws 0 to 5. The field is returned unchecked, so
// callers have to cope with values outside the range, by a clamp, a default case or a test of
// their own.
int32_t Character::DrawOr(int32_t range, int32_t field) const {
    return m_random ? Platform::Random::Range(0, range) : field;
}

// m_random is not touched, so an actor set to random keeps drawing most of its look. Sex, male
// hair style, glasses and scarf are still read from the fields stored here, even then.
void Character::SetParam(SexEnum sexEnum, SkinColorEnum skinColorEnum, HairColorEnum hairColorEnum,
                         int32_t maleHair, int32_t femaleHair, HairCutEnum maleHairEnum,
                         DeterminingBeardEnum beard, SuitOrClothEnum suitOrClothEnum,
                         WhichSuitEnum whichSuitEnum, int32_t whichTexture, int32_t shoes,
                         int32_t shoesTexture, int32_t isGlasses, int32_t glassesTexture, int32_t chain,
                         int32_t chainTexture, int32_t isScarf, int32_t scarfTexture,
                         WhichTrouserEnum whichTrouserEnum, int32_t trouserTexture,
                         UpperClothEnum upperClothEnum, int32_t upperClothTexture) {
    m_sexEnum = sexEnum;
    m_skinColorEnum = skinColorEnum;
    m_hairColorEnum = hairColorEnum;
    m_maleHair = maleHair;
    m_femaleHair = femaleHair;
    m_maleHairEnum = maleHairEnum;
    determiningBeardEnum = beard;
    m_suitOrClothEnum = suitOrClothEnum;
    m_whichSuitEnum = whichSuitEnum;
    m_whichTexture = whichTexture;
    m_shoes = shoes;
    m_shoesTexture = shoesTexture;
    m_isGlasses = isGlasses == 1;
    m_glassesTexture = glassesTexture;
    m_chain = chain;
    m_chainTexture = chainTexture;
    m_isScarf = isScarf == 1;
    m_scarfTexture = scarfTexture;
    m_whichTrouserEnum = whichTrouserEnum;
    m_trouserTexture = trouserTexture;
    m_upperClothEnum = upperClothEnum;
    m_upperClothTexture = upperClothTexture;
}

// Sex is read from its field in both modes. Calling this again on a random actor draws a new look,
// while a set actor gets the same one.
void Character::SetClothing() {
    const CharacterTextures* roster = CharacterTextures::Roster();
    if (roster == nullptr) {
        // The flag is static and shared by the actors, so a scene full of them logs one error
        // rather than one each. Returning before the hiding step leaves the pieces as they were.
        if (!s_reportedNoRoster)
            Platform::Log::Error("Character: no CharacterManager in the scene, so actors cannot dress");
        s_reportedNoRoster = true;
        return;
    }
    // This has to come before any Show call: the code below only turns pieces on, so a piece from
    // an earlier look would otherwise stay visible under the new one.
    HideOptionalPieces();

    // One value serves both head and body. Two separate draws could give a face and a body of
    // different skin colours.
    const int32_t skin = DrawOr(6, static_cast<int32_t>(m_skinColorEnum));
    Apply(skin_head, roster->skin_textures(), skin);
    Apply(skin_body, roster->skin_textures(), skin);

    // Four outcomes: 3 is no colour, and the hair then keeps the texture its material has.
    const int32_t colour = DrawOr(4, static_cast<int32_t>(m_hairColorEnum));
    const bool tinted = IsHairColour(colour);
    // Tells the suit whether a hat may go with the hair. It stays true for male style 0 and for an
    // unlisted male style, and is cleared for women and for male styles 1 and 2. Only the suit
    // path reads it.
    bool hat = true;
    if (m_sexEnum == SexEnum::Female) {
        hat = false;
        const int32_t style = DrawOr(2, m_femaleHair);
        // A field value other than 0 or 1 shows neither hair piece, though hat is already false by
        // then.
        if (style == 1 || style == 0) {
            const Piece& piece = style == 1 ? hair_d : hair_c;
            Show(piece, true);
            if (tinted)
                Apply(piece, style == 1 ? roster->hair_d_textures() : roster->hair_c_textures(), colour);
        }
    } else if (m_sexEnum == SexEnum::Male) {
        // A man's hair style always comes from the field, even for a random look.
        switch (m_maleHair) {
            case 0: {
                Show(hair_a, true);
                const int32_t cut = DrawOr(2, static_cast<int32_t>(m_maleHairEnum));
                // The set holds two cuts per colour side by side: colour 1 with cut 1 gives entry
                // 2 * 1 + 1 = 3, and the highest is 2 * 2 + 1 = 5. A cut of 2 or more would run
                // into the next colour's entries, hence the check.
                if (tinted && (cut == 0 || cut == 1))
                    Apply(hair_a, roster->hair_a_textures(), 2 * colour + cut);
                break;
            }
            case 1: {
                Show(hair_b, true);
                const int32_t cut = DrawOr(2, static_cast<int32_t>(m_maleHairEnum));
                // This set is not laid out by a simple formula, so HairBEntry does the lookup. A
                // negative result means no entry, and the piece keeps its current texture.
                if (const int32_t entry = HairBEntry(colour, cut); entry >= 0)
                    Apply(hair_b, roster->hair_b_textures(), entry);
                hat = false;
                break;
            }
            case 2:
                Show(hair_e, true);
                if (tinted) Apply(hair_e, roster->hair_e_textures(), colour);
                hat = false;
                break;
            default:
                break;
        }
        // The enum's numbers are themselves draw values, so a set look and a random one go through
        // the same bands. A null result means no beard.
        if (const Piece* beard = BeardForDraw(DrawOr(100, static_cast<int32_t>(determiningBeardEnum)))) {
            Show(*beard, true);
            if (tinted) Apply(*beard, roster->beard_textures(), colour);
        }
    }

    // Any value other than the two enum values leaves the actor without an outfit, since the
    // pieces were hidden above.
    const int32_t outfit = DrawOr(2, static_cast<int32_t>(m_suitOrClothEnum));
    if (outfit == static_cast<int32_t>(SuitOrClothEnum::Cloth)) {
        DressClothes(*roster);
    } else if (outfit == static_cast<int32_t>(SuitOrClothEnum::Suit)) {
        DressSuit(*roster, hat);
    }
}

void Character::DressClothes(const CharacterTextures& roster) {
    // A field outside 0 to 2 matches no case and leaves the shoes hidden. The chain, trouser and
    // upper cloth switches treat unknown values the same way.
    switch (DrawOr(3, m_shoes)) {
        case 0:
            Show(shoes1, true);
            // The draw range and the limit belong together: eight textures mean draws of 0 to 7
            // and a cap of 7. A field of 12 becomes 7, while a draw is never changed by the cap.
            // Adding a texture means raising both numbers.
            Apply(shoes1, roster.shoes1_textures(), std::min(DrawOr(8, m_shoesTexture), 7));
            break;
        case 1:
            Show(shoes2, true);
            Apply(shoes2, roster.shoes2_textures(), std::min(DrawOr(7, m_shoesTexture), 6));
            break;
        case 2:
            Show(shoes3, true);
            Apply(shoes3, roster.shoes3_textures(), std::min(DrawOr(6, m_shoesTexture), 5));
            break;
        default:
            break;
    }
    // Whether glasses are worn comes from the flag even for a random look; only their texture is
    // drawn. The scarf below works the same way.
    if (m_isGlasses) {
        Show(glasses, true);
        Apply(glasses, roster.glasses_texture(), DrawOr(6, m_glassesTexture));
    }
    switch (DrawOr(3, m_chain)) {
        case 0:
            Show(chain1, true);
            Apply(chain1, roster.chain1_textures(), std::min(DrawOr(4, m_chainTexture), 3));
            break;
        case 1:
            Show(chain2, true);
            // The limit sits on the field here, so a drawn value is never clamped (it stays below 3).
            Apply(chain2, roster.chain2_textures(), DrawOr(3, std::min(m_chainTexture, 2)));
            break;
        case 2:
            Show(chain3, true);
            Apply(chain3, roster.chain3_textures(), std::min(DrawOr(3, m_chainTexture), 2));
            break;
        default:
            break;
    }
    if (m_isScarf) {
        Show(scarf, true);
        Apply(scarf, roster.scarf_textures(), DrawOr(11, m_scarfTexture));
    }
    switch (DrawOr(2, static_cast<int32_t>(m_whichTrouserEnum))) {
        case static_cast<int32_t>(WhichTrouserEnum::ShortPants):
            Show(shortpants, true);
            Apply(shortpants, roster.shortpants_textures(), std::min(DrawOr(11, m_trouserTexture), 10));
            break;
        case static_cast<int32_t>(WhichTrouserEnum::Trousers):
            Show(trousers, true);
            Apply(trousers, roster.trousers_textures(), std::min(DrawOr(15, m_trouserTexture), 14));
            break;
        default:
            break;
    }
    switch (DrawOr(4, static_cast<int32_t>(m_upperClothEnum))) {
        case static_cast<int32_t>(UpperClothEnum::Pullover):
            Show(pullover, true);
            Apply(pullover, roster.pullover_textures(), std::min(DrawOr(17, m_upperClothTexture), 16));
            break;
        case static_cast<int32_t>(UpperClothEnum::Shirt):
            Show(shirt, true);
            Apply(shirt, roster.shirt_textures(), std::min(DrawOr(14, m_upperClothTexture), 13));
            break;
        case static_cast<int32_t>(UpperClothEnum::TShirt):
            Show(t_shirt, true);
            Apply(t_shirt, roster.t_shirt_textures(), DrawOr(21, m_upperClothTexture));
            break;
        case static_cast<int32_t>(UpperClothEnum::Tanktop):
            Show(tank_top, true);
            Apply(tank_top, roster.tank_top_textures(), std::min(DrawOr(11, m_upperClothTexture), 10));
            break;
        default:
            break;
    }
}

void Character::DressSuit(const CharacterTextures& roster, bool hat) {
    // The suit is chosen before the call, but the texture index is passed as a function, so that
    // draw takes place only if WearSuit asks for it.
    WearSuit(DrawOr(11, static_cast<int32_t>(m_whichSuitEnum)), hat, roster,
             [this] { return DrawOr(7, m_whichTexture); });
}

void Character::ResetStatics() { s_reportedNoRoster = false; }

}  // namespace Cupidora
