#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// One linked GL program. The shader bodies are written in the common ground of GLSL 3.30 core and
// GLSL ES 3.00, so the only difference between desktop and phone is the preamble put in front.
// Needs a current GL context for its whole life.
class GlShaderProgram {
public:
    GlShaderProgram() = default;
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;
    ~GlShaderProgram();

    // The "#version" line and precision statements for the context kind.
    [[nodiscard]] static const char* Preamble(bool gles);

    // Compiles and links; false (with the compiler's log as an error) when either stage fails.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles);
    [[nodiscard]] uint32_t id() const { return m_program; }
    // -1 when the program has no such active uniform.
    [[nodiscard]] int32_t Uniform(const char* name) const;

private:
    uint32_t m_program = 0;
};

}  // namespace Platform
