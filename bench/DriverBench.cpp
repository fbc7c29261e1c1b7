// The floor for what a drawn frame asks of the process's allocator: the bare SDL2 + OpenGL frame
// (clear, swap, flush) in the same off-screen context as the game's window backend. The game's
// frames report the same counter (mallocs_per_frame) in GameBench and CatalogueBench.
#include "ProcessMallocs.h"
#include "bare/BareContext.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Ten frames to settle, then the timed ones, with the process's allocations a frame as a counter.
void TimeFrames(benchmark::State& state, const std::function<void()>& frame) {
    for (int i = 0; i < 10; ++i) frame();
    int64_t frames = 0;
    const int64_t before = BenchSupport::ProcessMallocCount();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["mallocs_per_frame"] =
        frames > 0 ? static_cast<double>(BenchSupport::ProcessMallocCount() - before) / static_cast<double>(frames)
                   : 0.0;
}

// The bare program's off-screen context with no swap interval, as the game's off-screen runs
// have it; nullptr (the bench skipped) when it does not open.
SDL_Window* OpenOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_Window* window = OpenBareContext(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    if (window == nullptr) {
        state.SkipWithError("the bare off-screen context did not open");
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);
    return window;
}

void CloseOffscreen(SDL_Window* window) {
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// A frame's start: the game's screen size, cleared.
void Clear() {
    glViewport(0, 0, 720, 1280);
    glClearColor(1.0f, 0.95f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BM_BareFrameOffscreen(benchmark::State& state) {
    SDL_Window* window = OpenOffscreen(state);
    if (window == nullptr) return;
    const auto frame = [&] {
        Clear();
        SDL_GL_SwapWindow(window);
        glFlush();
    };
    TimeFrames(state, frame);
    CloseOffscreen(window);
}
BENCHMARK(BM_BareFrameOffscreen)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

GLuint CompileStage(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same floor with geometry: one draw of `triangles` small triangles (a grid over the screen,
// 16-bit indices, a position and a colour a vertex) through a minimal program, each frame. What a
// software GL allocates for the vertices it processes shows here, with no engine around it.
void BM_BareTrianglesOffscreen(benchmark::State& state) {
    SDL_Window* window = OpenOffscreen(state);
    if (window == nullptr) return;
    const GLuint program = glCreateProgram();
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, "#version 330 core\n"
                                                     "layout(location = 0) in vec3 aPosition;\n"
                                                     "layout(location = 1) in vec4 aColor;\n"
                                                     "out vec4 vColor;\n"
                                                     "void main() { vColor = aColor; gl_Position = vec4(aPosition, 1.0); }\n");
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, "#version 330 core\n"
                                                       "in vec4 vColor;\n"
                                                       "out vec4 fragColor;\n"
                                                       "void main() { fragColor = vColor; }\n");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A grid of quads, two triangles each, as many as asked for.
    const auto triangles = static_cast<int32_t>(state.range(0));
    const int32_t side = static_cast<int32_t>(std::sqrt(static_cast<double>(triangles) / 2.0)) + 1;
    std::vector<float> vertices;
    for (int32_t y = 0; y <= side; ++y) {
        for (int32_t x = 0; x <= side; ++x) {
            const float px = -0.9f + 1.8f * static_cast<float>(x) / static_cast<float>(side);
            const float py = -0.9f + 1.8f * static_cast<float>(y) / static_cast<float>(side);
            vertices.insert(vertices.end(), {px, py, 0.0f, 0.8f, 0.4f, 0.6f, 1.0f});
        }
    }
    std::vector<uint16_t> indices;
    for (int32_t y = 0; y < side && static_cast<int32_t>(indices.size()) < triangles * 3; ++y) {
        for (int32_t x = 0; x < side && static_cast<int32_t>(indices.size()) < triangles * 3; ++x) {
            const auto at = [&](int32_t cx, int32_t cy) { return static_cast<uint16_t>(cy * (side + 1) + cx); };
            indices.insert(indices.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    }
    GLuint vao = 0;
    GLuint buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    const auto frame = [&] {
        Clear();
        glUseProgram(program);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        SDL_GL_SwapWindow(window);
        glFlush();
    };
    TimeFrames(state, frame);
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    CloseOffscreen(window);
}
// The play's frame draws about 34,000 triangles; the catalogue's far more.
BENCHMARK(BM_BareTrianglesOffscreen)->Arg(34000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
