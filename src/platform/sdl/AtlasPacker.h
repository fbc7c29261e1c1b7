#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Platform {

// Where rectangles go on a square page: shelves stacked from the bottom, each as tall as the first
// rectangle that opened it, filled from the left. A freed rectangle leaves a gap that a later one of
// no greater size takes (merged with free neighbours on its shelf), and a shelf left empty at the
// top of the stack gives its height back. CPU only.
class AtlasPacker {
public:
    struct Cell {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const Cell&) const = default;
    };

    explicit AtlasPacker(int32_t size) : m_size(size) {}

    // A place for a `width` x `height` rectangle, or nothing when the page has no room for it.
    [[nodiscard]] std::optional<Cell> Allocate(int32_t width, int32_t height);
    // Gives back a cell Allocate returned; anything else is ignored.
    void Free(const Cell& cell);
    // Texels of the page the live cells take.
    [[nodiscard]] int64_t usedArea() const { return m_usedArea; }
    [[nodiscard]] int32_t size() const { return m_size; }

private:
    struct Span {
        int32_t x = 0;
        int32_t width = 0;
        bool free = false;
    };
    struct Shelf {
        int32_t y = 0;
        int32_t height = 0;
        std::vector<Span> spans;  // by x, with no gap between neighbours
        [[nodiscard]] int32_t end() const { return spans.empty() ? 0 : spans.back().x + spans.back().width; }
    };

    [[nodiscard]] std::optional<Cell> PlaceOn(Shelf& shelf, int32_t width);

    int32_t m_size;
    std::vector<Shelf> m_shelves;  // by y
    int64_t m_usedArea = 0;
};

}  // namespace Platform
