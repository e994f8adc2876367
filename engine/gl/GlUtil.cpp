#include "engine/gl/GlUtil.h"

#include <algorithm>
#include <fmt/format.h>

namespace ec::gl {
namespace {

// The source with its #version line replaced by the platform's prelude.
std::string WithPrelude(std::string_view source) {
    if (source.substr(0, 8) == "#version") {
        const std::size_t end = source.find('\n');
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
    }
    return std::string(kShaderPrelude).append(source);
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const std::string text = WithPrelude(source);
    const char* textPtr = text.c_str();
    glShaderSource(s, 1, &textPtr, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = fmt::format("{} shader: {}", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint MakeProgram(std::string_view name, const char* vertex, const char* fragment, std::string& error) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, why);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = fmt::format("the {} shader did not compile: {}", name, why);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = fmt::format("the {} shader did not link: {}", name, log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

StreamBuffer::~StreamBuffer() { Destroy(); }

void StreamBuffer::Create(std::size_t stride, std::initializer_list<Attribute> attributes) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.index);
        glVertexAttribPointer(a.index, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

void StreamBuffer::Upload(const void* data, std::size_t bytes) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void StreamBuffer::Destroy() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = 0;
    capacity_ = 0;
}

}  // namespace ec::gl
