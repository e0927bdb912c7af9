/*
 * Compiles a vertex and a fragment shader, links them into a program and remembers its uniform
 * locations. Build must succeed before Use, Loc or Set mean anything, and the Set calls write to
 * the program in use, so Use comes first.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace eng::gl {

namespace {
GLuint Compile(GLenum kind, const std::string& source, std::string* log) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra byte keeps the text terminated even when the driver reports a log length of
        // zero.
        std::vector<char> buf(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        *log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

Program::~Program() {
    if (id) glDeleteProgram(id);
}

bool Program::Build(const char* name, const std::string& vertex, const std::string& fragment, std::string* error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, &log);
    if (!vs) {
        *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, &log);
    if (!fs) {
        glDeleteShader(vs);
        *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute numbers take effect at linking, so they are bound before it; vertex arrays can
    // then serve any program built here.
    glBindAttribLocation(id, 0, "aPos");
    glBindAttribLocation(id, 1, "aNormal");
    glBindAttribLocation(id, 2, "aUv");
    glBindAttribLocation(id, 3, "aColor");
    glLinkProgram(id);
    // The linked program no longer needs the shader objects; while attached they are only marked
    // for deletion and go with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(len) + 1);
        glGetProgramInfoLog(id, len, nullptr, buf.data());
        *error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(id);
        id = 0;
        return false;
    }
    return true;
}

GLint Program::Loc(const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, uniform);
    // A missing uniform is stored as -1 too, and GL silently ignores writes to that location.
    locations.emplace(uniform, l);
    return l;
}

}  // namespace eng::gl
