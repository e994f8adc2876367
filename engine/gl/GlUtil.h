// Small OpenGL helpers for the renderer: compiling a program with its errors
// in the log, uniform locations looked up once, and a growable streaming
// vertex buffer. Needs a current GL 3.3 core context (OpenGL ES 3.0, that is
// WebGL 2, in the web build); only the renderer's and the window's files
// include this (game code never calls GL).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }  // ES has only the float one
#else
#include <epoxy/gl.h>
#endif

namespace ec::gl {

// The shaders are written once, as GLSL 3.30 core. The first line of each
// (its #version) is replaced by this when compiled: GLSL ES 3.00 needs its
// own version and default precisions, and means the same otherwise.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderVersion = "#version 300 es";
inline constexpr const char* kShaderPrelude =
    "#version 300 es\n"
    "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DArray;\n"
    "precision highp samplerCube;\nprecision highp sampler2DShadow;\nprecision highp sampler3D;\n";
#else
inline constexpr const char* kShaderVersion = "#version 330 core";
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

// Compiles and links; 0 (and the compiler's message in `error`) on failure.
GLuint MakeProgram(std::string_view name, const char* vertex, const char* fragment, std::string& error);

// A vertex array with one buffer rewritten every frame (orphaned first so the
// driver never waits for the previous frame's draw).
class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    struct Attribute {
        GLuint index;
        GLint components;
        std::size_t offset;  // bytes
    };
    // Float attributes interleaved with `stride` bytes per vertex.
    void Create(std::size_t stride, std::initializer_list<Attribute> attributes);
    // Uploads and leaves the vertex array bound.
    void Upload(const void* data, std::size_t bytes);
    void Bind() const { glBindVertexArray(vao_); }
    void Destroy();

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace ec::gl
