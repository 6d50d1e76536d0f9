/*
 * Turns a vertex and a fragment source into one linked GL program and sets its uniforms by name.
 * build() puts the version header before both sources, compiles each, links them and keeps the
 * program only on success. After that, use() must make the program current before any set(),
 * because glUniform calls write to whichever program is in use. Uniform locations are asked of the
 * driver once per name and then read from a map.
 */
#include "engine/render/internal/gl_program.hpp"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace eng::render::detail {

std::string shaderHeader(bool gles) {
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

namespace {
// Returns 0 on failure with no shader left behind, so the caller has only its own earlier objects
// to free.
GLuint compile(GLenum type, const std::string& source, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zero byte keeps the text terminated even when the driver reports a log length
        // of 0.
        std::vector<char> log(static_cast<size_t>(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error)
            *error =
                std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(bool gles, std::string_view vertex, std::string_view fragment, std::string* error) {
    const std::string header = shaderHeader(gles);
    GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertex), error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragment), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Deleting an attached shader only flags it: GL frees it together with the program, so nothing
    // else has to remember the two names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len) + 1, '\0');
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(program_);
        // Back to 0, so the destructor does not delete the same name a second time.
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::use() const {
    glUseProgram(program_);
}

int GlProgram::location(const char* name) {
    auto it = locations_.find(std::string_view(name));
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    // A name the program does not use gives -1, which is cached as well. GL ignores writes to
    // location -1, so callers may set uniforms that a variant has compiled out.
    locations_.emplace(name, loc);
    return loc;
}

void GlProgram::set(const char* name, int v) {
    glUniform1i(location(name), v);
}
void GlProgram::set(const char* name, float v) {
    glUniform1f(location(name), v);
}
void GlProgram::set(const char* name, Vec2 v) {
    glUniform2fv(location(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, Vec3 v) {
    glUniform3fv(location(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, Vec4 v) {
    glUniform4fv(location(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, const Mat4& m) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace eng::render::detail
