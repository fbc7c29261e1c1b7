#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Platform {

// Keeps what a software rasterizer holds for triangles it has not drawn yet within a fixed bound.
//
// Mesa's llvmpipe bins every triangle handed to it into a store of up to 36 MB, rasterizes a full
// store on its worker threads, and opens another store when all of its earlier ones are still
// busy. Each store keeps its memory once it has it, and up to 64 may be made, so a heavy frame
// (the catalogue bins about 180 MB of triangles a frame) leaves memory that climbs in 36 MB steps
// whenever the workers happen to fall behind, for the life of the run. The pacer hands such a
// driver the frame in small pieces and lets only a few of them be in flight: before it sends more,
// it waits until the oldest has been drawn. What the driver holds then stays under one store's
// worth however heavy the frame, while the main thread still bins the next piece as the workers
// draw those before it. (These sizes cost the catalogue, the heaviest scene, about a fifth of its off-screen
// frame rate, and keep the play's off-screen memory some 35 MB lower than whole frames did.)
//
// A GPU keeps its own queue and gains nothing from waits in the middle of a frame (a tiling GPU
// loses a great deal), so the pacer stays off unless the GL is a software rasterizer. Needs the
// GL context that made its fences for its whole life.
class GlWorkPacer {
public:
    // Triangles a piece may hold: about 2 MB of llvmpipe's binned data.
    static constexpr uint64_t kTrianglesPerPiece = 5'000;
    // Pieces handed over and not yet known to be drawn, at most.
    static constexpr size_t kPiecesInFlight = 2;
    // Triangles one draw may hold: well under one of llvmpipe's 36 MB stores (about 90,000). Only
    // instanced runs larger than this are split, so instancing keeps its few draw calls.
    static constexpr uint64_t kTrianglesPerDraw = 50'000;
    // Triangles one draw of many different meshes (a batch) may hold: a software GL keeps the
    // processed vertices of a whole draw until it is binned, about 10 MB for the play's 17,000
    // triangles of one texture kind, so its batches go in parts this large (a random play's
    // memory is about 8 MiB lower with parts of 4,000 than of 8,000).
    static constexpr uint64_t kTrianglesPerBatchDraw = 4'000;

    GlWorkPacer() = default;
    GlWorkPacer(const GlWorkPacer&) = delete;
    GlWorkPacer& operator=(const GlWorkPacer&) = delete;
    ~GlWorkPacer();

    // Whether GL_RENDERER names a software rasterizer that bins on its own threads.
    [[nodiscard]] static bool IsSoftwareRasterizer(std::string_view renderer);
    // Waits (two seconds at most) until the GLsync `fence` is signalled, then deletes it; false when
    // the driver could not wait. With `flush`, commands still held are sent first. The frame
    // throttle waits the same way.
    [[nodiscard]] static bool AwaitAndDelete(void* fence, bool flush);

    void enabled(bool on) { m_enabled = on; }

    // At the start of a frame: what the frame before sent since its last piece was handed over by
    // its swap, and counts as one piece.
    void BeginFrame();
    // Before a draw of `triangles`: when they would overflow the piece that has begun, that piece
    // ends first (and the oldest in flight is waited for when there are too many), so a piece only
    // grows past its size by a single draw, which then is a piece of its own.
    void Adding(uint64_t triangles);
    // How many instances of a mesh of `trianglesPerInstance` one draw may take so that it stays
    // within kTrianglesPerDraw; at least one, and no limit while the pacer is off.
    [[nodiscard]] size_t InstancesPerDraw(uint64_t trianglesPerInstance) const;
    // Triangles one draw of a batch may take: kTrianglesPerBatchDraw, no limit while the pacer is off.
    [[nodiscard]] uint64_t TrianglesPerBatchDraw() const {
        return m_enabled ? kTrianglesPerBatchDraw : std::numeric_limits<uint64_t>::max();
    }
    // Pieces ended so far, frame starts included.
    [[nodiscard]] uint64_t pieces() const { return m_pieces; }

private:
    void EndPiece();

    bool m_enabled = false;
    uint64_t m_pending = 0;
    uint64_t m_pieces = 0;
    // GLsyncs of the pieces in flight, oldest at m_oldest, with room for the one just ended; a
    // fixed ring, so a frame allocates nothing.
    std::array<void*, kPiecesInFlight + 1> m_inFlight{};
    size_t m_oldest = 0;
    size_t m_count = 0;
    bool m_reportedFailure = false;
};

}  // namespace Platform
