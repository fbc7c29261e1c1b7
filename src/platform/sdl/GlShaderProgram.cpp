/*
 * Turns a vertex and a fragment body into a linked program, logging the driver's message when a
 * step fails. Build compiles both stages through CompileStage, links them in a local program and
 * stores it in m_program only on success. Uniform reads that member, so it finds nothing until a
 * Build has succeeded.
 */
#include "platform/sdl/GlShaderProgram.h"

#include "platform/core/Log.h"

#include "platform/sdl/GlApi.h"

#include <string>

namespace Platform {
namespace {

GLuint CompileStage(GLenum stage, std::string_view name, std::string_view body, bool gles) {
    const std::string source = std::string(GlShaderProgram::Preamble(gles)) + std::string(body);
    // Joined into one owned string because GL reads up to a terminating zero when given no length,
    // and a string_view need not end in one.
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
        Log::Error("Shader '" + std::string(name) + "' (" +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") did not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShaderProgram::~GlShaderProgram() {
    if (m_program != 0) glDeleteProgram(m_program);
}

const char* GlShaderProgram::Preamble(bool gles) {
    // highp in the fragment stage is optional in ES 3.00 but every phone GPU of that class has it,
    // and mediump positions shimmer on a 1280-pixel screen.
    return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

bool GlShaderProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                            bool gles) {
    // Both stages are compiled before either is checked, so one call logs the errors of both.
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, name, vertexBody, gles);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, name, fragmentBody, gles);
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof(info), nullptr, info);
        Log::Error("Shader '" + std::string(name) + "' did not link: " + info);
        glDeleteProgram(program);
        return false;
    }
    // A failed rebuild returns earlier and keeps the old program usable. After a successful one,
    // ids and uniform locations taken before are stale.
    if (m_program != 0) glDeleteProgram(m_program);
    m_program = program;
    return true;
}

int32_t GlShaderProgram::Uniform(const char* name) const {
    return m_program == 0 ? -1 : glGetUniformLocation(m_program, name);
}

}  // namespace Platform
