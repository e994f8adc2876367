// Small OpenGL helpers for the renderer: compiling a program with its errors
// in the log, uniform locations looked up once, and a growable streaming
// vertex buffer. Needs a current GL 3.3 core context; only the renderer's
// files include this (game code never calls GL).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include <epoxy/gl.h>

namespace ec::gl {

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
