#pragma once

#include "appearance/CharacterTextures.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>

namespace Cupidora::Content {

// The generated textures of the actors' looks: every texture set of the roster, and the props'
// swatches. Built once per process on first use and shared by every roster and actor.
//
// Garment, suit, hat, shoe, glasses and chain textures share one layout, so that one mesh can
// take any texture of its kind (and the shared sleeve and leg parts any garment's or suit's):
// the body region holds the main fabric (a torso seen from the front: model z across, y up),
// the sleeve and leg regions the fabric of the limbs, the accent region a trim (collar, cuffs,
// soles, hat, frame, metal) and the dark region a second trim (buttons, belts, boots, laces).
class ActorTextures {
public:
    using TextureSet = CharacterTextures::TextureSet;
    using TextureRef = CharacterTextures::TextureRef;

    struct Region {
        Platform::Vector2 min;
        Platform::Vector2 max;
    };
    static constexpr Region kBody{{0.0f, 0.0f}, {0.625f, 1.0f}};
    static constexpr Region kSleeve{{0.625f, 0.5f}, {0.8125f, 1.0f}};
    static constexpr Region kLeg{{0.625f, 0.0f}, {0.8125f, 0.5f}};
    static constexpr Region kAccent{{0.8125f, 0.5f}, {1.0f, 1.0f}};
    static constexpr Region kDark{{0.8125f, 0.0f}, {1.0f, 0.5f}};
    // Skin: the whole texture is the front half of the head seen from the front (the face), and
    // this corner is plain skin for the back of the head and the body.
    static constexpr Region kSkinPlain{{0.02f, 0.02f}, {0.1f, 0.1f}};
    // Hair: height up the hair piece runs up the texture; undercut entries are short and light
    // below kHairSides. Fringes and tufts take the top band.
    static constexpr float kHairSides = 0.45f;
    static constexpr Region kHairTop{{0.1f, 0.8f}, {0.9f, 0.95f}};
    // Where the eyes are painted on the skin texture, in texture coordinates (left and right of
    // the centre line by kEyeSpacing).
    static constexpr Platform::Vector2 kEyeCentre{0.5f, 0.55f};
    static constexpr float kEyeSpacing = 0.19f;

    // Prop swatches: a 4 x 4 grid of plain colours, by index.
    enum class PropColour : int32_t {
        White = 0,
        Ember = 1,
        Red = 2,
        Steel = 3,
        Graphite = 4,
        Black = 5,
        Wood = 6,
        Screen = 7,
        Gold = 8,
        Filter = 9,
        Yellow = 10,
        Rubber = 11,
    };
    [[nodiscard]] static Region PropSwatch(PropColour colour);

    // The sets with the roster's field names (without the m_ prefix) and entry counts.
    struct Sets {
        TextureSet skin, beard, hair_a, hair_b, hair_c, hair_d, hair_e;
        TextureSet cap, cap2, cap3;
        TextureSet chain1, chain2, chain3;
        TextureSet banker_suit;
        TextureRef cock_suit, farmer_suit, fireman_suit, mechanic_suit, nurse_suit, police_suit, roober_suit,
            security_guard_suit, seller_suit, worker_suit;
        TextureSet glasses, jacket, pullover, scarf, shirt, shoes1, shoes2, shoes3, shortpants, t_shirt,
            tank_top, trousers;
        TextureRef props;
    };

    [[nodiscard]] static const Sets& Shared();
    // When the garments are painted: all at once (a scene that shows them all, or changes outfits
    // as it runs), or each when an actor first wears it (the play, whose first frame shows none).
    enum class Painting : int32_t { Now = 0, WhenWorn = 1 };
    // Gives a roster or cycler every texture set (shared, not copied pixel by pixel).
    static void FillTextureSets(CharacterTextures& roster, Painting painting = Painting::Now);
};

}  // namespace Cupidora::Content
