#pragma once

#include "appearance/CharacterTextures.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {
class Renderer;
}

namespace Cupidora {

// The pieces of an actor's model: child objects that each show one item of the look. Shared by
// the actor's own dressing and by the outfit cycler, which dress the same model by the same rules.
struct ActorPieces {
    using Piece = Platform::Handle<Platform::SceneObject>;

    Piece skin_head, skin_body;
    // Hand props: dressing never touches them.
    Piece cigarette, crowbar, fireaxe, glock, phone;
    Piece beard_a, beard_b, beard_c, beard_d;
    // hair_a, hair_b, hair_e for men; hair_c, hair_d for women.
    Piece hair_a, hair_b, hair_c, hair_d, hair_e;
    Piece cap, cap2, cap3;
    Piece chain1, chain2, chain3;
    Piece banker_suit, cock_suit, cock_suit_hat, farmer_suit, farmer_suit_hat, fireman_suit, fireman_suit_hat,
        mechanic_suit, mechanic_suit_hat, nurse_suit, police_suit, police_suit_hat, roober_suit,
        roober_suit_hat, security_guard_suit, security_guard_suit_hat, seller_suit, worker_suit,
        worker_suit_hat;
    Piece glasses, jacket, pullover, scarf, shirt;
    Piece shoes1, shoes2, shoes3;
    Piece shortpants, t_shirt, tank_top, trousers;

    // Shows suit number `suit` (the order of the suit enumeration) with its texture from `textures`:
    // a hat only with the hat switch on, except the robber's beanie, which always comes and takes
    // hair and beard away. `bankerEntry` is asked for the banker suit's texture entry only when that
    // suit is worn, so a dresser that draws it draws nothing for the other suits. Any other number
    // shows nothing.
    void WearSuit(int32_t suit, bool hat, const CharacterTextures& textures,
                  const std::function<int32_t()>& bankerEntry) const;

    // Every optional piece off, in the fixed order; skin and props stay as they are.
    void HideOptionalPieces() const;
    // Makes the actor's own copy of every dressed piece's material now, which Apply would make the
    // first time it textures the piece: a dresser that changes looks in play then allocates nothing
    // when a piece is worn for the first time.
    void PrepareOwnMaterials() const;
    // What the robber's beanie does: no hair and no beard under it.
    void HideHairAndBeards() const;
    // The beard piece for a beard draw (0 to 99), or nullptr: bands 51-69, 71-79, 81-89, 91-99.
    [[nodiscard]] const Piece* BeardForDraw(int32_t value) const;

    static void Show(const Piece& piece, bool visible);
    // The texture goes on the actor's own copy of the piece renderer's first material. An index
    // outside the set, or a missing piece, texture or renderer, is logged and skipped.
    static void Apply(const Piece& piece, const CharacterTextures::TextureSet& set, int32_t index);
    static void Apply(const Piece& piece, const std::shared_ptr<Platform::Texture>& texture);
    // The hair_b entry for a hair colour and cut, or -1 when either is out of range.
    [[nodiscard]] static int32_t HairBEntry(int32_t colour, int32_t cut);
    [[nodiscard]] static int32_t BeardIndexForDraw(int32_t value);

    // Each of Apply's errors is logged once a boot; the teardown calls this for the next boot.
    static void ResetStatics();

private:
    // The renderer that takes a piece's texture: on the piece, else the first below it.
    [[nodiscard]] static Platform::Renderer* RendererOf(const Piece& piece);
    static void PrepareOwnMaterial(const Piece& piece);

    static inline bool s_reportedNoRenderer = false;
    static inline bool s_reportedOutsideSet = false;
};

}  // namespace Cupidora
