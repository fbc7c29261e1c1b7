/*
 * Models the actor's body, hair, clothes and hand props in code, as simple solids joined into
 * meshes. Each piece is laid out in the space of the joint it hangs on, with the face toward -x,
 * up as +y and the right side on +z. Small builder functions add spheres, boxes, capsules and
 * turned profiles and map each to a region of the texture. One function then runs them all, names
 * the results and fills the set, which is built on first request and shared from then on. Clothes
 * are cut slightly larger than the body parts beneath them, so sizes in different functions depend
 * on each other.
 */
#include "content/ActorMeshes.h"

#include "content/ActorTextures.h"
#include "content/MeshBuilder.h"

#include <cmath>

namespace Cupidora::Content {

using Platform::Vector2;
using Platform::Vector3;
using UvRect = MeshBuilder::UvRect;
using Region = ActorTextures::Region;

namespace {

// Both take the region's corners. Planar is used where a painted picture should spread over the
// shape, such as cloth, Solid for plain swatches such as skin, accents and props.
UvRect Planar(const Region& r) { return MeshBuilder::Planar(r.min, r.max); }
UvRect Solid(const Region& r) { return MeshBuilder::Solid(r.min, r.max); }
// One texel of the body region, for a small part that takes a detail painted there (a badge).
UvRect BodyPoint(float u, float v) { return MeshBuilder::Solid({u, v}, {u, v}); }

// Regions shared by the builders below. They must be initialised before BuildMeshes() runs,
// because the builders copy them into the shapes.
const UvRect kBody = Planar(ActorTextures::kBody);
const UvRect kSleeve = Planar(ActorTextures::kSleeve);
const UvRect kLeg = Planar(ActorTextures::kLeg);
const UvRect kAccent = Solid(ActorTextures::kAccent);
const UvRect kDark = Solid(ActorTextures::kDark);
const UvRect kSkin = Solid(ActorTextures::kSkinPlain);
// Hair spans the full texture from 0 to 1 rather than a region of it; kHairTop is a swatch inside
// that same range, used for tufts, curls and buns.
const UvRect kHair = MeshBuilder::Planar({0.0f, 0.0f}, {1.0f, 1.0f});
const UvRect kHairTop = Solid(ActorTextures::kHairTop);

// Looks up a prop colour's swatch, so all hand props can draw from one texture.
UvRect Prop(ActorTextures::PropColour c) { return Solid(ActorTextures::PropSwatch(c)); }

// The head: a sphere on the head joint, its centre kHeadCentre, radii kHeadRadii.
constexpr Vector3 kHeadCentre{0.0f, 0.19f, 0.0f};
constexpr Vector3 kHeadRadii{0.2f, 0.19f, 0.2f};

// The full texture, used for the face half of the head.
MeshBuilder::UvRect Whole() { return MeshBuilder::Planar({0.0f, 0.0f}, {1.0f, 1.0f}); }

// Azimuth 0 is the back of the head (+x), 180 the face (-x), 90 the right side (+z).
void HairCap(MeshBuilder& b, Vector3 radii, float back, float side, float front, const UvRect& uv) {
    // The three angles give how far the cap reaches down from the crown at the back, sides and
    // front. With radius 0.21, a back angle of 112 ends at y 0.11, near the nape, and a front
    // angle of 52 at 0.32, above the forehead. The second half turn takes front and back in
    // swapped order, so the rims meet at the face and at the back.
    b.SphereCap(kHeadCentre, radii, 0.0f, 180.0f, back, side, front, uv, 7, 5);
    b.SphereCap(kHeadCentre, radii, 180.0f, 360.0f, front, side, back, uv, 7, 5);
}

// Two half spheres plus ears and nose; the split lets the face use a picture of its own.
MeshBuilder Head() {
    MeshBuilder b;
    // The face half takes the whole texture (it is the face seen from the front); the back half
    // and the ears plain skin.
    b.SphereCap(kHeadCentre, kHeadRadii, 90.0f, 270.0f, 180.0f, 180.0f, 180.0f, Whole(), 6, 8);
    // Same centre, radii and divisions as the face half, so the two edges meet along the sides of
    // the head.
    b.SphereCap(kHeadCentre, kHeadRadii, -90.0f, 90.0f, 180.0f, 180.0f, 180.0f, kSkin, 6, 8);
    // The ear centres lie just inside the head's radius of 0.2, so about half of each shows.
    for (const float side : {-1.0f, 1.0f})
        b.Sphere({0.0f, 0.17f, side * 0.195f}, {0.04f, 0.055f, 0.03f}, kSkin, 6, 4);
    // The nose: its tip reaches x -0.223, a little beyond the face at -0.2.
    b.Sphere({-0.197f, 0.183f, 0.0f}, {0.026f, 0.022f, 0.028f}, kSkin, 6, 4);
    return b;
}

MeshBuilder Torso() {
    MeshBuilder b;
    // Centre, half sizes and corner rounding. The chest runs from y -0.01 to 0.37; upper garments
    // use larger half sizes in depth and width, and the skin would poke through if this box grew
    // past them.
    b.Box({0.0f, 0.18f, 0.0f}, {0.095f, 0.19f, 0.15f}, 0.07f, kSkin);
    return b;
}

// A tapered capsule from the joint to the given end, r0 wide at the joint and r1 at the end.
// Sleeves and trouser legs use it too, with larger radii: 0.062 for a sleeve over the upper arm's
// 0.05. It returns the open builder so that callers can add parts before building.
MeshBuilder Limb(Vector3 to, float r0, float r1, const UvRect& uv) {
    MeshBuilder b;
    b.Capsule({0.0f, 0.0f, 0.0f}, to, r0, r1, uv, 10);
    return b;
}

// The hand centre at y -0.2 is the point the hand props are laid out around.
MeshBuilder LowerArm() {
    MeshBuilder b = Limb({0.0f, -0.15f, 0.0f}, 0.045f, 0.04f, kSkin);
    b.Sphere({0.0f, -0.2f, 0.0f}, {0.05f, 0.055f, 0.045f}, kSkin, 8, 6);  // a mitten hand
    return b;
}

// The foot is moved 0.03 toward -x so that the toes point ahead of the shin. Its sole is at y
// -0.33, just inside the shoes, whose soles end at -0.334.
MeshBuilder LowerLeg() {
    MeshBuilder b = Limb({0.0f, -0.27f, 0.0f}, 0.052f, 0.045f, kSkin);
    b.Box({-0.03f, -0.3f, 0.0f}, {0.075f, 0.03f, 0.048f}, 0.028f, kSkin);
    return b;
}

// ---- Hair and beards, on the head joint.

MeshBuilder HairA() {
    // The cap lies 0.015 to 0.02 outside the skull, enough to keep the skin from showing through.
    MeshBuilder b;
    HairCap(b, {0.215f, 0.21f, 0.215f}, 112.0f, 88.0f, 52.0f, kHair);
    // At() sets the place and tilt for the shapes added after it, replacing the earlier setting,
    // so the sphere that follows can be centred on zero.
    b.At({-0.15f, 0.335f, 0.03f}, {0.0f, 0.0f, -20.0f});
    b.Sphere({}, {0.075f, 0.05f, 0.15f}, kHairTop, 8, 5);
    return b;
}

MeshBuilder HairB() {
    MeshBuilder b;
    HairCap(b, {0.215f, 0.21f, 0.215f}, 112.0f, 85.0f, 55.0f, kHair);
    // The quiff: a swept-up wave over the forehead, a taller outline than hair_a's.
    b.At({-0.15f, 0.365f, 0.0f}, {0.0f, 0.0f, -35.0f});
    b.Sphere({}, {0.1f, 0.065f, 0.16f}, kHairTop, 8, 5);
    // A second, smaller tuft set off to the right makes the outline uneven.
    b.At({-0.2f, 0.34f, 0.06f}, {0.0f, 0.0f, -50.0f});
    b.Sphere({}, {0.045f, 0.03f, 0.08f}, kHairTop, 6, 4);
    return b;
}

// A cap with eleven puffs on it in two rings: four near the crown, seven lower down.
MeshBuilder HairE() {
    MeshBuilder b;
    const Vector3 radii{0.222f, 0.218f, 0.222f};
    HairCap(b, radii, 108.0f, 85.0f, 55.0f, kHair);
    // Curls: puffs over the crown make a bumpy outline.
    for (int32_t ring = 0; ring < 2; ++ring) {
        // The ring's angle down from the crown, in degrees: 28 puts the puff centres near y 0.38,
        // 62 near 0.29.
        const float theta = ring == 0 ? 28.0f : 62.0f;
        const int32_t count = ring == 0 ? 4 : 7;
        for (int32_t i = 0; i < count; ++i) {
            // Even spacing around the head with a 20 degree offset, turned into radians by pi /
            // 180. In the ring of four, puff 1 is at 90 + 20 = 110 degrees.
            const float phi =
                (static_cast<float>(i) * 360.0f / static_cast<float>(count) + 20.0f) * 0.017453292f;
            const float t = theta * 0.017453292f;
            // The point on the cap's own ellipsoid, so the puffs sit on the hair surface at any
            // radii.
            const Vector3 p{radii.x * std::sin(t) * std::cos(phi), radii.y * std::cos(t),
                            radii.z * std::sin(t) * std::sin(phi)};
            // Centred on the surface, each puff is half buried and leaves no gap beneath.
            b.Sphere(kHeadCentre + p, {0.07f, 0.065f, 0.07f}, kHairTop, 7, 4);
        }
    }
    return b;
}

// The block of long hair reaches from y 0.29 down to -0.11, below the head joint. Its front ends
// at x -0.055, well behind the face, and its half width of 0.21 just clears the head's 0.2.
MeshBuilder HairC() {
    MeshBuilder b;
    HairCap(b, {0.222f, 0.215f, 0.222f}, 115.0f, 95.0f, 48.0f, kHair);
    // Long hair down the back to the shoulders, framing the face at the sides.
    b.Box({0.075f, 0.09f, 0.0f}, {0.13f, 0.2f, 0.21f}, 0.1f, kHair);
    b.At({-0.165f, 0.32f, 0.0f}, {0.0f, 0.0f, -15.0f});
    b.Sphere({}, {0.06f, 0.055f, 0.17f}, kHairTop, 8, 5);
    return b;
}

// A cap, a bun behind the crown (+x) and a loose strand before each ear.
MeshBuilder HairD() {
    MeshBuilder b;
    HairCap(b, {0.218f, 0.212f, 0.218f}, 110.0f, 90.0f, 50.0f, kHair);
    b.Sphere({0.13f, 0.37f, 0.0f}, {0.09f, 0.09f, 0.09f}, kHairTop, 8, 6);  // the bun
    for (const float side : {-1.0f, 1.0f}) {
        b.Capsule({-0.11f, 0.3f, side * 0.16f}, {-0.12f, 0.15f, side * 0.175f}, 0.035f, 0.03f, kHairTop, 7);
    }
    return b;
}

// One flattened ball sunk into the lower head; the part that sticks out is the beard, and it rises
// no higher than y 0.11.
MeshBuilder BeardA() {
    MeshBuilder b;
    b.Sphere({-0.09f, 0.04f, 0.0f}, {0.12f, 0.07f, 0.16f}, kHair, 10, 6);
    return b;
}

// A moustache joined to a pointed chin tuft.
MeshBuilder BeardB() {
    MeshBuilder b;
    b.Sphere({-0.16f, 0.045f, 0.0f}, {0.05f, 0.055f, 0.05f}, kHair, 8, 5);
    // The sign mirrors both the position and the tilt, so one set of numbers makes the two sides.
    for (const float side : {-1.0f, 1.0f}) {
        b.At({-0.2f, 0.153f, side * 0.032f}, {side * 12.0f, 0.0f, 0.0f});
        b.Sphere({}, {0.02f, 0.015f, 0.04f}, kHair, 7, 4);
        // Clears the tilt: the capsule's end points are given in the head joint's own space, not
        // the moustache's.
        b.At({});
        b.Capsule({-0.2f, 0.145f, side * 0.06f}, {-0.175f, 0.07f, side * 0.04f}, 0.012f, 0.014f, kHair, 6);
    }
    return b;
}

// The moustache alone, thicker and more tilted than the one joined to the chin tuft. No reset is
// needed, as each turn sets its own placement.
MeshBuilder BeardC() {
    MeshBuilder b;
    for (const float side : {-1.0f, 1.0f}) {
        b.At({-0.2f, 0.153f, side * 0.036f}, {side * 18.0f, 0.0f, 0.0f});
        b.Sphere({}, {0.024f, 0.018f, 0.045f}, kHair, 7, 4);
    }
    return b;
}

// A thin beard along the jaw, one strip from each ear to the chin.
MeshBuilder BeardD() {
    MeshBuilder b;
    for (const float side : {-1.0f, 1.0f}) {
        b.Capsule({-0.02f, 0.16f, side * 0.185f}, {-0.11f, 0.05f, side * 0.06f}, 0.028f, 0.03f, kHair, 7);
    }
    // The crosspiece starts and ends exactly where the side strips stop, which closes the line
    // under the chin.
    b.Capsule({-0.11f, 0.05f, -0.06f}, {-0.11f, 0.05f, 0.06f}, 0.03f, 0.03f, kHair, 7);
    return b;
}

// ---- Hats and caps, on the head joint. The hat takes the accent of its texture.

void Dome(MeshBuilder& b, Vector3 lift, Vector3 radii, float back, float side, float front,
          const UvRect& uv) {
    // Built like HairCap, but the centre can be lifted off the head's. A cap lifted 0.015, with a
    // height radius of 0.2 and an angle of 74, has its rim at about y 0.26.
    b.SphereCap(kHeadCentre + lift, radii, 0.0f, 180.0f, back, side, front, uv, 7, 4);
    b.SphereCap(kHeadCentre + lift, radii, 180.0f, 360.0f, front, side, back, uv, 7, 4);
}

// Crown and visor take separate regions, so the same shape serves the plain cap and two of the
// suit hats.
MeshBuilder BaseballCap(const UvRect& crown, const UvRect& visor) {
    MeshBuilder b;
    Dome(b, {0.0f, 0.015f, 0.0f}, {0.228f, 0.2f, 0.228f}, 74.0f, 74.0f, 70.0f, crown);
    b.At({-0.245f, 0.275f, 0.0f}, {0.0f, 0.0f, -10.0f});
    // The visor's inner edge at x -0.16 lies well inside the dome's rim, so no gap opens between
    // them.
    b.Box({}, {0.085f, 0.012f, 0.14f}, 0.011f, visor);
    b.At({});
    // The button sits exactly on the crown's top: 0.015 of lift plus the 0.2 radius equals its
    // 0.215.
    b.Sphere(kHeadCentre + Vector3{0.0f, 0.215f, 0.0f}, {0.02f, 0.012f, 0.02f}, crown, 6, 3);
    return b;
}

MeshBuilder Beanie(const UvRect& uv, bool pompom) {
    MeshBuilder b;
    Dome(b, {0.0f, 0.0f, 0.0f}, {0.23f, 0.225f, 0.23f}, 100.0f, 92.0f, 60.0f, uv);
    if (pompom) b.Sphere(kHeadCentre + Vector3{0.0f, 0.235f, 0.0f}, {0.055f, 0.05f, 0.055f}, uv, 7, 5);
    return b;
}

MeshBuilder BrimHat(float brim, float crownHeight, const UvRect& uv, const UvRect& band) {
    MeshBuilder b;
    // Pairs of radius and height above y 0.27, turned around the vertical axis: out along the
    // underside of the brim, back over it, up the crown and in to radius 0, which closes the top.
    // The brim must be wider than 0.22 and the crown taller than 0.07, or the outline folds back
    // on itself.
    b.Lathe({0.0f, 0.27f, 0.0f},
            {{0.21f, 0.0f},
             {brim, -0.02f},
             {brim + 0.005f, -0.005f},
             {0.22f, 0.025f},
             {0.2f, 0.04f},
             {0.19f, crownHeight - 0.03f},
             {0.14f, crownHeight - 0.005f},
             {0.0f, crownHeight}},
            uv, 12);
    // The band starts at radius 0.203 where the crown has 0.2, so it shows outside the cloth.
    b.Lathe({0.0f, 0.27f, 0.0f}, {{0.203f, 0.04f}, {0.2f, 0.075f}}, band, 12);
    return b;
}

MeshBuilder ChefHat() {
    MeshBuilder b;
    // The doubled point at height 0.1 is where the straight band ends and the puffed top begins.
    // The top closes at y 0.595, well above the other hats.
    b.Lathe({0.0f, 0.24f, 0.0f},
            {{0.222f, 0.0f},
             {0.225f, 0.1f},
             {0.225f, 0.1f},
             {0.255f, 0.16f},
             {0.27f, 0.24f},
             {0.24f, 0.31f},
             {0.15f, 0.345f},
             {0.0f, 0.355f}},
            kAccent, 12);
    return b;
}

// The dome hangs lower at the back than over the face, and the flat ellipsoid behind it reaches x
// 0.29, past the dome's own 0.24.
MeshBuilder FireHelmet() {
    MeshBuilder b;
    Dome(b, {0.0f, 0.02f, 0.0f}, {0.24f, 0.22f, 0.24f}, 100.0f, 84.0f, 70.0f, kAccent);
    b.Sphere({0.12f, 0.2f, 0.0f}, {0.17f, 0.03f, 0.2f}, kAccent, 10, 4);  // the long back brim
    // The crest stands 0.02 above the top of the dome.
    b.Box({0.0f, 0.425f, 0.0f}, {0.17f, 0.025f, 0.025f}, 0.018f, kAccent);
    b.At({-0.205f, 0.36f, 0.0f}, {0.0f, 0.0f, -30.0f});
    b.Box({}, {0.012f, 0.05f, 0.045f}, 0.01f, kDark);  // the front shield
    return b;
}

MeshBuilder PoliceCap() {
    MeshBuilder b;
    // The outline widens from 0.218 at the head to 0.255, then runs almost flat to the centre: the
    // overhanging top of a peaked cap.
    b.Lathe({0.0f, 0.27f, 0.0f},
            {{0.218f, 0.0f},
             {0.222f, 0.06f},
             {0.255f, 0.115f},
             {0.255f, 0.125f},
             {0.255f, 0.125f},
             {0.0f, 0.13f}},
            kAccent, 12);
    // The dark band lies a hair outside the crown, which is about 0.22 wide there.
    b.Lathe({0.0f, 0.27f, 0.0f}, {{0.222f, 0.0f}, {0.224f, 0.035f}}, kDark, 12);
    b.At({-0.225f, 0.272f, 0.0f}, {0.0f, 0.0f, -12.0f});
    b.Box({}, {0.07f, 0.01f, 0.13f}, 0.009f, kDark);
    b.At({});
    // Placed after the reset, in head space. Its colour comes from one point of the body region,
    // so the badge needs no swatch of its own.
    b.Sphere({-0.232f, 0.33f, 0.0f}, {0.014f, 0.026f, 0.026f}, BodyPoint(0.453f, 0.72f), 6,
             4);  // the gold badge
    return b;
}

MeshBuilder HardHat() {
    MeshBuilder b;
    // Equal angles all round make a level rim at about y 0.26, where the brim ring below meets it.
    Dome(b, {0.0f, 0.02f, 0.0f}, {0.235f, 0.2f, 0.235f}, 76.0f, 76.0f, 76.0f, kAccent);
    b.Lathe({0.0f, 0.265f, 0.0f}, {{0.22f, 0.0f}, {0.275f, -0.006f}, {0.275f, 0.012f}, {0.22f, 0.022f}},
            kAccent, 12);
    b.Box({0.0f, 0.405f, 0.0f}, {0.15f, 0.022f, 0.03f}, 0.018f, kAccent);
    return b;
}

// ---- Neck pieces, on the spine joint.

MeshBuilder Necklace(float minor, int32_t beads, const UvRect& pendant) {
    // Makes a chain as a smooth ring when beads is 0, or as that many separate balls; minor is the
    // ring's thickness or the ball's radius.
    MeshBuilder b;
    constexpr float kMajor = 0.125f;
    const Vector3 centre{-0.03f, 0.33f, 0.0f};
    // The 25 degree roll tips the front of the ring down onto the chest. The pendant's 0.906 and
    // 0.423 further down are the cosine and sine of 25, so they have to change along with it.
    b.At(centre, {0.0f, 0.0f, 25.0f});
    if (beads > 0) {
        for (int32_t i = 0; i < beads; ++i) {
            // The division is reached only with a positive count. Sixteen beads stand 22.5 degrees
            // apart, so bead 4 is at 90 degrees, on the right side; balls of radius 0.017 then
            // leave small gaps.
            const float phi = static_cast<float>(i) / static_cast<float>(beads) * 6.2831855f;
            b.Sphere({std::cos(phi) * kMajor, 0.0f, std::sin(phi) * kMajor}, {minor, minor, minor}, kAccent,
                     6, 4);
        }
    } else {
        b.Torus({}, kMajor, minor, kAccent, 14, 4);
    }
    // The pendant hangs at the front (the ring's -x side, tipped down by the roll).
    b.At(centre + Vector3{-kMajor * 0.906f - 0.012f, -kMajor * 0.423f - 0.03f, 0.0f});
    // A round drop for beads, a disc thin from front to back for the plain ring.
    if (beads > 0) {
        b.Sphere({}, {0.022f, 0.026f, 0.022f}, pendant, 7, 5);
    } else {
        b.Sphere({}, {0.012f, 0.03f, 0.03f}, pendant, 8, 5);
    }
    return b;
}

// The plain ring at a thickness of 0.017, with a flat tag added in front of its pendant.
MeshBuilder ChunkyChain() {
    MeshBuilder b = Necklace(0.017f, 0, Solid(ActorTextures::kDark));
    b.At({-0.19f, 0.24f, 0.0f}, {0.0f, 0.0f, 20.0f});
    b.Box({}, {0.012f, 0.035f, 0.03f}, 0.01f, kAccent);
    return b;
}

// The ring's inner radius of 0.045 is a little under the neck's 0.05, so no gap shows. One loose
// end hangs down the front on the right.
MeshBuilder Scarf() {
    MeshBuilder b;
    b.Torus({0.0f, 0.37f, 0.0f}, 0.085f, 0.04f, kBody, 12, 6);
    b.At({-0.13f, 0.23f, 0.07f}, {0.0f, 0.0f, 10.0f});
    b.Box({}, {0.025f, 0.12f, 0.045f}, 0.02f, kBody);
    return b;
}

MeshBuilder Glasses() {
    MeshBuilder b;
    for (const float side : {-1.0f, 1.0f}) {
        // A torus lies flat by default, as the collars show; the 90 degree roll stands it up as a
        // lens rim facing forward.
        b.At({-0.205f, 0.21f, side * 0.072f}, {0.0f, 0.0f, 90.0f});
        b.Torus({}, 0.045f, 0.008f, kAccent, 12, 4);
        b.At({});
        // The temple arm runs from the rim's outer edge, about z 0.117, back to the ear.
        b.Capsule({-0.19f, 0.215f, side * 0.115f}, {0.0f, 0.215f, side * 0.205f}, 0.007f, 0.007f, kAccent, 5);
    }
    // The bridge spans z -0.028 to 0.028 and meets the inner edges of the rims at 0.027.
    b.Capsule({-0.213f, 0.217f, -0.028f}, {-0.213f, 0.217f, 0.028f}, 0.007f, 0.007f, kAccent, 5);
    return b;
}

// ---- Upper garments, on the spine joint.

MeshBuilder Tee(bool collar) {
    // One body for two garments: the flag picks two tilted collar flaps for the shirt or a round
    // neckband for the T-shirt.
    MeshBuilder b;
    b.Box({0.0f, 0.175f, 0.0f}, {0.108f, 0.2f, 0.163f}, 0.075f, kBody);
    if (collar) {
        for (const float side : {-1.0f, 1.0f}) {
            b.At({-0.075f, 0.375f, side * 0.045f}, {side * -25.0f, 0.0f, 30.0f});
            b.Box({}, {0.03f, 0.012f, 0.042f}, 0.01f, kAccent);
        }
    } else {
        b.Torus({0.0f, 0.37f, 0.0f}, 0.055f, 0.013f, kAccent, 12, 4);
    }
    return b;
}

// Half sizes of 0.115 by 0.17 lie just outside the tee's 0.108 by 0.163, and the jacket's are
// larger again. The accent ring at the bottom is the hem.
MeshBuilder Pullover() {
    MeshBuilder b;
    b.Box({0.0f, 0.17f, 0.0f}, {0.115f, 0.205f, 0.17f}, 0.08f, kBody);
    b.Box({0.0f, -0.02f, 0.0f}, {0.118f, 0.03f, 0.173f}, 0.03f, kAccent);
    b.Torus({0.0f, 0.37f, 0.0f}, 0.058f, 0.018f, kAccent, 12, 5);
    return b;
}

// The body stops at y 0.325, lower than the tee, and the two straps continue from there to 0.36,
// leaving the shoulders bare.
MeshBuilder TankTop() {
    MeshBuilder b;
    b.Box({0.0f, 0.145f, 0.0f}, {0.105f, 0.18f, 0.16f}, 0.07f, kBody);
    for (const float side : {-1.0f, 1.0f})
        b.Box({0.0f, 0.325f, side * 0.095f}, {0.1f, 0.035f, 0.026f}, 0.02f, kBody);
    return b;
}

MeshBuilder Jacket() {
    MeshBuilder b;
    b.Box({0.0f, 0.16f, 0.0f}, {0.122f, 0.21f, 0.176f}, 0.08f, kBody);
    for (const float side : {-1.0f, 1.0f}) {
        // The lapels are centred just in front of the jacket's front face at x -0.122, so they
        // stand out from it; the sign tilts them opposite ways.
        b.At({-0.125f, 0.3f, side * 0.05f}, {side * 25.0f, 0.0f, 0.0f});
        b.Box({}, {0.01f, 0.075f, 0.028f}, 0.008f, kAccent);
    }
    return b;
}

// The box spans y -0.17 to 0.39 at the default height.
MeshBuilder SuitTorso(Vector3 half) {
    MeshBuilder b;
    // Down to the hips: a suit has no trousers piece to cover the pelvis.
    b.Box({0.0f, 0.11f, 0.0f}, half, 0.08f, kBody);
    return b;
}

// Builds the common suit body, then lets a callback add details. The callback is a plain function
// pointer, so lambdas passed here cannot capture; nullptr means no details. Details for the front
// have to reach past x -0.12, the default depth.
MeshBuilder SuitWith(void (*extras)(MeshBuilder&), Vector3 half = {0.12f, 0.28f, 0.172f}) {
    MeshBuilder b = SuitTorso(half);
    if (extras != nullptr) extras(b);
    return b;
}

void Epaulets(MeshBuilder& b) {
    for (const float side : {-1.0f, 1.0f})
        b.Box({0.0f, 0.375f, side * 0.13f}, {0.05f, 0.014f, 0.035f}, 0.01f, kDark);
}

// ---- Legs, on the hips joint; shoes on the lower legs.

MeshBuilder Pants() {
    MeshBuilder b;
    b.Box({0.0f, -0.01f, 0.0f}, {0.1f, 0.09f, 0.152f}, 0.065f, kBody);
    b.Box({0.0f, 0.065f, 0.0f}, {0.103f, 0.02f, 0.155f}, 0.02f, kDark);
    return b;
}

// Upper, sole and a dark patch for the laces. The sole is slightly wider than the upper so that
// its edge shows.
MeshBuilder Sneaker() {
    MeshBuilder b;
    b.Box({-0.035f, -0.292f, 0.0f}, {0.092f, 0.04f, 0.058f}, 0.035f, kBody);
    b.Box({-0.035f, -0.322f, 0.0f}, {0.096f, 0.012f, 0.061f}, 0.01f, kAccent);
    b.Box({-0.065f, -0.252f, 0.0f}, {0.035f, 0.008f, 0.03f}, 0.006f, kDark);
    return b;
}

MeshBuilder Boot() {
    MeshBuilder b;
    b.Box({-0.035f, -0.292f, 0.0f}, {0.092f, 0.04f, 0.06f}, 0.035f, kBody);
    // The shaft's radius of 0.064 is larger than the trouser leg's 0.058 at the ankle, so the
    // trouser end stays inside the boot.
    b.Capsule({0.0f, -0.16f, 0.0f}, {0.0f, -0.28f, 0.0f}, 0.064f, 0.064f, kBody, 10);
    b.Box({-0.035f, -0.322f, 0.0f}, {0.096f, 0.012f, 0.063f}, 0.01f, kAccent);
    b.Torus({0.0f, -0.15f, 0.0f}, 0.06f, 0.012f, kDark, 10, 4);
    return b;
}

// Lower than the sneaker, with a thinner sole and a dark strap across the instep.
MeshBuilder Loafer() {
    MeshBuilder b;
    b.Box({-0.035f, -0.302f, 0.0f}, {0.088f, 0.03f, 0.055f}, 0.028f, kBody);
    b.Box({-0.035f, -0.324f, 0.0f}, {0.091f, 0.01f, 0.058f}, 0.008f, kAccent);
    b.Box({-0.07f, -0.273f, 0.0f}, {0.02f, 0.006f, 0.05f}, 0.005f, kDark);
    return b;
}

// Dark all over: it uses neither the body nor the accent region, unlike the other shoes.
MeshBuilder SuitBoot() {
    MeshBuilder b;
    b.Box({-0.035f, -0.29f, 0.0f}, {0.095f, 0.045f, 0.062f}, 0.035f, kDark);
    b.Capsule({0.0f, -0.2f, 0.0f}, {0.0f, -0.28f, 0.0f}, 0.066f, 0.066f, kDark, 10);
    return b;
}

// ---- Hand props, on the right lower arm (the hand is at y -0.2).

MeshBuilder Cigarette() {
    MeshBuilder b;
    b.Capsule({-0.03f, -0.215f, 0.0f}, {-0.11f, -0.215f, 0.0f}, 0.008f, 0.008f,
              Prop(ActorTextures::PropColour::White), 6);
    b.Sphere({-0.115f, -0.215f, 0.0f}, {0.009f, 0.009f, 0.009f}, Prop(ActorTextures::PropColour::Ember), 5,
             3);
    // The filter is a touch thicker than the paper, 0.0085 against 0.008, so it covers the end it
    // overlaps.
    b.Capsule({-0.02f, -0.215f, 0.0f}, {-0.035f, -0.215f, 0.0f}, 0.0085f, 0.0085f,
              Prop(ActorTextures::PropColour::Filter), 6);
    return b;
}

// The shaft passes through the hand at y -0.2. Both bent ends start at the shaft's end points,
// which keeps the bar in one piece.
MeshBuilder Crowbar() {
    MeshBuilder b;
    const UvRect red = Prop(ActorTextures::PropColour::Red);
    b.Capsule({0.0f, -0.05f, 0.0f}, {0.0f, -0.48f, 0.0f}, 0.013f, 0.013f, red, 6);
    b.Capsule({0.0f, -0.48f, 0.0f}, {-0.06f, -0.54f, 0.0f}, 0.013f, 0.011f, red, 6);
    b.Capsule({0.0f, -0.05f, 0.0f}, {-0.025f, -0.02f, 0.0f}, 0.013f, 0.011f, red, 6);
    return b;
}

MeshBuilder Fireaxe() {
    MeshBuilder b;
    b.Capsule({0.0f, -0.08f, 0.0f}, {0.0f, -0.52f, 0.0f}, 0.015f, 0.015f,
              Prop(ActorTextures::PropColour::Wood), 6);
    b.Box({-0.045f, -0.48f, 0.0f}, {0.055f, 0.04f, 0.009f}, 0.006f, Prop(ActorTextures::PropColour::Red));
    // The steel edge is centred on the front end of the red head, x -0.1, so half of it sticks out
    // as the blade.
    b.Box({-0.1f, -0.48f, 0.0f}, {0.008f, 0.045f, 0.007f}, 0.004f, Prop(ActorTextures::PropColour::Steel));
    return b;
}

MeshBuilder Glock() {
    // The grip is centred near the hand and the upper part lies above it, reaching ahead to x
    // -0.085.
    MeshBuilder b;
    b.Box({0.0f, -0.205f, 0.0f}, {0.018f, 0.035f, 0.012f}, 0.006f, Prop(ActorTextures::PropColour::Black));
    b.Box({-0.035f, -0.17f, 0.0f}, {0.05f, 0.016f, 0.013f}, 0.006f,
          Prop(ActorTextures::PropColour::Graphite));
    return b;
}

MeshBuilder Phone() {
    MeshBuilder b;
    b.Box({-0.03f, -0.2f, 0.0f}, {0.008f, 0.05f, 0.028f}, 0.006f, Prop(ActorTextures::PropColour::Black));
    // The screen's plate straddles the body's front face at x -0.038 and stands 0.001 proud of it,
    // so the two surfaces do not coincide.
    b.Box({-0.038f, -0.2f, 0.0f}, {0.001f, 0.044f, 0.023f}, 0.0f, Prop(ActorTextures::PropColour::Screen));
    return b;
}

// Runs each builder and stores the result under its name. Limbs, sleeves and shoes exist once, not
// per side: they are symmetric about z, so one mesh fits left and right.
ActorMeshes::Meshes BuildMeshes() {
    ActorMeshes::Meshes m;
    m.skin_head = Head().Build("skin_head");
    m.skin_body = Torso().Build("skin_body");
    {
        MeshBuilder b;
        b.Box({0.0f, -0.01f, 0.0f}, {0.09f, 0.08f, 0.14f}, 0.06f, kSkin);
        m.pelvis = b.Build("pelvis");
    }
    m.neck = Limb({0.0f, 0.07f, 0.0f}, 0.05f, 0.05f, kSkin).Build("neck");
    m.upper_arm = Limb({0.0f, -0.19f, 0.0f}, 0.05f, 0.045f, kSkin).Build("upper_arm");
    m.lower_arm = LowerArm().Build("lower_arm");
    m.upper_leg = Limb({0.0f, -0.29f, 0.0f}, 0.062f, 0.055f, kSkin).Build("upper_leg");
    m.lower_leg = LowerLeg().Build("lower_leg");

    m.hair_a = HairA().Build("hair_a");
    m.hair_b = HairB().Build("hair_b");
    m.hair_c = HairC().Build("hair_c");
    m.hair_d = HairD().Build("hair_d");
    m.hair_e = HairE().Build("hair_e");
    m.beard_a = BeardA().Build("beard_a");
    m.beard_b = BeardB().Build("beard_b");
    m.beard_c = BeardC().Build("beard_c");
    m.beard_d = BeardD().Build("beard_d");

    // The everyday hats take the body region with accent trim, while suit hats further down use
    // the accent region for the crown.
    m.cap = BaseballCap(kBody, kAccent).Build("cap");
    m.cap2 = Beanie(kBody, true).Build("cap2");
    m.cap3 = BrimHat(0.27f, 0.14f, kBody, kAccent).Build("cap3");
    m.chain1 = Necklace(0.008f, 0, Solid(ActorTextures::kBody)).Build("chain1");
    m.chain2 = ChunkyChain().Build("chain2");
    m.chain3 = Necklace(0.017f, 16, Solid(ActorTextures::kDark)).Build("chain3");

    // A banker's front: two lapels in the body cloth and an accent collar.
    m.banker_suit = SuitWith([](MeshBuilder& b) {
                        for (const float side : {-1.0f, 1.0f}) {
                            b.At({-0.126f, 0.29f, side * 0.05f}, {side * 25.0f, 0.0f, 0.0f});
                            b.Box({}, {0.01f, 0.08f, 0.028f}, 0.008f, kBody);
                        }
                        // Drops the last lapel's tilt before the collar, which is placed in joint
                        // space.
                        b.At({});
                        b.Torus({0.0f, 0.375f, 0.0f}, 0.058f, 0.014f, kAccent, 12, 4);
                    }).Build("banker_suit");
    m.cock_suit = SuitWith([](MeshBuilder& b) {
                      // The neckerchief takes its colour from a single point of the body region.
                      b.Torus({0.0f, 0.375f, 0.0f}, 0.065f, 0.02f, BodyPoint(0.3f, 0.95f), 12, 5);
                  }).Build("cock_suit");
    // No extra shapes: this suit differs from the other plain ones in its texture alone.
    m.farmer_suit = SuitWith(nullptr).Build("farmer_suit");
    m.fireman_suit =
        SuitWith(
            [](MeshBuilder& b) {
                // A stand-up collar around the neck; this suit's body is also cut 0.01 deeper and
                // 0.008 wider per side than the default.
                b.Lathe({0.0f, 0.34f, 0.0f}, {{0.075f, 0.0f}, {0.08f, 0.06f}, {0.06f, 0.065f}}, kBody, 12);
            },
            {0.13f, 0.28f, 0.18f})
            .Build("fireman_suit");
    m.mechanic_suit = SuitWith(nullptr).Build("mechanic_suit");
    m.nurse_suit = SuitWith([](MeshBuilder& b) {
                       b.Torus({0.0f, 0.375f, 0.0f}, 0.058f, 0.014f, kAccent, 12, 4);
                   }).Build("nurse_suit");
    m.police_suit = SuitWith(Epaulets).Build("police_suit");
    m.roober_suit = SuitWith(nullptr).Build("roober_suit");
    m.security_guard_suit =
        SuitWith([](MeshBuilder& b) {
            Epaulets(b);
            b.Box({-0.12f, 0.3f, 0.11f}, {0.02f, 0.04f, 0.025f}, 0.01f, kDark);  // the radio
        }).Build("security_guard_suit");
    m.seller_suit = SuitWith([](MeshBuilder& b) {
                        // The apron stands out in front of the suit's x -0.12 and runs from y 0.25
                        // down to -0.15, ending just above the suit's lower edge.
                        b.Box({-0.126f, 0.05f, 0.0f}, {0.012f, 0.2f, 0.125f}, 0.01f,
                              BodyPoint(0.31f, 0.3f));  // the apron
                    }).Build("seller_suit");
    m.worker_suit = SuitWith(nullptr).Build("worker_suit");

    m.cock_suit_hat = ChefHat().Build("cock_suit_hat");
    m.farmer_suit_hat = BrimHat(0.33f, 0.18f, kAccent, kDark).Build("farmer_suit_hat");
    m.fireman_suit_hat = FireHelmet().Build("fireman_suit_hat");
    m.mechanic_suit_hat = BaseballCap(kAccent, kAccent).Build("mechanic_suit_hat");
    m.police_suit_hat = PoliceCap().Build("police_suit_hat");
    m.roober_suit_hat = Beanie(kAccent, false).Build("roober_suit_hat");
    m.security_guard_suit_hat = BaseballCap(kAccent, kDark).Build("security_guard_suit_hat");
    m.worker_suit_hat = HardHat().Build("worker_suit_hat");

    m.glasses = Glasses().Build("glasses");
    m.jacket = Jacket().Build("jacket");
    m.pullover = Pullover().Build("pullover");
    m.scarf = Scarf().Build("scarf");
    m.shirt = Tee(true).Build("shirt");
    m.t_shirt = Tee(false).Build("t_shirt");
    m.tank_top = TankTop().Build("tank_top");
    m.shoes1 = Sneaker().Build("shoes1");
    m.shoes2 = Boot().Build("shoes2");
    m.shoes3 = Loafer().Build("shoes3");
    // Short and long trousers share one hip shape; the leg pieces make the difference.
    m.shortpants = Pants().Build("shortpants");
    m.trousers = Pants().Build("trousers");

    m.long_sleeve_upper = Limb({0.0f, -0.19f, 0.0f}, 0.062f, 0.058f, kSleeve).Build("long_sleeve_upper");
    {
        // The sleeve stops at y -0.14, ahead of the hand, and the cuff ring hides its open-looking
        // end.
        MeshBuilder b = Limb({0.0f, -0.14f, 0.0f}, 0.056f, 0.052f, kSleeve);
        b.Torus({0.0f, -0.15f, 0.0f}, 0.046f, 0.014f, kAccent, 10, 4);
        m.long_sleeve_lower = b.Build("long_sleeve_lower");
    }
    // Ends at 0.085 of the upper arm's 0.19, so the skin shows below it.
    m.short_sleeve = Limb({0.0f, -0.085f, 0.0f}, 0.062f, 0.058f, kSleeve).Build("short_sleeve");
    m.trouser_leg_upper = Limb({0.0f, -0.29f, 0.0f}, 0.073f, 0.067f, kLeg).Build("trouser_leg_upper");
    // Ends above the ankle at y -0.245, where the tops of the boots take over.
    m.trouser_leg_lower = Limb({0.0f, -0.245f, 0.0f}, 0.063f, 0.058f, kLeg).Build("trouser_leg_lower");
    // Covers 0.12 of the thigh's 0.29 and is wider than the long leg, for a loose cut.
    m.short_leg = Limb({0.0f, -0.12f, 0.0f}, 0.075f, 0.071f, kLeg).Build("short_leg");
    m.suit_boot = SuitBoot().Build("suit_boot");

    m.cigarette = Cigarette().Build("cigarette");
    m.crowbar = Crowbar().Build("crowbar");
    m.fireaxe = Fireaxe().Build("fireaxe");
    m.glock = Glock().Build("glock");
    m.phone = Phone().Build("phone");
    return m;
}

}  // namespace

// Handed out as a const reference, so callers can draw the pieces but cannot swap them in the
// shared set.
const ActorMeshes::Meshes& ActorMeshes::Shared() {
    // Built on first use and kept for the process: every actor copy draws these same meshes.
    static const Meshes meshes = BuildMeshes();
    return meshes;
}

}  // namespace Cupidora::Content
