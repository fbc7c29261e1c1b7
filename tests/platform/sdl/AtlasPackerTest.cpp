/*
 * Checks the packer that hands out rectangles of a square page: cells are at least as large as
 * asked, stay on the page and do not overlap, and freed room is given out again. The caller
 * returns a cell by passing it back to Free, and usedArea follows the live cells. A request that
 * does not fit gives an empty result.
 */
#include "platform/sdl/AtlasPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform {
namespace {

// Edges are half open, so neighbours that merely touch, such as x 0 to 64 and 64 to 128, do not
// overlap.
bool Overlap(const AtlasPacker::Cell& a, const AtlasPacker::Cell& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(AtlasPacker, CellsStayOnThePageApartFromEachOtherUntilItIsFull) {
    AtlasPacker packer(256);
    const struct {
        int32_t width, height;
    } sizes[] = {{64, 64}, {48, 32}, {128, 64}, {16, 16}, {80, 96}, {64, 64}, {32, 128}, {96, 16}};
    std::vector<AtlasPacker::Cell> cells;
    // One round asks for 31488 of the page's 65536 texels, so refusals begin within a few rounds
    // and are skipped; the cells granted still have to fit together.
    for (int round = 0; round < 20; ++round) {
        for (const auto& s : sizes) {
            const auto cell = packer.Allocate(s.width, s.height);
            if (!cell) continue;
            EXPECT_GE(cell->width, s.width);
            EXPECT_GE(cell->height, s.height);
            EXPECT_GE(cell->x, 0);
            EXPECT_GE(cell->y, 0);
            EXPECT_LE(cell->x + cell->width, 256);
            EXPECT_LE(cell->y + cell->height, 256);
            for (const auto& other : cells) EXPECT_FALSE(Overlap(*cell, other)) << "round " << round;
            cells.push_back(*cell);
        }
    }
    EXPECT_FALSE(packer.Allocate(64, 64)) << "full";
    EXPECT_FALSE(packer.Allocate(257, 1)) << "wider than the page";
    EXPECT_FALSE(packer.Allocate(0, 8));
}

TEST(AtlasPacker, AFreedCellIsTakenAgainAndAnEmptiedPageTakesAWholePageCell) {
    AtlasPacker packer(128);
    const auto a = packer.Allocate(64, 64);
    const auto b = packer.Allocate(64, 64);
    const auto c = packer.Allocate(64, 64);
    const auto d = packer.Allocate(64, 64);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_FALSE(packer.Allocate(32, 32)) << "four quarters fill it";
    packer.Free(*b);
    EXPECT_EQ(packer.usedArea(), 3 * 64 * 64);
    const auto small = packer.Allocate(32, 32);
    ASSERT_TRUE(small) << "the freed quarter's room";
    EXPECT_TRUE(Overlap(*small, *b));
    // The 32 x 32 cell took half of the quarter's width, leaving a strip 32 wide and 64 high.
    const auto rest = packer.Allocate(32, 64);
    ASSERT_TRUE(rest) << "what the small one left of the quarter";
    EXPECT_TRUE(Overlap(*rest, *b));
    packer.Free(*small);
    packer.Free(*rest);
    // Counting this cell a second time would leave the used area at -4096 instead of 0 once the
    // other three are freed.
    packer.Free(*b);  // freed already: ignored
    for (const auto& cell : {*a, *c, *d}) packer.Free(cell);
    EXPECT_EQ(packer.usedArea(), 0);
    // Shelves of 64 would leave no row of 128; emptied, they give their height back.
    const auto whole = packer.Allocate(128, 128);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, (AtlasPacker::Cell{0, 0, 128, 128}));
}

}  // namespace
}  // namespace Platform
