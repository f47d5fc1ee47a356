#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

namespace engine::render::gl {

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        glGetProgramInfoLog(program, length, nullptr, text.data());
    return text;
}

GLuint compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = shaderLog(shader);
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

bool GlProgram::build(std::string_view name, const char* vertexSource,
                      const char* fragmentSource, std::string& error) {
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
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + " link: " + programLog(program);
        glDeleteProgram(program);
        return false;
    }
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
