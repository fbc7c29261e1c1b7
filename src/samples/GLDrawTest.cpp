/*
 * Keeps line segments in pixels and draws them all as one batch of white quads. OnPostRender
 * scales each segment by the screen size to the 0 to 1 range and DrawLine adds its four corners,
 * which is only valid between Begin and End. The matrix pushed at the start is restored at the
 * end, whether or not there were lines.
 */
#include "samples/GLDrawTest.h"

#include "platform/core/Screen.h"
#include "platform/render/GL.h"

namespace BaseSample {

using Platform::GL;
using Platform::Vector2;

void GLDrawTest::SetDrawLine(int32_t no, Vector2 start, Vector2 end) {
    if (no < 0 || static_cast<size_t>(no) >= m_drawLineData.size()) {
        m_drawLineData.emplace_back(start, end);
        return;
    }
    m_drawLineData[static_cast<size_t>(no)].start = start;
    m_drawLineData[static_cast<size_t>(no)].end = end;
}

void GLDrawTest::DrawLine(Vector2 p, Vector2 q) {
    const float width = static_cast<float>(Platform::Screen::width());
    // 3 pixels measured along the screen's width; the same offset on y makes horizontal lines
    // 3 x height / width pixels thick.
    const Vector2 n = Vector2{q.y - p.y, p.x - q.x}.normalized() * ((1.0f / width) * 3.0f * 0.5f);
    // The corners go round the outline, p's two sides and then q's in the opposite order; with q's
    // pair swapped the quad would cross itself.
    GL::Vertex3(p.x - n.x, p.y - n.y, 0.0f);
    GL::Vertex3(p.x + n.x, p.y + n.y, 0.0f);
    GL::Vertex3(q.x + n.x, q.y + n.y, 0.0f);
    GL::Vertex3(q.x - n.x, q.y - n.y, 0.0f);
}

void GLDrawTest::OnPostRender() {
    GL::PushMatrix();
    if (m_mat) m_mat->SetPass(0);
    GL::LoadOrtho();
    if (!m_drawLineData.empty()) {
        const Vector2 screen{static_cast<float>(Platform::Screen::width()),
                             static_cast<float>(Platform::Screen::height())};
        GL::Begin(GL::QUADS);
        GL::Color(Platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
        for (const DrawLineData& line : m_drawLineData) {
            DrawLine({line.start.x / screen.x, line.start.y / screen.y},
                     {line.end.x / screen.x, line.end.y / screen.y});
        }
        GL::End();
    }
    GL::PopMatrix();
}

}  // namespace BaseSample
