/*
 * Cycles a model through random looks, a new one about every five seconds. The first Update
 * prepares materials and starts a routine; each routine dresses the model once, waits, then starts
 * its successor and stops itself. A look is built in a fixed order: skin, hair and beard, then
 * either clothes or a suit. The textures come from this object's own sets, not from the shared
 * roster, and every choice is drawn rather than read from look fields.
 */
#include "appearance/clothing.h"

#include "platform/core/Random.h"
#include "platform/render/Renderer.h"

namespace Cupidora {

namespace {

// Gives 0 to range - 1, so each range has to equal the number of usable entries or cases.
int32_t Draw(int32_t range) { return Platform::Random::Range(0, range); }

}  // namespace

void clothing::Update() {
    // Latches the one-time setup, so later frames neither prepare again nor start a second cycle
    // beside the running one.
    if (show_run) return;
    show_run = true;
    // Every look to come textures the pieces' own material copies, and may give any renderer of
    // the model a texture override (parts that mirror a piece take its texture so): both made
    // now, a look worn for the first time later allocates nothing.
    PrepareOwnMaterials();
    for (Platform::Renderer* renderer : gameObject().GetComponentsInChildren<Platform::Renderer>(true))
        renderer->ReservePropertyBlock(1, 0, 0);
    routine_random_clothing = StartRoutine(start_random_clothing());
}

Platform::Routine clothing::start_random_clothing() {
    co_await Platform::Seconds{0.0f};
    // hat is a member and keeps its value between looks. Without this reset, one woman or one man
    // with hair_b or hair_e would rule out hats for the looks that follow.
    hat = true;
    // Clears the previous look first, since dressing only turns pieces on.
    HideOptionalPieces();
    DressAtRandom();
    co_await Platform::Seconds{5.0f};
    // Each cycle is a new routine that replaces this one.
    const Platform::RoutineHandle self = routine_random_clothing;
    // The handle was copied above because this assignment overwrites it; stopping the member
    // afterwards would end the new routine instead of this one.
    routine_random_clothing = StartRoutine(start_random_clothing());
    StopRoutine(self);
}

void clothing::DressAtRandom() {
    // Drawn once for head and body so that they match.
    const int32_t skin = Draw(6);
    Apply(skin_head, skin_textures(), skin);
    Apply(skin_body, skin_textures(), skin);
    const bool woman = Draw(2) == 1;
    // 3 is no colour: hair and beard then keep the texture their material has.
    const int32_t colour = Draw(4);
    // Draws of 0, 1 and 2 are colours, so on average one look in four leaves hair and beard
    // untinted.
    const bool tinted = colour <= 2;
    if (woman) {
        hat = false;
        const Piece& piece = Draw(2) == 1 ? hair_d : hair_c;
        Show(piece, true);
        // piece refers to one of two members, so comparing addresses tells which was drawn and
        // picks the matching set without another draw.
        if (tinted) Apply(piece, &piece == &hair_d ? hair_d_textures() : hair_c_textures(), colour);
    } else {
        switch (Draw(3)) {
            case 2:
                Show(hair_e, true);
                if (tinted) Apply(hair_e, hair_e_textures(), colour);
                hat = false;
                break;
            case 1: {
                Show(hair_b, true);
                const int32_t entry = HairBEntry(colour, Draw(2));
                // A negative entry means there is no texture for this colour and cut, as with
                // colour 3, and the piece is left as it is.
                if (entry >= 0) Apply(hair_b, hair_b_textures(), entry);
                hat = false;
                break;
            }
            // Draw 0, the one hair style that leaves hat true. The set stores two cuts per colour:
            // colour 2 with cut 0 gives entry 4.
            default: {
                Show(hair_a, true);
                const int32_t cut = Draw(2);
                if (tinted) Apply(hair_a, hair_a_textures(), 2 * colour + cut);
                break;
            }
        }
        // A null result means no beard for this draw.
        if (const Piece* beard = BeardForDraw(Draw(100))) {
            Show(*beard, true);
            if (tinted) Apply(*beard, beard_textures(), colour);
        }
    }
    if (Draw(2) == 1) {
        DressClothes();
    } else {
        DressSuit();
    }
}

void clothing::DressClothes() {
    // The default case stands for the last value of the range, so some shoes are always chosen;
    // the other switches here follow the same pattern.
    switch (Draw(3)) {
        case 0:
            Show(shoes1, true);
            Apply(shoes1, shoes1_textures(), Draw(8));
            break;
        case 1:
            Show(shoes2, true);
            Apply(shoes2, shoes2_textures(), Draw(7));
            break;
        default:
            Show(shoes3, true);
            Apply(shoes3, shoes3_textures(), Draw(6));
            break;
    }
    // 0 to 19 are 20 of 100 values, so glasses appear in about a fifth of the clothed looks. The
    // scarf below has the same chance but its own draw, so both, one or neither can be worn.
    if (Draw(100) <= 19) {
        Show(glasses, true);
        Apply(glasses, glasses_texture(), Draw(6));
    }
    switch (Draw(3)) {
        case 0:
            Show(chain1, true);
            Apply(chain1, chain1_textures(), Draw(4));
            break;
        case 1:
            Show(chain2, true);
            Apply(chain2, chain2_textures(), Draw(3));
            break;
        default:
            Show(chain3, true);
            Apply(chain3, chain3_textures(), Draw(3));
            break;
    }
    if (Draw(100) <= 19) {
        Show(scarf, true);
        Apply(scarf, scarf_textures(), Draw(11));
    }
    if (Draw(2) == 1) {
        Show(shortpants, true);
        Apply(shortpants, shortpants_textures(), Draw(11));
    } else {
        Show(trousers, true);
        Apply(trousers, trousers_textures(), Draw(15));
    }
    // Each garment has its own number of textures, so the range changes with the case and must
    // match the set it indexes.
    switch (Draw(4)) {
        case 0:
            Show(pullover, true);
            Apply(pullover, pullover_textures(), Draw(17));
            break;
        case 1:
            Show(shirt, true);
            Apply(shirt, shirt_textures(), Draw(14));
            break;
        case 2:
            Show(t_shirt, true);
            Apply(t_shirt, t_shirt_textures(), Draw(21));
            break;
        default:
            Show(tank_top, true);
            Apply(tank_top, tank_top_textures(), Draw(11));
            break;
    }
}

void clothing::DressSuit() {
    // This object is passed as the source of the textures. The suit number is drawn at once, the
    // texture index only when WearSuit calls the function.
    WearSuit(Draw(11), hat, *this, [] { return Draw(7); });
}

}  // namespace Cupidora
