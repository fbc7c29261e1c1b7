#include "platform/sdl/AtlasPacker.h"

namespace Platform {

std::optional<AtlasPacker::Cell> AtlasPacker::Allocate(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > m_size || height > m_size) return std::nullopt;
    // The lowest shelf that fits, so a small rectangle does not take a tall shelf's room when a
    // shelf of its own height has some.
    Shelf* best = nullptr;
    for (Shelf& shelf : m_shelves) {
        if (shelf.height < height || (best != nullptr && shelf.height >= best->height)) continue;
        bool room = m_size - shelf.end() >= width;
        for (const Span& span : shelf.spans) room = room || (span.free && span.width >= width);
        if (room) best = &shelf;
    }
    if (best != nullptr) return PlaceOn(*best, width);
    const int32_t top = m_shelves.empty() ? 0 : m_shelves.back().y + m_shelves.back().height;
    if (m_size - top < height) return std::nullopt;
    m_shelves.push_back({top, height, {}});
    return PlaceOn(m_shelves.back(), width);
}

std::optional<AtlasPacker::Cell> AtlasPacker::PlaceOn(Shelf& shelf, int32_t width) {
    // The narrowest gap that fits, else the shelf's free end.
    size_t chosen = shelf.spans.size();
    for (size_t i = 0; i < shelf.spans.size(); ++i) {
        const Span& span = shelf.spans[i];
        if (span.free && span.width >= width &&
            (chosen == shelf.spans.size() || span.width < shelf.spans[chosen].width))
            chosen = i;
    }
    int32_t x = 0;
    if (chosen < shelf.spans.size()) {
        Span& span = shelf.spans[chosen];
        x = span.x;
        if (span.width > width) {
            const Span rest{span.x + width, span.width - width, true};
            span.width = width;
            shelf.spans.insert(shelf.spans.begin() + static_cast<std::ptrdiff_t>(chosen) + 1, rest);
        }
        shelf.spans[chosen].free = false;
    } else {
        x = shelf.end();
        shelf.spans.push_back({x, width, false});
    }
    m_usedArea += static_cast<int64_t>(width) * shelf.height;
    return Cell{x, shelf.y, width, shelf.height};
}

void AtlasPacker::Free(const Cell& cell) {
    for (size_t s = 0; s < m_shelves.size(); ++s) {
        Shelf& shelf = m_shelves[s];
        if (shelf.y != cell.y || shelf.height != cell.height) continue;
        for (size_t i = 0; i < shelf.spans.size(); ++i) {
            if (shelf.spans[i].x != cell.x || shelf.spans[i].width != cell.width || shelf.spans[i].free)
                continue;
            m_usedArea -= static_cast<int64_t>(cell.width) * shelf.height;
            shelf.spans[i].free = true;
            // Merged with a free right neighbour, then into a free left one.
            if (i + 1 < shelf.spans.size() && shelf.spans[i + 1].free) {
                shelf.spans[i].width += shelf.spans[i + 1].width;
                shelf.spans.erase(shelf.spans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            }
            if (i > 0 && shelf.spans[i - 1].free) {
                shelf.spans[i - 1].width += shelf.spans[i].width;
                shelf.spans.erase(shelf.spans.begin() + static_cast<std::ptrdiff_t>(i));
            }
            // A free end is the shelf's open room again.
            if (!shelf.spans.empty() && shelf.spans.back().free) shelf.spans.pop_back();
            // Empty shelves at the top of the stack give their height back.
            while (!m_shelves.empty() && m_shelves.back().spans.empty()) m_shelves.pop_back();
            return;
        }
    }
}

}  // namespace Platform
