#pragma once

#include <string>
#include <string_view>

namespace engine::render::gl {

// One linked shader program. Needs a current OpenGL context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log in `error`, prefixed
    // with `name` and the stage that failed.
    bool build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string& error);

    unsigned id() const { return id_; }
    // -1 when the program has no such active uniform (the driver may drop unused ones).
    int uniform(const char* name) const;
    void use() const;

private:
    unsigned id_ = 0;
};

}  // namespace engine::render::gl
