/*
 * Paints in code the skin, hair, garment, suit and prop textures that actors wear. Garments are
 * described by per-pixel functions plus two flat colours, which PaintCloth lays into the regions
 * ActorTextures declares; hair, beards and faces draw straight onto a PixelPainter. BuildSets
 * assembles the whole collection behind Shared, and everything but the props is then just a
 * recipe, painted when its pixels are asked for. Because those recipes run long after the building
 * functions return, they own copies of the colours and fabrics they use. FillTextureSets hands the
 * shared textures to a roster and can force the painting at that moment.
 */
#include "content/ActorTextures.h"

#include "content/PixelPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace Cupidora::Content {

using Platform::Color;
using Platform::Texture;
using Platform::Vector2;

namespace {

constexpr int32_t kCloth = 64;  // garment, suit, hair and prop textures: plenty at phone size
constexpr int32_t kFace = 128;  // the face needs the detail

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}
// Scales brightness: below 1 darkens, above 1 lightens, with each channel capped at 1. A strong
// lightening of a colour with one bright channel therefore also shifts its hue, since that channel
// stops at the cap while the others go on rising.
Color Shade(Color c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), 1.0f};
}

// Deterministic pixel noise in [0, 1): generated content must look the same in every run and must
// not take draws from the game's random source.
float Noise(int32_t x, int32_t y, uint32_t seed) {
    // The casts to unsigned matter: these products overflow, which wraps harmlessly for unsigned
    // values but would be undefined for signed ones.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    // The shifts fold high bits into low ones between the multiplications; without them
    // neighbouring pixels would differ by a regular step and show as a visible pattern.
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 16 bits, so the largest result is 65535 / 65536, which stays below 1.
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

// A warm, saturated palette; sets walk it with a step prime to its size, so the entries of one
// set never repeat a colour.
constexpr std::array<Color, 25> kPalette{{
    {0.96f, 0.45f, 0.40f}, {0.93f, 0.73f, 0.25f}, {0.18f, 0.60f, 0.62f}, {0.22f, 0.29f, 0.52f},
    {0.97f, 0.92f, 0.80f}, {0.93f, 0.55f, 0.66f}, {0.52f, 0.83f, 0.66f}, {0.66f, 0.58f, 0.86f},
    {0.86f, 0.26f, 0.22f}, {0.52f, 0.58f, 0.30f}, {0.45f, 0.70f, 0.92f}, {0.55f, 0.30f, 0.50f},
    {0.98f, 0.60f, 0.25f}, {0.20f, 0.45f, 0.30f}, {0.30f, 0.30f, 0.34f}, {0.85f, 0.75f, 0.58f},
    {0.96f, 0.96f, 0.94f}, {0.30f, 0.42f, 0.62f}, {0.50f, 0.34f, 0.24f}, {0.80f, 0.18f, 0.24f},
    {0.16f, 0.16f, 0.18f}, {0.70f, 0.64f, 0.45f}, {0.62f, 0.62f, 0.66f}, {0.98f, 0.85f, 0.30f},
    {0.98f, 0.70f, 0.78f},
}};

// Wraps past the end of the palette, so index 28 gives entry 3. Pass indices from 0 up: a negative
// one still lands inside the table after the cast, but not on the entry counted back from the end.
Color PaletteAt(int32_t index) { return kPalette[static_cast<size_t>(index) % kPalette.size()]; }

// How FabricAt chooses between a fabric's two colours; Gingham also uses their half-and-half mix.
enum class Pattern : int32_t { Plain, Stripes, Checks, Dots, Pinstripe, Gingham };

// A repeating cloth pattern, evaluated pixel by pixel in FabricAt. `second` has no effect when the
// pattern is Plain.
struct Fabric {
    Color base;
    Color second;
    Pattern pattern = Pattern::Plain;
    // The full repeat: with 8, stripes are 4 rows of `base` and then 4 rows of `second`.
    int32_t period = 8;  // pixels
};

// A colour that stands out on `c`: cream on dark cloth, a deep shade on light cloth.
Color Contrast(Color c) {
    // Perceived brightness, with green weighing most. The palette's teal (0.18, 0.60, 0.62) comes
    // to about 0.48 and gets cream; its cream (0.97, 0.92, 0.80) comes to about 0.92 and gets its
    // own deeper shade.
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return luma > 0.6f ? Shade(c, 0.55f) : Color{0.97f, 0.94f, 0.86f};
}

// Colour of one pixel of cloth. Coordinates count from the corner of the painted region and must
// not be negative, because the divisions and remainders below would then break the pattern at
// zero.
Color FabricAt(const Fabric& f, int32_t x, int32_t y) {
    // At least 2, so that p / 2 below cannot be zero and divide by zero. Halving rounds down: an
    // odd period of 5 would give stripes 2 rows high repeating every 4, while Pinstripe uses the
    // full 5.
    const int32_t p = std::max(f.period, 2);
    Color c = f.base;
    switch (f.pattern) {
        case Pattern::Plain:
            break;
        case Pattern::Stripes:
            if ((y / (p / 2)) % 2 == 1) c = f.second;
            break;
        case Pattern::Checks:
            // Adding the column and row cell numbers makes the colour flip on crossing either kind
            // of edge. A period of 4 gives squares of 2 pixels.
            if (((x / (p / 2)) + (y / (p / 2))) % 2 == 1) c = f.second;
            break;
        case Pattern::Dots: {
            // Odd rows of dots shift by half a period, so the dots sit staggered instead of in a
            // square grid.
            const int32_t row = y / p;
            const float cx =
                static_cast<float>((x + (row % 2) * p / 2) % p) - static_cast<float>(p) * 0.5f + 0.5f;
            // The added half measures from the pixel's centre, which keeps the dot symmetric: with
            // a period of 8, columns 3 and 4 lie at -0.5 and 0.5.
            const float cy = static_cast<float>(y % p) - static_cast<float>(p) * 0.5f + 0.5f;
            // Compares squared distances: 0.09 is 0.3 squared, so the radius is 0.3 of the period,
            // or 2.4 pixels for a period of 8.
            if (cx * cx + cy * cy < static_cast<float>(p * p) * 0.09f) c = f.second;
            break;
        }
        case Pattern::Pinstripe:
            if (x % p == 0) c = f.second;
            break;
        case Pattern::Gingham: {
            // Two sets of crossing bands: a quarter of the cloth, where they cross, takes
            // `second`, the half under a single band takes the mix, and the remaining quarter
            // stays `base`.
            const bool bx = (x / (p / 2)) % 2 == 1;
            const bool by = (y / (p / 2)) % 2 == 1;
            if (bx && by)
                c = f.second;
            else if (bx || by)
                c = Mix(f.base, f.second, 0.5f);
            break;
        }
    }
    // A faint weave keeps large flat areas from looking like plastic.
    return Shade(c, 0.965f + 0.05f * Noise(x, y, 7u));
}

// A region in whole pixels. x1 and y1 lie one past the last pixel, unlike the inclusive corners
// that InBox takes.
struct PixelRect {
    int32_t x0, y0, x1, y1;
};
// Turns a region given as fractions of the texture into pixels. Rounding to the nearest pixel
// gives two regions that share an edge value the same pixel edge, so no gap or overlap opens
// between them. Example: 0.3 of 64 is 19.2, which becomes 19.
PixelRect ToPixels(const ActorTextures::Region& r, int32_t size) {
    auto px = [size](float t) { return static_cast<int32_t>(std::lround(t * static_cast<float>(size))); };
    return {px(r.min.x), px(r.min.y), px(r.max.x), px(r.max.y)};
}

using BodyPaint = std::function<Color(int32_t x, int32_t y)>;

// The recipe for one garment texture. PaintCloth calls the three functions, so a garment must set
// them all, even where its mesh may not use that region. They have to hold their data by value,
// since painting happens after the code that made them has returned.
struct ClothPaint {
    BodyPaint body;    // x from 0 across the body region, y from 0 up
    BodyPaint sleeve;  // the same, in the sleeve region
    BodyPaint leg;
    Color accent;
    Color dark;
};

// Fills the five regions of the garment layout; pixels outside them keep what the new PixelPainter
// starts with.
std::vector<Platform::Color32> PaintCloth(const ClothPaint& paint) {
    PixelPainter p(kCloth, kCloth);
    auto paintRegion = [&](const ActorTextures::Region& region, const BodyPaint& fill) {
        const PixelRect r = ToPixels(region, kCloth);
        // Shifts to coordinates local to the region. Patterns then start at the region's corner,
        // and the fixed pixel positions in the suit painters hold wherever the region lies in the
        // texture.
        p.Paint(r.x0, r.y0, r.x1, r.y1, [&](int32_t x, int32_t y) { return fill(x - r.x0, y - r.y0); });
    };
    paintRegion(ActorTextures::kBody, paint.body);
    paintRegion(ActorTextures::kSleeve, paint.sleeve);
    paintRegion(ActorTextures::kLeg, paint.leg);
    paintRegion(ActorTextures::kAccent,
                [&](int32_t x, int32_t y) { return Shade(paint.accent, 0.97f + 0.04f * Noise(x, y, 3u)); });
    paintRegion(ActorTextures::kDark,
                [&](int32_t x, int32_t y) { return Shade(paint.dark, 0.97f + 0.04f * Noise(x, y, 5u)); });
    return p.ToPixels();
}

// A garment is painted when something first needs its pixels (an actor wearing it is drawn), not
// when the sets are made: a scene's first frame shows none of them.
std::shared_ptr<Texture> Cloth(const std::string& name, const ClothPaint& paint) {
    // `paint` is captured by value because the callers build it as a local, which is gone by the
    // time the pixels are painted.
    auto texture = Texture::CreatePainted(name, kCloth, kCloth, [paint] { return PaintCloth(paint); });
    texture->filterMode(Platform::FilterMode::Bilinear);
    // Clamping keeps smooth sampling at one border from blending in pixels of the opposite border.
    texture->wrapMode(Platform::TextureWrapMode::Clamp);
    return texture;
}

// Plain in the sense of no buttons, bands or pockets on top: the fabric still shows its own
// pattern.
BodyPaint Plain(Fabric f) {
    return [f](int32_t x, int32_t y) { return FabricAt(f, x, y); };
}

// The fabric of entry i of a set: its own palette colour, the patterns in turn.
Fabric NthFabric(int32_t i, int32_t offset, const std::array<Pattern, 4>& patterns) {
    Fabric f;
    // Stepping by 7 through 25 colours visits each once before repeating, so a set can hold up to
    // 25 different base colours. With offset 0, entries 0 to 4 take colours 0, 7, 14, 21 and 3.
    f.base = PaletteAt(offset + i * 7);
    f.pattern = patterns[static_cast<size_t>(i) % patterns.size()];
    // A plain fabric repeats its base here. UpperSet uses `second` as the accent of odd entries,
    // so a plain garment at an odd index has a collar in its own colour.
    f.second = f.pattern == Pattern::Plain ? f.base : Contrast(f.base);
    f.period = 8;
    return f;
}

// Builds a name such as Actor/shirt_3, where the number is the texture's index in its set.
std::string Named(const char* set, int32_t i) {
    return std::string("Actor/") + set + "_" + std::to_string(i);
}

using Set = ActorTextures::TextureSet;

// Upper garments: the fabric on body and sleeves, the collar or cuffs in the accent, buttons dark.
Set UpperSet(const char* name, int32_t count, int32_t offset, const std::array<Pattern, 4>& patterns,
             bool placket) {
    Set set;
    for (int32_t i = 0; i < count; ++i) {
        const Fabric f = NthFabric(i, offset, patterns);
        ClothPaint paint;
        // Half as bright as the cloth, and used twice: for the buttons drawn in the strip and for
        // the dark region, so both match.
        const Color button = Shade(f.base, 0.5f);
        // Columns 19 and 20 straddle the middle of the 40-pixel body. In that strip rows 0 to 2 of
        // each nine are a button and the other six a slightly darker cloth, which covers the
        // fabric's pattern there.
        paint.body = [f, placket, button](int32_t x, int32_t y) {
            // A shirt's button strip down the middle of the front.
            if (placket && x >= 19 && x <= 20) return y % 9 < 3 ? button : Shade(f.base, 0.9f);
            return FabricAt(f, x, y);
        };
        paint.sleeve = Plain(f);
        paint.leg = Plain(f);
        // Even entries get the base blended almost halfway to white, odd ones the fabric's second
        // colour.
        paint.accent = i % 2 == 0 ? Mix(f.base, Color{1, 1, 1}, 0.45f) : f.second;
        paint.dark = button;
        set.push_back(Cloth(Named(name, i), paint));
    }
    return set;
}

// Trousers and short pants: the fabric on body and legs, stitching in the accent, the belt dark.
Set LegSet(const char* name, int32_t count, const std::vector<Fabric>& fabrics) {
    Set set;
    for (int32_t i = 0; i < count; ++i) {
        // The list must not be empty, or the remainder divides by zero. A count larger than the
        // list starts again from its first fabric.
        const Fabric f = fabrics[static_cast<size_t>(i) % fabrics.size()];
        ClothPaint paint;
        paint.body = Plain(f);
        paint.sleeve = Plain(f);
        paint.leg = Plain(f);
        paint.accent = Mix(f.base, Color{1, 0.9f, 0.6f}, 0.5f);
        // Brown for even entries, near black for odd ones.
        paint.dark = i % 2 == 0 ? Color{0.35f, 0.22f, 0.14f} : Color{0.14f, 0.13f, 0.14f};
        set.push_back(Cloth(Named(name, i), paint));
    }
    return set;
}

// Shoes, glasses, chains, caps: the main colour on the body, then accent and dark.
Set TrimSet(const char* name, const std::vector<std::array<Color, 3>>& entries) {
    Set set;
    int32_t i = 0;
    for (const auto& e : entries) {
        ClothPaint paint;
        // One flat fabric fills body, sleeve and leg, so the mesh shows the main colour whichever
        // of these regions it maps to. FabricAt still adds its faint weave.
        const Fabric f{e[0], e[0], Pattern::Plain, 8};
        paint.body = Plain(f);
        paint.sleeve = Plain(f);
        paint.leg = Plain(f);
        paint.accent = e[1];
        paint.dark = e[2];
        set.push_back(Cloth(Named(name, i++), paint));
    }
    return set;
}

// Shorthand for a fabric. A second colour passed with Plain is dropped and the base stored twice;
// with the other patterns the caller has to name one for the pattern to come out as intended.
Fabric Fab(Color base, Pattern pattern = Pattern::Plain, Color second = {}, int32_t period = 8) {
    return {base, pattern == Pattern::Plain ? base : second, pattern, period};
}

// ---- Suits. The body region is the torso from the front: x 0 to 39 across (20 the middle),
// y 0 (the hem, below the hips) to 63 (the collar).

bool InCircle(int32_t x, int32_t y, float cx, float cy, float r) {
    // Tests the pixel's centre, so a circle around a whole number is symmetric. A button of radius
    // 1.8 at (13, 12) covers columns 11 to 14 and rows 10 to 13 without the four corners.
    const float dx = static_cast<float>(x) + 0.5f - cx;
    const float dy = static_cast<float>(y) + 0.5f - cy;
    return dx * dx + dy * dy < r * r;
}
// Both corners are inclusive: x from 7 to 15 is nine columns wide.
bool InBox(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}
// Distance from the body's centre line to the pixel's centre. Columns 19 and 20 both give 0.5 and
// column 0 gives 19.5, so a test against 1.0 picks exactly the two middle columns.
float FromMiddle(int32_t x) { return std::fabs(static_cast<float>(x) + 0.5f - 20.0f); }

const Color kShirtWhite{0.97f, 0.97f, 0.95f};
const Color kBlackShoe{0.13f, 0.12f, 0.13f};
const Color kBrownShoe{0.40f, 0.25f, 0.15f};

std::shared_ptr<Texture> BankerSuit(int32_t i) {
    static const std::array<Color, 7> kSuits{{{0.20f, 0.26f, 0.45f},
                                              {0.30f, 0.31f, 0.34f},
                                              {0.13f, 0.13f, 0.15f},
                                              {0.45f, 0.31f, 0.22f},
                                              {0.55f, 0.56f, 0.60f},
                                              {0.50f, 0.16f, 0.22f},
                                              {0.20f, 0.38f, 0.28f}}};
    static const std::array<Color, 7> kTies{{{0.85f, 0.20f, 0.22f},
                                             {0.95f, 0.72f, 0.20f},
                                             {0.80f, 0.25f, 0.45f},
                                             {0.20f, 0.45f, 0.75f},
                                             {0.55f, 0.20f, 0.55f},
                                             {0.95f, 0.80f, 0.55f},
                                             {0.95f, 0.55f, 0.25f}}};
    // Not wrapped or checked: `i` must be 0 to 6. Suit and tie are paired by position, and the
    // number 4 below refers to the grey suit's place in the table, so reordering the suits means
    // changing it too.
    const Color suit = kSuits[static_cast<size_t>(i)];
    const Color tie = kTies[static_cast<size_t>(i)];
    // The grey suit is a pinstripe, so it reads apart from the charcoal one.
    const Fabric f = i == 4 ? Fab(suit, Pattern::Pinstripe, Shade(suit, 1.35f), 5) : Fab(suit);
    ClothPaint paint;
    paint.body = [f, tie](int32_t x, int32_t y) {
        const float m = FromMiddle(x);
        // The shirt opening is a V with its point at row 34, widening by 0.45 pixels to each side
        // per row. At row 44 that is 4.5, so columns 16 to 23 are inside. The tie is six columns
        // wide and fills the whole V up to row 41; white shows beside it from row 42, and alone
        // from row 60 as the collar.
        if (y > 34 && m < static_cast<float>(y - 34) * 0.45f) {
            if (m < 2.6f && y < 60) return tie;
            return kShirtWhite;
        }
        // Two jacket buttons, each two columns wide and one row high, below the point of the V.
        if (m < 1.0f && (y == 20 || y == 12)) return Shade(f.base, 0.6f);
        return FabricAt(f, x, y);
    };
    paint.sleeve = Plain(f);
    paint.leg = Plain(f);
    paint.accent = kShirtWhite;
    paint.dark = i % 2 == 0 ? kBlackShoe : kBrownShoe;
    return Cloth(Named("banker_suit", i), paint);
}

// Wraps the parts of a work suit in one recipe. The functions are taken by value and moved, so
// temporaries can be passed in without a second copy.
std::shared_ptr<Texture> SuitTexture(const char* name, BodyPaint body, BodyPaint sleeve, BodyPaint leg,
                                     Color accent, Color dark) {
    return Cloth(std::string("Actor/") + name,
                 ClothPaint{std::move(body), std::move(sleeve), std::move(leg), accent, dark});
}

std::shared_ptr<Texture> ChefSuit() {
    const Color white{0.98f, 0.97f, 0.94f};
    const Color red{0.88f, 0.22f, 0.20f};
    // A period of 4 makes the trouser checks 2 pixels square.
    const Fabric checks = Fab(Color{0.95f, 0.95f, 0.93f}, Pattern::Checks, Color{0.15f, 0.15f, 0.17f}, 4);
    return SuitTexture(
        "cock_suit",
        [=](int32_t x, int32_t y) {
            if (y > 56) return red;  // the neckerchief
            // Two columns of four buttons, seven pixels to either side of the middle. The topmost
            // sits at row 42, well under the neckerchief.
            for (const float bx : {13.0f, 27.0f}) {
                for (const float by : {12.0f, 22.0f, 32.0f, 42.0f}) {
                    if (InCircle(x, y, bx, by, 1.8f)) return Color{0.25f, 0.22f, 0.22f};
                }
            }
            return Shade(white, 0.97f + 0.04f * Noise(x, y, 11u));
        },
        Plain(Fab(white)), Plain(checks), white, kBlackShoe);
}

std::shared_ptr<Texture> FarmerSuit() {
    const Color denim{0.30f, 0.45f, 0.68f};
    const Fabric shirt = Fab(Color{0.86f, 0.22f, 0.20f}, Pattern::Gingham, Color{0.98f, 0.92f, 0.85f}, 8);
    return SuitTexture(
        "farmer_suit",
        [=](int32_t x, int32_t y) {
            // The bib reaches row 46 while the straps begin at row 41, so they overlap and no
            // shirt shows between them.
            const bool bib = InBox(x, y, 9, 0, 31, 46);
            const bool strap = y > 40 && (InBox(x, y, 8, 40, 11, 63) || InBox(x, y, 29, 40, 32, 63));
            // Tested before the denim, which would otherwise cover the buttons, as they lie on the
            // bib and straps.
            if (InCircle(x, y, 10.0f, 43.0f, 1.8f) || InCircle(x, y, 30.5f, 43.0f, 1.8f))
                return Color{0.98f, 0.82f, 0.25f};
            // Below row 22 the denim runs the full width, forming the trousers; above that,
            // whatever bib and straps leave free is shirt.
            if (bib || strap || y < 22) return FabricAt(Fab(denim), x, y);
            return FabricAt(shirt, x, y);
        },
        Plain(shirt), Plain(Fab(denim)), Color{0.94f, 0.80f, 0.45f}, kBrownShoe);
}

std::shared_ptr<Texture> FiremanSuit() {
    const Color tan{0.80f, 0.66f, 0.38f};
    const Color band{0.96f, 0.93f, 0.35f};
    // Returns a painter that repeats the reflective band once per period; the inner function
    // copies the period and colours because it outlives this one. A band is five rows: two yellow,
    // one silver, two yellow. On the body a period of 26 puts bands at rows 4 to 8, 30 to 34 and
    // 56 to 60.
    auto banded = [=](int32_t period) {
        return [=](int32_t x, int32_t y) {
            const int32_t m = y % period;
            if (m >= 4 && m <= 8) return m == 6 ? Color{0.85f, 0.87f, 0.88f} : band;
            return FabricAt(Fab(tan), x, y);
        };
    };
    return SuitTexture("fireman_suit", banded(26), banded(32), banded(32), Color{0.88f, 0.16f, 0.12f},
                       kBlackShoe);
}

std::shared_ptr<Texture> MechanicSuit() {
    const Color blue{0.28f, 0.42f, 0.60f};
    return SuitTexture(
        "mechanic_suit",
        [=](int32_t x, int32_t y) {
            // The belt covers rows 15 to 18 across the full width.
            if (InBox(x, y, 0, 15, 39, 18)) return Color{0.18f, 0.18f, 0.20f};
            if (InBox(x, y, 7, 44, 15, 50)) return kShirtWhite;  // the name patch
            if (InBox(x, y, 25, 40, 33, 50)) return Shade(blue, 0.8f);
            // The front seam is a single column that starts just above the belt and runs to the
            // collar.
            if (x == 20 && y > 18) return Shade(blue, 0.7f);
            return FabricAt(Fab(blue), x, y);
        },
        Plain(Fab(blue)), Plain(Fab(blue)), Color{0.85f, 0.22f, 0.20f}, kBlackShoe);
}

std::shared_ptr<Texture> NurseSuit() {
    const Color teal{0.47f, 0.80f, 0.78f};
    return SuitTexture(
        "nurse_suit",
        [=](int32_t x, int32_t y) {
            // The cross is two overlapping boxes, an upright 3 wide and 9 high and a bar 9 wide
            // and 3 high, both centred on pixel (28, 47). Moving it means shifting both.
            if (InBox(x, y, 27, 43, 29, 51) || InBox(x, y, 24, 46, 32, 48)) return Color{0.90f, 0.15f, 0.20f};
            const float m = FromMiddle(x);
            // The neckline is a V from row 48, opening half a pixel per side for each row.
            if (y > 48 && m < static_cast<float>(y - 48) * 0.5f) return Shade(teal, 0.8f);
            return FabricAt(Fab(teal), x, y);
        },
        Plain(Fab(teal)), Plain(Fab(teal)), kShirtWhite, Color{0.95f, 0.95f, 0.95f});
}

std::shared_ptr<Texture> PoliceSuit() {
    const Color navy{0.17f, 0.24f, 0.45f};
    return SuitTexture(
        "police_suit",
        [=](int32_t x, int32_t y) {
            if (InCircle(x, y, 29.0f, 46.0f, 3.2f)) return Color{0.98f, 0.80f, 0.25f};
            // The belt test comes first and the buckle is picked out inside it: columns 17 to 23
            // are metal, the rest black.
            if (InBox(x, y, 0, 12, 39, 16))
                return InBox(x, y, 17, 12, 23, 16) ? Color{0.8f, 0.8f, 0.82f} : kBlackShoe;
            // A tie four columns wide from row 27 to row 61, which leaves the top two rows to the
            // uniform's cloth.
            if (FromMiddle(x) < 2.0f && y > 26 && y < 62) return Color{0.10f, 0.12f, 0.22f};
            if (InBox(x, y, 7, 38, 14, 44)) return Shade(navy, 0.8f);
            return FabricAt(Fab(navy), x, y);
        },
        Plain(Fab(navy)), Plain(Fab(Shade(navy, 0.8f))), Color{0.14f, 0.19f, 0.36f}, kBlackShoe);
}

std::shared_ptr<Texture> RobberSuit() {
    // A period of 10 gives five dark rows, then five light ones. Body and sleeves share the
    // fabric, and each starts with a dark stripe at the bottom of its region.
    const Fabric stripes = Fab(Color{0.16f, 0.16f, 0.19f}, Pattern::Stripes, Color{0.96f, 0.95f, 0.92f}, 10);
    return SuitTexture("roober_suit", Plain(stripes), Plain(stripes), Plain(Fab(Color{0.18f, 0.18f, 0.21f})),
                       Color{0.16f, 0.17f, 0.22f}, Color{0.06f, 0.06f, 0.07f});
}

std::shared_ptr<Texture> SecuritySuit() {
    const Color black{0.24f, 0.24f, 0.28f};
    return SuitTexture(
        "security_guard_suit",
        [=](int32_t x, int32_t y) {
            // The band (rows 44 to 49), the badge (35 to 40) and the belt (12 to 15) do not
            // overlap, so the order of these tests is free.
            if (InBox(x, y, 0, 44, 39, 49)) return Color{0.99f, 0.84f, 0.20f};
            if (InCircle(x, y, 11.0f, 38.0f, 2.6f)) return Color{0.82f, 0.84f, 0.88f};
            if (InBox(x, y, 0, 12, 39, 15)) return Color{0.12f, 0.12f, 0.13f};
            return FabricAt(Fab(black), x, y);
        },
        Plain(Fab(black)), Plain(Fab(Shade(black, 0.8f))), Color{0.17f, 0.17f, 0.20f}, kBlackShoe);
}

std::shared_ptr<Texture> SellerSuit() {
    const Color green{0.26f, 0.63f, 0.43f};
    const Color cream{0.97f, 0.94f, 0.86f};
    return SuitTexture(
        "seller_suit",
        [=](int32_t x, int32_t y) {
            // Tested first because the tag lies partly over the apron's upper part, which would
            // hide it.
            if (InBox(x, y, 24, 42, 33, 47)) return kShirtWhite;  // the name tag
            // The apron is a wide lower part up to row 36 and a narrower one above it, up to row
            // 52.
            const bool apron = InBox(x, y, 6, 0, 34, 36) || InBox(x, y, 11, 36, 29, 52);
            // These are the two neck straps of the apron. Measuring from the middle gives both
            // sides at once: columns 10 and 11, and columns 28 and 29, from row 53 up.
            const bool tie = y > 52 && std::fabs(FromMiddle(x) - 9.0f) < 1.3f;
            if (apron || tie) return FabricAt(Fab(green), x, y);
            return FabricAt(Fab(cream, Pattern::Pinstripe, Color{0.75f, 0.82f, 0.92f}, 4), x, y);
        },
        Plain(Fab(cream, Pattern::Pinstripe, Color{0.75f, 0.82f, 0.92f}, 4)),
        Plain(Fab(Color{0.70f, 0.64f, 0.45f})), kShirtWhite, kBrownShoe);
}

std::shared_ptr<Texture> WorkerSuit() {
    const Color orange{0.99f, 0.56f, 0.16f};
    const Color silver{0.86f, 0.88f, 0.90f};
    const Color shirt{0.36f, 0.50f, 0.70f};
    return SuitTexture(
        "worker_suit",
        [=](int32_t x, int32_t y) {
            // The shirt shows at the neck, 18 columns wide above row 54. The sleeves use the same
            // shirt fabric, so the orange part reads as a sleeveless vest.
            if (y > 54 && FromMiddle(x) < 9.0f) return FabricAt(Fab(shirt), x, y);
            if (InBox(x, y, 0, 20, 39, 23) || InBox(x, y, 0, 34, 39, 37)) return silver;
            return FabricAt(Fab(orange), x, y);
        },
        Plain(Fab(shirt)), Plain(Fab(Color{0.22f, 0.30f, 0.46f})), Color{0.99f, 0.82f, 0.16f}, kBrownShoe);
}

// ---- Hair and skin.

const std::array<Color, 3> kHairColours{
    {{0.17f, 0.12f, 0.10f}, {0.50f, 0.31f, 0.16f}, {0.95f, 0.78f, 0.42f}}};

// A texture of `size` x `size` that `paint` paints when its pixels are first needed (see Cloth).
std::shared_ptr<Texture> Painted(const std::string& name, int32_t size, std::function<void(PixelPainter&)> paint) {
    // The painting function is moved into the recipe, which owns it from then on. The PixelPainter
    // exists just while the recipe runs, so an unpainted texture costs no pixel buffer here.
    auto texture = Texture::CreatePainted(name, size, size, [size, paint = std::move(paint)] {
        PixelPainter p(size, size);
        paint(p);
        return p.ToPixels();
    });
    texture->filterMode(Platform::FilterMode::Bilinear);
    texture->wrapMode(Platform::TextureWrapMode::Clamp);
    return texture;
}

// Strands, shine and, for an undercut, clipped sides below the row given by kHairSides. The seed
// sets the strand layout: the colours of one set share a seed, so they differ in colour and not in
// strands.
std::shared_ptr<Texture> HairTexture(const std::string& name, Color hair, bool undercut, uint32_t seed) {
    return Painted(name, kCloth, [=](PixelPainter& p) {
        const auto sides = static_cast<int32_t>(ActorTextures::kHairSides * static_cast<float>(kCloth));
        p.Paint(0, 0, kCloth, kCloth, [&](int32_t x, int32_t y) {
            if (undercut && y < sides) {
                // Clipped short: the scalp shows through, so the sides are lighter and flecked.
                const Color shaved = Mix(hair, Color{0.82f, 0.70f, 0.60f}, 0.5f);
                // The top two rows of the sides are a darker line that marks the edge between the
                // clipped part and the long hair above it.
                return y >= sides - 2 ? Shade(hair, 0.8f) : Shade(shaved, 0.9f + 0.2f * Noise(x, y, seed));
            }
            // Strands: each pair of columns a little darker or lighter, with a shine band near the top.
            const float strand = 0.82f + 0.22f * Noise(x / 2, 0, seed);
            const float shine = (y > 40 && y < 50) ? 1.18f : 1.0f;
            // The fine grain uses the next seed, so it does not follow the strand noise.
            return Shade(hair, strand * shine * (0.96f + 0.06f * Noise(x, y, seed + 1u)));
        });
    });
}

// Flecks between 0.8 and 1.1 times the hair colour. The seed is fixed, so beards of different
// colours have the same flecks.
std::shared_ptr<Texture> BeardTexture(const std::string& name, Color hair) {
    return Painted(name, kCloth, [=](PixelPainter& p) {
        p.Paint(0, 0, kCloth, kCloth,
                [&](int32_t x, int32_t y) { return Shade(hair, 0.8f + 0.3f * Noise(x, y, 17u)); });
    });
}

// `eyes` is the iris colour; brows are derived from the skin in FaceTexture.
struct SkinTone {
    Color skin;
    Color eyes;
};

// Draws the face in layers, later shapes over earlier ones, so the order of the Fill calls
// matters: iris, pupil and catch-light have to follow the dark eye shape they sit on.
std::shared_ptr<Texture> FaceTexture(const std::string& name, const SkinTone& tone) {
    return Painted(name, kFace, [=](PixelPainter& p) {
        const Color skin = tone.skin;
        p.Paint(0, 0, kFace, kFace, [&](int32_t, int32_t) { return skin; });
        // Scales the eye positions, which are fractions of the texture. The sizes and offsets
        // further down are plain pixels for a 128-pixel face, so changing kFace alone would move
        // the features without resizing them.
        const float s = static_cast<float>(kFace);
        const Vector2 eye{ActorTextures::kEyeCentre.x * s, ActorTextures::kEyeCentre.y * s};
        const float dx = ActorTextures::kEyeSpacing * s;
        const Color dark{0.13f, 0.09f, 0.10f};
        // The one translucent colour of the face, with alpha 0.35.
        const Color blush{0.98f, 0.45f, 0.50f, 0.35f};
        // Seventy percent of the way from the skin to the dark tone, so brows suit each skin. A
        // skin red of 0.56 gives 0.56 - 0.43 * 0.7, about 0.26.
        const Color brow = Shade(Mix(skin, dark, 0.7f), 1.0f);
        const Color lips{0.72f, 0.25f, 0.28f};
        // Draws one half of the face per pass. Multiplying horizontal offsets by `side` mirrors
        // them; vertical offsets stay the same.
        for (const float side : {-1.0f, 1.0f}) {
            const Vector2 c{eye.x + side * dx, eye.y};
            // Big rounded eyes: dark, a coloured iris low in them, a bright catch-light up top.
            p.Fill(PixelPainter::RoundedBox(c, {8.0f, 10.5f}, 8.0f), dark);
            p.Fill(PixelPainter::RoundedBox(c + Vector2{0, -2.5f}, {5.4f, 6.4f}, 5.4f), tone.eyes);
            p.Fill(PixelPainter::Circle(c + Vector2{0, -2.5f}, 2.6f), dark);
            // The minus sign moves the catch-light towards the middle of the face in both eyes, so
            // they mirror each other.
            p.Fill(PixelPainter::Circle(c + Vector2{-2.4f * side, 4.2f}, 2.9f), Color{1, 1, 1, 1});
            // Soft arched brows, raised a little: a friendly look.
            p.Fill(PixelPainter::Segment(c + Vector2{-7.5f * side, 16.0f}, c + Vector2{0.0f, 18.5f}, 2.2f), brow);
            p.Fill(PixelPainter::Segment(c + Vector2{0.0f, 18.5f}, c + Vector2{7.5f * side, 17.0f}, 2.2f), brow);
            // Cheeks, 10 pixels further out than the eye and 14 below it.
            p.Fill(PixelPainter::Circle({eye.x + side * (dx + 10.0f), eye.y - 14.0f}, 8.0f), blush);
        }
        // A wide smile: an arc of short strokes under the nose.
        const Vector2 mouth{eye.x, eye.y - 18.0f};
        // Seven strokes of 20 degrees each run from 200 to 340 degrees on a circle of radius 12.
        // With y pointing up, 270 degrees is the lowest point, so the arc's ends turn upwards into
        // a smile.
        constexpr int32_t kStrokes = 7;
        for (int32_t i = 0; i < kStrokes; ++i) {
            // The last factor converts degrees to radians. The end angle of a stroke is the start
            // angle of the next, so the strokes join without gaps.
            const float a0 = (200.0f + 140.0f * static_cast<float>(i) / kStrokes) * 0.017453292f;
            const float a1 = (200.0f + 140.0f * static_cast<float>(i + 1) / kStrokes) * 0.017453292f;
            p.Fill(PixelPainter::Segment(mouth + Vector2{std::cos(a0), std::sin(a0)} * 12.0f,
                                         mouth + Vector2{std::cos(a1), std::sin(a1)} * 12.0f, 2.2f),
                   lips);
        }
    });
}

std::shared_ptr<Texture> PropsTexture() {
    // Sixteen swatches, read four to a row starting at y = 0. A swatch's position has to match its
    // PropColour value, because PropSwatch computes the place from that number. The grey entries
    // at the end complete the grid, so the lookup below stays inside the array.
    static const std::array<Color, 16> kSwatches{{
        {0.97f, 0.96f, 0.92f},
        {1.0f, 0.50f, 0.15f},
        {0.86f, 0.16f, 0.14f},
        {0.72f, 0.75f, 0.80f},
        {0.30f, 0.31f, 0.34f},
        {0.10f, 0.10f, 0.11f},
        {0.62f, 0.42f, 0.24f},
        {0.35f, 0.75f, 0.95f},
        {0.98f, 0.80f, 0.28f},
        {0.90f, 0.62f, 0.32f},
        {0.99f, 0.86f, 0.20f},
        {0.20f, 0.20f, 0.22f},
        {0.5f, 0.5f, 0.5f},
        {0.5f, 0.5f, 0.5f},
        {0.5f, 0.5f, 0.5f},
        {0.5f, 0.5f, 0.5f},
    }};
    constexpr int32_t kSize = 32;
    PixelPainter p(kSize, kSize);
    // Each swatch is a square of 8 by 8 pixels. Pixel (17, 9) is in column 2 of row 1 and takes
    // entry 1 * 4 + 2 = 6.
    p.Paint(0, 0, kSize, kSize,
            [&](int32_t x, int32_t y) { return kSwatches[static_cast<size_t>((y / 8) * 4 + x / 8)]; });
    return p.ToTexture("Actor/props");
}

// Builds the collection in a fixed order. The position in a set is the index by which a look picks
// its texture, so inserting or reordering entries changes what existing indices show.
ActorTextures::Sets BuildSets() {
    ActorTextures::Sets s;

    static const std::array<SkinTone, 6> kTones{{
        {{0.56f, 0.37f, 0.25f}, {0.30f, 0.18f, 0.10f}},  // Brown
        {{0.82f, 0.60f, 0.43f}, {0.36f, 0.22f, 0.12f}},  // LightBrown
        {{1.00f, 0.85f, 0.75f}, {0.25f, 0.55f, 0.92f}},  // WhiteBlue
        {{0.97f, 0.80f, 0.66f}, {0.50f, 0.30f, 0.15f}},  // WhiteBrown
        {{0.99f, 0.83f, 0.71f}, {0.30f, 0.68f, 0.35f}},  // WhiteGreen
        {{0.95f, 0.83f, 0.78f}, {0.55f, 0.60f, 0.66f}},  // WhiteGray
    }};
    for (size_t i = 0; i < kTones.size(); ++i)
        s.skin.push_back(FaceTexture(Named("skin", static_cast<int32_t>(i)), kTones[i]));

    for (int32_t c = 0; c < 3; ++c) {
        const Color hair = kHairColours[static_cast<size_t>(c)];
        s.beard.push_back(BeardTexture(Named("beard", c), hair));
        // hair_a runs colour by colour, full hair then undercut.
        for (int32_t cut = 0; cut < 2; ++cut) {
            // The index is twice the colour plus the cut: brown with an undercut is 2 * 1 + 1 = 3.
            s.hair_a.push_back(HairTexture(Named("hair_a", 2 * c + cut), hair, cut == 1, 21u));
        }
        s.hair_c.push_back(HairTexture(Named("hair_c", c), hair, false, 23u));
        s.hair_d.push_back(HairTexture(Named("hair_d", c), hair, false, 29u));
        s.hair_e.push_back(HairTexture(Named("hair_e", c), Shade(hair, 0.95f), false, 31u));
    }
    // hair_b keeps its own order: full hair Dark, Brown, Blonde (0 to 2), then undercut Brown,
    // Blonde, Dark (3 to 5).
    for (const auto& [colour, cut] : std::array<std::pair<int32_t, bool>, 6>{
             {{0, false}, {1, false}, {2, false}, {1, true}, {2, true}, {0, true}}}) {
        // The size is read before the new texture is added, so the number in the name equals the
        // slot the texture gets.
        s.hair_b.push_back(HairTexture(Named("hair_b", static_cast<int32_t>(s.hair_b.size())),
                                       kHairColours[static_cast<size_t>(colour)], cut, 27u));
    }

    const std::vector<std::array<Color, 3>> caps{
        {{{0.86f, 0.22f, 0.22f}, {0.97f, 0.95f, 0.90f}, {0.2f, 0.2f, 0.22f}}},
        {{{0.22f, 0.40f, 0.70f}, {0.98f, 0.82f, 0.25f}, {0.2f, 0.2f, 0.22f}}},
        {{{0.25f, 0.60f, 0.40f}, {0.96f, 0.96f, 0.94f}, {0.2f, 0.2f, 0.22f}}}};
    s.cap = TrimSet("cap", caps);
    s.cap2 = TrimSet("cap2", {{{{0.93f, 0.55f, 0.66f}, {0.97f, 0.92f, 0.80f}, {0.3f, 0.2f, 0.2f}}},
                              {{{0.98f, 0.60f, 0.25f}, {0.30f, 0.30f, 0.34f}, {0.3f, 0.2f, 0.2f}}},
                              {{{0.66f, 0.58f, 0.86f}, {0.96f, 0.96f, 0.94f}, {0.3f, 0.2f, 0.2f}}}});
    s.cap3 = TrimSet("cap3", {{{{0.85f, 0.75f, 0.58f}, {0.50f, 0.34f, 0.24f}, {0.2f, 0.2f, 0.2f}}},
                              {{{0.20f, 0.45f, 0.30f}, {0.85f, 0.75f, 0.58f}, {0.2f, 0.2f, 0.2f}}},
                              {{{0.22f, 0.29f, 0.52f}, {0.96f, 0.96f, 0.94f}, {0.2f, 0.2f, 0.2f}}}});

    // Chains: the metal in the accent, the pendant on the body.
    const Color gold{0.98f, 0.80f, 0.30f}, silver{0.85f, 0.87f, 0.90f}, rose{0.95f, 0.66f, 0.58f},
        copper{0.80f, 0.48f, 0.26f};
    s.chain1 = TrimSet("chain1", {{{{0.90f, 0.25f, 0.35f}, gold, gold}},
                                  {{{0.35f, 0.60f, 0.95f}, silver, silver}},
                                  {{{0.98f, 0.95f, 0.90f}, rose, rose}},
                                  {{{0.30f, 0.75f, 0.50f}, copper, copper}}});
    s.chain2 = TrimSet("chain2", {{{gold, gold, Shade(gold, 0.7f)}},
                                  {{silver, silver, Shade(silver, 0.7f)}},
                                  {{{0.2f, 0.2f, 0.22f}, {0.25f, 0.25f, 0.28f}, {0.1f, 0.1f, 0.1f}}}});
    s.chain3 = TrimSet("chain3", {{{{0.98f, 0.96f, 0.92f}, {0.97f, 0.95f, 0.90f}, gold}},
                                  {{{0.25f, 0.78f, 0.78f}, {0.30f, 0.80f, 0.80f}, silver}},
                                  {{{0.90f, 0.22f, 0.25f}, {0.88f, 0.25f, 0.28f}, gold}}});

    // Must match the number of entries in BankerSuit's two tables, which are indexed without a
    // check.
    for (int32_t i = 0; i < 7; ++i) s.banker_suit.push_back(BankerSuit(i));
    s.cock_suit = ChefSuit();
    s.farmer_suit = FarmerSuit();
    s.fireman_suit = FiremanSuit();
    s.mechanic_suit = MechanicSuit();
    s.nurse_suit = NurseSuit();
    s.police_suit = PoliceSuit();
    s.roober_suit = RobberSuit();
    s.security_guard_suit = SecuritySuit();
    s.seller_suit = SellerSuit();
    s.worker_suit = WorkerSuit();

    // Glasses: the lens tint on the body, the frame in the accent.
    const Color lens{0.80f, 0.90f, 0.97f};
    s.glasses = TrimSet("glasses", {{{lens, {0.12f, 0.12f, 0.14f}, {0.12f, 0.12f, 0.14f}}},
                                    {{lens, {0.55f, 0.32f, 0.16f}, {0.40f, 0.22f, 0.10f}}},
                                    {{lens, {0.88f, 0.20f, 0.22f}, {0.70f, 0.12f, 0.14f}}},
                                    {{{0.45f, 0.45f, 0.50f}, {0.20f, 0.40f, 0.80f}, {0.15f, 0.30f, 0.60f}}},
                                    {{lens, {0.95f, 0.78f, 0.30f}, {0.80f, 0.62f, 0.20f}}},
                                    {{{0.98f, 0.80f, 0.85f}, {0.96f, 0.50f, 0.66f}, {0.80f, 0.35f, 0.50f}}}});

    // LegSet serves the jacket too, since it takes listed fabrics where UpperSet walks the
    // palette. The accent is then the cloth blended halfway to pale yellow, and the dark region
    // alternates brown and near black.
    s.jacket = LegSet(
        "jacket", 3,
        {Fab(Color{0.32f, 0.45f, 0.66f}), Fab(Color{0.45f, 0.28f, 0.18f}), Fab(Color{0.18f, 0.18f, 0.20f})});
    // The five UpperSet calls use different palette offsets (0, 3, 5, 2 and 9), so garments with
    // the same index in two of these sets have different base colours.
    s.pullover =
        UpperSet("pullover", 17, 0, {Pattern::Plain, Pattern::Stripes, Pattern::Plain, Pattern::Dots}, false);
    s.scarf = UpperSet("scarf", 11, 3, {Pattern::Stripes, Pattern::Checks, Pattern::Gingham, Pattern::Plain},
                       false);
    // The one set with a button strip.
    s.shirt = UpperSet("shirt", 14, 5,
                       {Pattern::Plain, Pattern::Gingham, Pattern::Pinstripe, Pattern::Checks}, true);
    // At 21 entries this is the longest walk through the palette; beyond 25 the base colours would
    // start to repeat.
    s.t_shirt =
        UpperSet("t_shirt", 21, 2, {Pattern::Plain, Pattern::Stripes, Pattern::Dots, Pattern::Plain}, false);
    s.tank_top =
        UpperSet("tank_top", 11, 9, {Pattern::Plain, Pattern::Stripes, Pattern::Plain, Pattern::Dots}, false);

    const Color white{0.97f, 0.96f, 0.93f};
    const Color black{0.15f, 0.15f, 0.17f};
    s.shoes1 = TrimSet("shoes1", {{{{0.88f, 0.25f, 0.25f}, white, white}},
                                  {{{0.25f, 0.42f, 0.78f}, white, white}},
                                  {{white, {0.90f, 0.30f, 0.30f}, {0.25f, 0.42f, 0.78f}}},
                                  {{black, white, white}},
                                  {{{0.30f, 0.68f, 0.45f}, white, white}},
                                  {{{0.98f, 0.82f, 0.25f}, white, black}},
                                  {{{0.96f, 0.60f, 0.72f}, white, white}},
                                  {{{0.98f, 0.58f, 0.22f}, black, white}}});
    s.shoes2 = TrimSet("shoes2", {{{{0.45f, 0.28f, 0.16f}, {0.25f, 0.16f, 0.10f}, {0.85f, 0.70f, 0.45f}}},
                                  {{{0.75f, 0.55f, 0.32f}, {0.40f, 0.26f, 0.15f}, {0.95f, 0.90f, 0.80f}}},
                                  {{black, {0.08f, 0.08f, 0.08f}, {0.6f, 0.6f, 0.62f}}},
                                  {{{0.52f, 0.16f, 0.20f}, {0.2f, 0.1f, 0.1f}, {0.85f, 0.70f, 0.45f}}},
                                  {{{0.45f, 0.50f, 0.28f}, {0.25f, 0.25f, 0.15f}, {0.9f, 0.85f, 0.7f}}},
                                  {{{0.55f, 0.56f, 0.60f}, {0.2f, 0.2f, 0.22f}, {0.9f, 0.9f, 0.9f}}},
                                  {{{0.88f, 0.68f, 0.25f}, {0.45f, 0.30f, 0.15f}, {0.3f, 0.2f, 0.1f}}}});
    s.shoes3 = TrimSet("shoes3", {{{{0.50f, 0.32f, 0.20f}, {0.30f, 0.20f, 0.12f}, {0.98f, 0.80f, 0.30f}}},
                                  {{black, {0.30f, 0.30f, 0.32f}, {0.75f, 0.75f, 0.78f}}},
                                  {{{0.22f, 0.29f, 0.52f}, white, {0.75f, 0.75f, 0.78f}}},
                                  {{white, {0.75f, 0.55f, 0.35f}, {0.50f, 0.32f, 0.20f}}},
                                  {{{0.85f, 0.22f, 0.24f}, white, {0.98f, 0.80f, 0.30f}}},
                                  {{{0.82f, 0.66f, 0.45f}, {0.45f, 0.30f, 0.18f}, {0.45f, 0.30f, 0.18f}}}});

    const Color denim{0.30f, 0.43f, 0.65f};
    // The count equals the length of the list, here and for the short pants, so no fabric comes up
    // twice. Change both together: a larger count repeats fabrics, a smaller one leaves the last
    // ones out.
    s.trousers = LegSet(
        "trousers", 15,
        {Fab(denim), Fab(Shade(denim, 0.65f)), Fab(Color{0.74f, 0.66f, 0.46f}), Fab(black),
         Fab(Color{0.58f, 0.58f, 0.62f}), Fab(Color{0.72f, 0.36f, 0.22f}), Fab(Color{0.48f, 0.32f, 0.22f}),
         Fab(Color{0.45f, 0.50f, 0.30f}), Fab(Color{0.55f, 0.68f, 0.85f}),
         Fab(Color{0.35f, 0.35f, 0.38f}, Pattern::Pinstripe, Color{0.6f, 0.6f, 0.64f}, 5),
         Fab(Color{0.55f, 0.18f, 0.22f}), Fab(Color{0.85f, 0.78f, 0.62f}),
         Fab(Color{0.55f, 0.55f, 0.58f}, Pattern::Checks, Color{0.38f, 0.38f, 0.42f}, 6),
         Fab(Color{0.85f, 0.62f, 0.25f}), Fab(Color{0.20f, 0.40f, 0.30f})});
    s.shortpants = LegSet(
        "shortpants", 11,
        {Fab(denim), Fab(Color{0.80f, 0.72f, 0.52f}), Fab(Color{0.93f, 0.45f, 0.40f}),
         Fab(Color{0.45f, 0.70f, 0.92f}), Fab(Color{0.30f, 0.55f, 0.35f}), Fab(Color{0.98f, 0.85f, 0.30f}),
         Fab(Color{0.22f, 0.29f, 0.52f}, Pattern::Stripes, white, 6), Fab(Color{0.93f, 0.55f, 0.66f}),
         Fab(black), Fab(Color{0.86f, 0.26f, 0.22f}, Pattern::Gingham, white, 8),
         Fab(Color{0.62f, 0.62f, 0.66f})});
    // Painted right here, during the first call of Shared, unlike the sets above.
    s.props = PropsTexture();
    return s;
}

}  // namespace

// Texture area of one prop colour, in the same row-by-row grid as PropsTexture. The margin of
// 0.05, or 1.6 of a swatch's 8 pixels, keeps smooth sampling from picking up the neighbouring
// colour. Value 6 gives x 0.55 to 0.70 and y 0.30 to 0.45. Values must stay within 0 to 15.
ActorTextures::Region ActorTextures::PropSwatch(PropColour colour) {
    const auto i = static_cast<int32_t>(colour);
    const float x = static_cast<float>(i % 4) * 0.25f;
    const float y = static_cast<float>(i / 4) * 0.25f;
    return {{x + 0.05f, y + 0.05f}, {x + 0.2f, y + 0.2f}};
}

// The set is built by the first caller; the language guarantees a single initialisation even if
// several threads arrive together. The returned reference stays valid until the process shuts
// down.
const ActorTextures::Sets& ActorTextures::Shared() {
    // Generated once per process: the pixels never change, and every roster and actor shares them.
    static const Sets sets = BuildSets();
    return sets;
}

namespace {

// A shared texture for a roster: painted now unless it may wait until it is worn.
const std::shared_ptr<Texture>& Taken(const std::shared_ptr<Texture>& texture, ActorTextures::Painting painting) {
    // Empty pointers are passed through untouched. The function returns the reference it was
    // given, so the painting is a side effect on the shared texture and benefits whoever else uses
    // it.
    if (painting == ActorTextures::Painting::Now && texture != nullptr) texture->Paint();
    return texture;
}

// Paints a whole set by the single-texture version above and returns the same set, so a call can
// stand directly in an assignment.
const ActorTextures::TextureSet& Taken(const ActorTextures::TextureSet& set, ActorTextures::Painting painting) {
    for (const std::shared_ptr<Texture>& texture : set) Taken(texture, painting);
    return set;
}

}  // namespace

// Replaces the roster's texture sets with the shared ones. Painting::Now moves the cost of
// painting to this call instead of the first use. The props are not part of a roster and are
// reached through Shared. A new set needs its line here as well as in BuildSets, or the roster's
// member keeps its previous content.
void ActorTextures::FillTextureSets(CharacterTextures& roster, Painting painting) {
    const Sets& s = Shared();
    roster.m_skin_textures = Taken(s.skin, painting);
    roster.m_beard_textures = Taken(s.beard, painting);
    roster.m_hair_a_textures = Taken(s.hair_a, painting);
    roster.m_hair_b_textures = Taken(s.hair_b, painting);
    roster.m_hair_c_textures = Taken(s.hair_c, painting);
    roster.m_hair_d_textures = Taken(s.hair_d, painting);
    roster.m_hair_e_textures = Taken(s.hair_e, painting);
    roster.m_cap_textures = Taken(s.cap, painting);
    roster.m_cap2_textures = Taken(s.cap2, painting);
    roster.m_cap3_textures = Taken(s.cap3, painting);
    roster.m_chain1_textures = Taken(s.chain1, painting);
    roster.m_chain2_textures = Taken(s.chain2, painting);
    roster.m_chain3_textures = Taken(s.chain3, painting);
    // The banker suit is a set with several colours, while the work suits that follow are single
    // textures; the matching overload of Taken is chosen by type.
    roster.m_banker_suit_texture = Taken(s.banker_suit, painting);
    roster.m_cock_suit_texture = Taken(s.cock_suit, painting);
    roster.m_farmer_suit_texture = Taken(s.farmer_suit, painting);
    roster.m_fireman_suit_texture = Taken(s.fireman_suit, painting);
    roster.m_mechanic_suit_texture = Taken(s.mechanic_suit, painting);
    roster.m_nurse_suit_texture = Taken(s.nurse_suit, painting);
    roster.m_police_suit_texture = Taken(s.police_suit, painting);
    roster.m_roober_suit_texture = Taken(s.roober_suit, painting);
    roster.m_security_guard_suit_texture = Taken(s.security_guard_suit, painting);
    roster.m_seller_suit_texture = Taken(s.seller_suit, painting);
    roster.m_worker_suit_texture = Taken(s.worker_suit, painting);
    roster.m_glasses_texture = Taken(s.glasses, painting);
    roster.m_jacket_textures = Taken(s.jacket, painting);
    roster.m_pullover_textures = Taken(s.pullover, painting);
    roster.m_scarf_textures = Taken(s.scarf, painting);
    roster.m_shirt_textures = Taken(s.shirt, painting);
    roster.m_shoes1_textures = Taken(s.shoes1, painting);
    roster.m_shoes2_textures = Taken(s.shoes2, painting);
    roster.m_shoes3_textures = Taken(s.shoes3, painting);
    roster.m_shortpants_textures = Taken(s.shortpants, painting);
    roster.m_t_shirt_textures = Taken(s.t_shirt, painting);
    roster.m_tank_top_textures = Taken(s.tank_top, painting);
    roster.m_trousers_textures = Taken(s.trousers, painting);
}

}  // namespace Cupidora::Content
