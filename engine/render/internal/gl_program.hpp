#pragma once
// A compiled OpenGL shader program with cached uniform locations.
//
// Shader sources are written once in the shared subset of GLSL 3.30 and
// GLSL ES 3.00; shaderHeader() supplies the version line (and the default
// precision for ES), the one switch between desktop GL and GL ES.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"

namespace eng::render::detail {

std::string shaderHeader(bool gles);

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log.
    bool build(bool gles, std::string_view vertex, std::string_view fragment, std::string* error);
    void use() const;
    unsigned id() const { return program_; }
    int location(const char* name);

    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, Vec2 v);
    void set(const char* name, Vec3 v);
    void set(const char* name, Vec4 v);
    void set(const char* name, const Mat4& m);
    void set(const char* name, const glm::mat3& m);

private:
    // Looked up by the caller's name without making a string of it (the
    // passes set their uniforms by name many times a frame).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    unsigned program_ = 0;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations_;
};

}  // namespace eng::render::detail
