#pragma once
// Internal to the GL backend: includes GL.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace eng::gl {

// A linked shader program with its uniform locations looked up once.
class Program {
   public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // False with `error` holding the compiler's log.
    bool Build(const char* name, const std::string& vertex, const std::string& fragment, std::string* error);
    void Use() const { glUseProgram(id); }
    GLuint Id() const { return id; }

    GLint Loc(const char* uniform);
    void Set(const char* u, int v) { glUniform1i(Loc(u), v); }
    void Set(const char* u, float v) { glUniform1f(Loc(u), v); }
    void Set(const char* u, Vec2 v) { glUniform2f(Loc(u), v.x, v.y); }
    void Set(const char* u, Vec3 v) { glUniform3f(Loc(u), v.x, v.y, v.z); }
    void Set(const char* u, Vec4 v) { glUniform4f(Loc(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, Color c) { glUniform4f(Loc(u), c.r, c.g, c.b, c.a); }
    void Set(const char* u, const Mat4& m) { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, m.Data()); }
    void SetMat3(const char* u, const float* m9) { glUniformMatrix3fv(Loc(u), 1, GL_FALSE, m9); }

   private:
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
};

// Colours arrive in display (gamma) space; lighting works in linear space, with a gamma of 2 so
// that shaders convert with a square and a square root.
inline float ToLinear(float c) { return c <= 0 ? 0 : c * c; }
inline Vec3 LinearRgb(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }
inline Vec4 LinearRgba(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a}; }

}  // namespace eng::gl
