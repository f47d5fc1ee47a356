/*
 * Builds a vertex and a fragment shader into one linked program and owns the resulting GL name.
 * build() compiles each stage through compile(), links, and puts the new program in place only
 * when every step succeeded. Failures come back as text gathered by infoLog(), and the shader and
 * program objects made on the way are deleted. uniform() and use() work on the program that was
 * last built successfully.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

namespace engine::render::gl {

namespace {

// The driver's log of a shader or a program: both kinds share the calls' shape.
std::string infoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter,
                    PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        getLog(object, length, nullptr, text.data());
    // The driver counts the terminating zero.
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Returns 0, which GL never gives to a real shader, when compilation fails; `log` is written only
// in that case.
GLuint compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_ != 0)
        glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (vs == 0) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fs == 0) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with the program, so this
    // serves both a successful and a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error =
            std::string(name) + " link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        return false;
    }
    // The old program is dropped only once the new one has linked, so a failed rebuild leaves the
    // previous program usable. After a successful one, uniform locations must be queried again.
    if (id_ != 0)
        glDeleteProgram(id_);
    id_ = program;
    return true;
}

int GlProgram::uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

void GlProgram::use() const {
    glUseProgram(id_);
}

}  // namespace engine::render::gl
