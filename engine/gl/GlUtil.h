// Small OpenGL helpers for the renderer: compiling a program with its errors
// in the log, and streaming vertex data through ring buffers. Needs a current
// GL 3.3 core context (OpenGL ES 3.0, that is WebGL 2, in the web build); only
// the renderer's and the window's files include this (game code never calls
// GL).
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

// The frames whose streamed data the GPU may still be reading: each ring
// buffer writes a frame into the region of its number, and a region is
// written again only when the frame that last wrote it is done (a fence,
// nearly always passed by then). In the web build WebGL copies what is
// written, so nothing is waited for.
inline constexpr int kFramesInFlight = 3;
class FrameFences {
public:
    FrameFences() = default;
    ~FrameFences();
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;
    // Starts a frame: waits for the one that last used its region, which it
    // returns.
    int Begin();
    // Ends the frame: its commands are fenced.
    void End();
    void Destroy();

private:
    int frame_ = 0;
#ifndef __EMSCRIPTEN__
    GLsync fences_[kFramesInFlight] = {};
#endif
};

// A vertex buffer written a little each frame and never given new storage in
// steady play (orphaning it with glBufferData makes the driver allocate at
// every upload): a frame's writes go one after another into its region of
// kFramesInFlight. Native GL maps the range unsynchronised (the fences keep
// it safe); WebGL 2, which cannot map, takes glBufferSubData. Grows (new
// storage, the only allocation) when a frame writes more than a region holds.
class RingBuffer {
public:
    RingBuffer() = default;
    ~RingBuffer();
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    void Create();
    // Starts writing `region` (FrameFences::Begin's).
    void Begin(int region);
    // Copies `bytes` at an offset from the buffer's start that is a multiple
    // of `align`, and returns that offset. Leaves the buffer bound to
    // GL_ARRAY_BUFFER.
    std::size_t Write(const void* data, std::size_t bytes, std::size_t align);
    GLuint Id() const { return id_; }
    void Destroy();

private:
    GLuint id_ = 0;
    std::size_t regionBytes_ = 0;
    int region_ = 0;
    std::size_t head_ = 0;  // the next free byte, from the buffer's start
};

// A vertex array reading a ring buffer: the vertices streamed for each draw.
class StreamBuffer {
public:
    struct Attribute {
        GLuint index;
        GLint components;
        std::size_t offset;  // bytes
    };
    // Float attributes interleaved with `stride` bytes per vertex.
    void Create(std::size_t stride, std::initializer_list<Attribute> attributes);
    void Begin(int region) { ring_.Begin(region); }
    // Uploads, leaves the vertex array bound and returns the first vertex of
    // the data (to draw from).
    GLint Upload(const void* data, std::size_t bytes);
    void Bind() const { glBindVertexArray(vao_); }
    void Destroy();

private:
    RingBuffer ring_;
    GLuint vao_ = 0;
    std::size_t stride_ = 0;
};

}  // namespace ec::gl
