/*
 * Cuts the GL command stream into pieces, each ended by a fence and a flush, and blocks once more
 * than kPiecesInFlight fences are outstanding. Adding counts triangles ahead of a draw and, like
 * BeginFrame, ends a piece through EndPiece, which fills and drains the fence ring. While the
 * pacer is disabled, both return at once and make no fence.
 */
#include "platform/sdl/GlWorkPacer.h"

#include "platform/core/Log.h"

#include "platform/sdl/GlApi.h"

#include <limits>

namespace Platform {

GlWorkPacer::~GlWorkPacer() {
    for (size_t i = 0; i < m_count; ++i) {
        glDeleteSync(static_cast<GLsync>(m_inFlight[(m_oldest + i) % m_inFlight.size()]));
    }
}

bool GlWorkPacer::IsSoftwareRasterizer(std::string_view renderer) {
    return renderer.find("llvmpipe") != std::string_view::npos ||
           renderer.find("softpipe") != std::string_view::npos;
}

bool GlWorkPacer::AwaitAndDelete(void* fence, bool flush) {
    constexpr GLuint64 kWaitNanoseconds = 2'000'000'000;
    auto sync = static_cast<GLsync>(fence);
    // A timeout still counts as waited; only GL_WAIT_FAILED gives false.
    const bool waited =
        glClientWaitSync(sync, flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, kWaitNanoseconds) != GL_WAIT_FAILED;
    glDeleteSync(sync);
    return waited;
}

void GlWorkPacer::BeginFrame() {
    if (!m_enabled) return;
    EndPiece();
}

void GlWorkPacer::Adding(uint64_t triangles) {
    if (!m_enabled) return;
    // With 4,000 pending, a draw of 2,000 ends the piece and starts the next at 2,000.
    if (m_pending > 0 && m_pending + triangles > kTrianglesPerPiece) EndPiece();
    m_pending += triangles;
}

size_t GlWorkPacer::InstancesPerDraw(uint64_t trianglesPerInstance) const {
    if (!m_enabled || trianglesPerInstance == 0) return std::numeric_limits<size_t>::max();
    const uint64_t fit = kTrianglesPerDraw / trianglesPerInstance;
    // A mesh of 60,000 triangles gives 50,000 / 60,000 = 0, raised to 1 so that a split run still
    // advances.
    return fit > 0 ? static_cast<size_t>(fit) : 1;
}

void GlWorkPacer::EndPiece() {
    // The fence ends the piece in the driver, and the flush sends it to the rasterizer.
    m_inFlight[(m_oldest + m_count) % m_inFlight.size()] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++m_count;
    glFlush();
    m_pending = 0;
    ++m_pieces;
    // With a limit of 2 the ring has 3 slots, so the third fence is stored before the oldest is
    // awaited.
    if (m_count <= kPiecesInFlight) return;
    // One too many: the oldest must be drawn before anything more is binned.
    if (!AwaitAndDelete(m_inFlight[m_oldest], false) && !m_reportedFailure) {
        Log::Warning("The GL driver could not wait for a piece of a frame; its memory is not bounded");
        m_reportedFailure = true;
    }
    m_oldest = (m_oldest + 1) % m_inFlight.size();
    --m_count;
}

}  // namespace Platform
