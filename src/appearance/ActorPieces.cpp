/*
 * Dresses an actor's model by switching piece objects on and off and putting textures on their
 * renderers' materials. WearSuit switches on what a suit needs but does not clear other garments
 * from an earlier look, so HideOptionalPieces has to run first when a model is dressed again.
 * Apply and the material preparation both find the renderer through RendererOf, so the material
 * prepared early is the one textured later. One list of member pointers drives both hiding and
 * preparing. The two error flags are shared by all actors.
 */
#include "appearance/ActorPieces.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

#include <string>

namespace Cupidora {

using Platform::Texture;

namespace {

// The caller's flag decides, not the text: after one report, a different piece failing for the
// same reason stays silent until ResetStatics. The text is still built on each failing call, since
// arguments are evaluated first.
void ErrorOnce(bool& reported, const std::string& text) {
    if (reported) return;
    reported = true;
    Platform::Log::Error(text);
}

// Every optional piece, in the fixed order in which dressing hides them.
constexpr ActorPieces::Piece ActorPieces::* kOptionalPieces[] = {
    &ActorPieces::hair_a,
    &ActorPieces::hair_b,
    &ActorPieces::hair_c,
    &ActorPieces::hair_d,
    &ActorPieces::hair_e,
    &ActorPieces::beard_a,
    &ActorPieces::beard_b,
    &ActorPieces::beard_c,
    &ActorPieces::beard_d,
    &ActorPieces::cap,
    &ActorPieces::cap2,
    &ActorPieces::cap3,
    &ActorPieces::chain1,
    &ActorPieces::chain2,
    &ActorPieces::chain3,
    &ActorPieces::banker_suit,
    &ActorPieces::cock_suit,
    &ActorPieces::cock_suit_hat,
    &ActorPieces::farmer_suit,
    &ActorPieces::farmer_suit_hat,
    &ActorPieces::fireman_suit,
    &ActorPieces::fireman_suit_hat,
    &ActorPieces::mechanic_suit,
    &ActorPieces::mechanic_suit_hat,
    &ActorPieces::nurse_suit,
    &ActorPieces::police_suit,
    &ActorPieces::police_suit_hat,
    &ActorPieces::roober_suit,
    &ActorPieces::roober_suit_hat,
    &ActorPieces::security_guard_suit,
    &ActorPieces::security_guard_suit_hat,
    &ActorPieces::seller_suit,
    &ActorPieces::worker_suit,
    &ActorPieces::worker_suit_hat,
    &ActorPieces::glasses,
    &ActorPieces::jacket,
    &ActorPieces::pullover,
    &ActorPieces::scarf,
    &ActorPieces::shirt,
    &ActorPieces::shoes1,
    &ActorPieces::shoes2,
    &ActorPieces::shoes3,
    &ActorPieces::shortpants,
    &ActorPieces::t_shirt,
    &ActorPieces::tank_top,
    &ActorPieces::trousers,
};

}  // namespace

// A piece missing from kOptionalPieces would stay visible from one look to the next, and its
// material would not be prepared either.
void ActorPieces::HideOptionalPieces() const {
    for (Piece ActorPieces::*piece : kOptionalPieces) Show(this->*piece, false);
}

void ActorPieces::PrepareOwnMaterials() const {
    // The two skin pieces are textured but not optional, so they are absent from the list and are
    // prepared by name.
    PrepareOwnMaterial(skin_head);
    PrepareOwnMaterial(skin_body);
    for (Piece ActorPieces::*piece : kOptionalPieces) PrepareOwnMaterial(this->*piece);
}

void ActorPieces::PrepareOwnMaterial(const Piece& piece) {
    // The call is made for its side effect, creating the actor's own material; the returned
    // pointer is not needed.
    if (Platform::Renderer* renderer = RendererOf(piece)) (void)renderer->material();
}

void ActorPieces::WearSuit(int32_t suit, bool hat, const CharacterTextures& t,
                           const std::function<int32_t()>& bankerEntry) const {
    using TextureRef = CharacterTextures::TextureRef;
    auto wear = [](const Piece& piece, const TextureRef& texture) {
        // The piece is shown before it is textured, so one whose texture is missing still appears,
        // with whatever its material already holds.
        Show(piece, true);
        Apply(piece, texture);
    };
    // The hat takes the same texture as its suit. With the switch off the hat piece is left alone,
    // not hidden.
    auto withHat = [&](const Piece& piece, const Piece& pieceHat, const TextureRef& texture) {
        wear(piece, texture);
        if (hat) wear(pieceHat, texture);
    };
    switch (suit) {
        case 0:
            Show(banker_suit, true);
            // bankerEntry must hold a callable when suit is 0, because calling an empty
            // std::function throws. An entry outside the set leaves the suit visible with its
            // current texture.
            Apply(banker_suit, t.banker_suit_texture(), bankerEntry());
            break;
        case 1:
            withHat(cock_suit, cock_suit_hat, t.cock_suit_texture());
            break;
        case 2:
            withHat(farmer_suit, farmer_suit_hat, t.farmer_suit_texture());
            break;
        case 3:
            withHat(fireman_suit, fireman_suit_hat, t.fireman_suit_texture());
            break;
        case 4:
            withHat(mechanic_suit, mechanic_suit_hat, t.mechanic_suit_texture());
            break;
        case 5:
            wear(nurse_suit, t.nurse_suit_texture());
            break;
        case 6:
            withHat(police_suit, police_suit_hat, t.police_suit_texture());
            break;
        case 7:
            wear(roober_suit, t.roober_suit_texture());
            wear(roober_suit_hat, t.roober_suit_texture());
            // This hides only what is on at this moment, so hair or a beard shown after WearSuit
            // would appear under the beanie.
            HideHairAndBeards();
            break;
        case 8:
            withHat(security_guard_suit, security_guard_suit_hat, t.security_guard_suit_texture());
            break;
        case 9:
            wear(seller_suit, t.seller_suit_texture());
            break;
        case 10:
            withHat(worker_suit, worker_suit_hat, t.worker_suit_texture());
            break;
        default:
            break;
    }
}

void ActorPieces::HideHairAndBeards() const {
    for (const Piece* piece :
         {&hair_a, &hair_b, &hair_c, &hair_d, &hair_e, &beard_a, &beard_b, &beard_c, &beard_d}) {
        Show(*piece, false);
    }
}

int32_t ActorPieces::BeardIndexForDraw(int32_t value) {
    // The draws 0 to 50 and the single values 70, 80 and 90 give -1, so 46 of the 100 draws give a
    // beard.
    if (value >= 51 && value <= 69) return 0;
    if (value >= 71 && value <= 79) return 1;
    if (value >= 81 && value <= 89) return 2;
    if (value >= 91 && value <= 99) return 3;
    return -1;
}

const ActorPieces::Piece* ActorPieces::BeardForDraw(int32_t value) const {
    // The order here must match the indices of BeardIndexForDraw: a draw of 85 gives 2, which is
    // beard_c.
    const Piece* beards[] = {&beard_a, &beard_b, &beard_c, &beard_d};
    const int32_t index = BeardIndexForDraw(value);
    return index >= 0 ? beards[index] : nullptr;
}

Platform::Renderer* ActorPieces::RendererOf(const Piece& piece) {
    Platform::SceneObject* object = piece.get();
    if (object == nullptr) return nullptr;
    auto* renderer = object->GetComponent<Platform::Renderer>();
    return renderer != nullptr ? renderer : object->GetComponentInChildren<Platform::Renderer>(true);
}

void ActorPieces::Show(const Piece& piece, bool visible) {
    if (Platform::SceneObject* object = piece.get()) object->SetActive(visible);
}

void ActorPieces::Apply(const Piece& piece, const std::shared_ptr<Texture>& texture) {
    Platform::SceneObject* object = piece.get();
    // A missing piece or texture returns without a log; of the failures here, only a missing
    // renderer is reported.
    if (object == nullptr || texture == nullptr) return;
    Platform::Renderer* renderer = RendererOf(piece);
    if (renderer == nullptr) {
        ErrorOnce(s_reportedNoRenderer,
                  "Actor: the piece '" + object->name() + "' has no renderer to take its texture");
        return;
    }
    renderer->material()->mainTexture(texture);
}

void ActorPieces::Apply(const Piece& piece, const CharacterTextures::TextureSet& set, int32_t index) {
    // The sign is tested before the cast, since -1 as size_t would become a huge number. The -1
    // that HairBEntry returns for a bad colour or cut therefore ends here as a logged skip.
    if (index < 0 || static_cast<size_t>(index) >= set.size()) {
        // The index is checked before the piece, so the piece may be missing here and is then
        // named '?'.
        const Platform::SceneObject* object = piece.get();
        ErrorOnce(s_reportedOutsideSet, "Actor: texture " + std::to_string(index) +
                                            " is outside the set of " + std::to_string(set.size()) +
                                            " for '" + (object ? object->name() : std::string("?")) + "'");
        return;
    }
    Apply(piece, set[static_cast<size_t>(index)]);
}

void ActorPieces::ResetStatics() {
    s_reportedNoRenderer = false;
    s_reportedOutsideSet = false;
}

int32_t ActorPieces::HairBEntry(int32_t colour, int32_t cut) {
    static constexpr int32_t kEntries[3][2] = {{0, 5}, {1, 3}, {2, 4}};
    // These limits mirror the table's three rows and two columns and must change with it. Colour 1
    // with cut 1 gives entry 3.
    if (colour < 0 || colour > 2 || cut < 0 || cut > 1) return -1;
    return kEntries[colour][cut];
}

}  // namespace Cupidora
