// The texture arrays the mesh shader samples: which textures share an array, where their layers
// go, and that each layer holds its texture's pixels (read back from the GL) through growth,
// re-painting and freeing.
#include "platform/sdl/GlTextureArrays.h"

#include "platform/render/Texture.h"
#include "support/GlCallCounter.h"
#include "support/OffscreenApp.h"

#include "platform/sdl/GlApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

// A texture whose every pixel tells it apart: its number in red, the pixel's place in green and blue.
std::shared_ptr<Texture> Numbered(int32_t number, int32_t size = 4) {
    auto texture = Texture::Create("t" + std::to_string(number), size, size);
    std::vector<Color32> pixels;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            pixels.push_back(
                {static_cast<uint8_t>(number), static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255});
        }
    }
    texture->SetPixels(pixels);
    return texture;
}

struct OffscreenTextureArrays : ::testing::Test {
    OffscreenApp app{{"--screen", "16x16"}};
    std::unique_ptr<GlTextureArrays> arrays;

    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        arrays = std::make_unique<GlTextureArrays>();
        arrays->Initialize();
    }
    void TearDown() override { arrays.reset(); }

    // Level 0 of one layer as the GL holds it (desktop GL reads a whole array back).
    std::vector<Color32> Layer(GlTextureArrays::Slot slot, int32_t size) const {
        const int32_t layers = arrays->capacity(slot.array);
        std::vector<Color32> all(static_cast<size_t>(size * size * layers));
        glBindTexture(GL_TEXTURE_2D_ARRAY, arrays->name(slot.array));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        const auto first = all.begin() + static_cast<ptrdiff_t>(slot.layer) * size * size;
        return {first, first + size * size};
    }

    ::testing::AssertionResult Holds(GlTextureArrays::Slot slot, const Texture& texture) const {
        const std::vector<Color32> layer = Layer(slot, texture.width());
        for (size_t i = 0; i < layer.size(); ++i) {
            const Color32 a = layer[i];
            const Color32 e = texture.pixels()[i];
            if (a.r != e.r || a.g != e.g || a.b != e.b || a.a != e.a) {
                return ::testing::AssertionFailure()
                       << "layer " << slot.layer << " of array " << slot.array << " differs from "
                       << texture.name() << " at texel " << i;
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(OffscreenTextureArrays, TexturesOfOneKindShareAnArrayAndEveryOtherKindGetsItsOwn) {
    auto a = Numbered(1);
    auto b = Numbered(2);
    auto larger = Numbered(3, 8);
    auto point = Numbered(4);
    point->filterMode(FilterMode::Point);
    auto clamped = Numbered(5);
    clamped->wrapMode(TextureWrapMode::Clamp);
    const GlTextureArrays::Slot sa = arrays->Get(a);
    const GlTextureArrays::Slot sb = arrays->Get(b);
    EXPECT_EQ(sa.array, sb.array);
    EXPECT_NE(sa.layer, sb.layer);
    std::vector<int32_t> seen{sa.array};
    for (const auto& other : {larger, point, clamped}) {
        const GlTextureArrays::Slot s = arrays->Get(other);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), s.array), 0) << other->name() << " shares an array";
        seen.push_back(s.array);
        EXPECT_TRUE(Holds(s, *other));
    }
    EXPECT_TRUE(Holds(sa, *a));
    EXPECT_TRUE(Holds(sb, *b));
    EXPECT_EQ(arrays->Get(a).layer, sa.layer) << "asked again, the same layer";
    // No texture, or one without pixels: white, from the one-layer white array.
    for (const auto& none : {std::shared_ptr<Texture>(), Texture::CreateWithoutPixels("bare", 4, 4)}) {
        const GlTextureArrays::Slot s = arrays->Get(none);
        EXPECT_EQ(s.layer, -1);
        EXPECT_NE(arrays->name(s.array), 0u);
    }
}

TEST_F(OffscreenTextureArrays, GrowingAnArrayKeepsEveryLayersPixels) {
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<GlTextureArrays::Slot> slots;
    for (int32_t i = 0; i < 40; ++i) {
        textures.push_back(Numbered(i + 1));
        slots.push_back(arrays->Get(textures.back()));
    }
    EXPECT_EQ(arrays->arrays(), 1u);
    EXPECT_GE(arrays->capacity(slots[0].array), 40);
    for (size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(slots[i].array, slots[0].array);
        EXPECT_TRUE(Holds(slots[i], *textures[i]));
    }
}

TEST_F(OffscreenTextureArrays, ARepaintedTextureShowsItsNewPixelsAndOnlyChangedRowsAreSent) {
    auto a = Numbered(1);
    auto b = Numbered(2);
    const GlTextureArrays::Slot sa = arrays->Get(a);
    const GlTextureArrays::Slot sb = arrays->Get(b);
    TestSupport::GlCallCounter counter;
    EXPECT_EQ(arrays->Get(a).layer, sa.layer);
    EXPECT_EQ(counter.calls("glTexSubImage3D"), 0) << "unchanged: nothing is sent";

    a->SetPixel(1, 2, Color32{200, 100, 50, 255});
    a->Apply(2, 3);
    counter.Reset();
    EXPECT_EQ(arrays->Get(a).layer, sa.layer);
    // The changed rows of the full-size level, then this layer's own two smaller levels (2 x 2 and
    // 1 x 1): no other layer is touched and nothing regenerates the whole array's.
    EXPECT_EQ(counter.calls("glTexSubImage3D"), 3) << counter.Summary();
    EXPECT_EQ(counter.calls("glGenerateMipmap"), 0) << counter.Summary();
    EXPECT_TRUE(Holds(sa, *a));
    EXPECT_TRUE(Holds(sb, *b)) << "its neighbour keeps its own pixels";

    a->SetPixels(std::vector<Color32>(16, Color32{9, 8, 7, 255}));
    static_cast<void>(arrays->Get(a));
    EXPECT_TRUE(Holds(sa, *a));
    // Another filter makes it a texture of another kind, which lives in another array.
    a->filterMode(FilterMode::Point);
    const GlTextureArrays::Slot moved = arrays->Get(a);
    EXPECT_NE(moved.array, sa.array);
    EXPECT_TRUE(Holds(moved, *a));
}

TEST_F(OffscreenTextureArrays, AFreedTexturesLayerIsTakenByTheNextTextureAfterPurge) {
    auto a = Numbered(1);
    auto b = Numbered(2);
    const GlTextureArrays::Slot sa = arrays->Get(a);
    static_cast<void>(arrays->Get(b));
    a.reset();
    EXPECT_EQ(arrays->size(), 2u) << "held until the sweep";
    arrays->Purge();
    EXPECT_EQ(arrays->size(), 1u);
    auto c = Numbered(3);
    const GlTextureArrays::Slot sc = arrays->Get(c);
    EXPECT_EQ(sc.array, sa.array);
    EXPECT_EQ(sc.layer, sa.layer) << "the freed layer is reused";
    EXPECT_TRUE(Holds(sc, *c));
    // An array none of whose textures is left gives its store back and is made again when needed.
    b.reset();
    c.reset();
    arrays->Purge();
    EXPECT_EQ(arrays->name(sa.array), 0u);
    auto d = Numbered(4);
    const GlTextureArrays::Slot sd = arrays->Get(d);
    EXPECT_NE(arrays->name(sd.array), 0u);
    EXPECT_TRUE(Holds(sd, *d));
}

}  // namespace
}  // namespace Platform
