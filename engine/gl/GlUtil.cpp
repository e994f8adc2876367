/*
 * Builds shader programs and streams vertex data into parts of a buffer that the GPU has finished
 * with. A frame starts with FrameFences::Begin, whose region number is handed to the ring buffers;
 * writes then fill that region one after another, and End fences the frame's commands and moves on
 * to the next number. StreamBuffer ties a vertex array to one ring and aligns writes to the vertex
 * stride, so that a byte offset turns into a first-vertex index.
 */
#include "engine/gl/GlUtil.h"

#include <algorithm>
#include <cstring>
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
    // GL copies the text here, so the local string may go when this returns. The null lengths tell
    // it to read up to the zero byte.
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
    // Compiled only when the vertex shader was, so `why` holds the message of the one that failed.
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
    // An attached shader is only marked for deletion here; GL frees it together with the program.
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

FrameFences::~FrameFences() { Destroy(); }

int FrameFences::Begin() {
    const int region = frame_ % kFramesInFlight;
#ifndef __EMSCRIPTEN__
    // With three regions, frame 3 comes back to region 0 and waits here for the fence that frame 0
    // set in End.
    if (GLsync& f = fences_[region]) {
        // A second at most: a lost fence must not hang the game.
        glClientWaitSync(f, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(f);
        f = nullptr;
    }
#endif
    return region;
}

void FrameFences::End() {
#ifndef __EMSCRIPTEN__
    GLsync& f = fences_[frame_ % kFramesInFlight];
    if (f) glDeleteSync(f);
    f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
    ++frame_;
}

void FrameFences::Destroy() {
#ifndef __EMSCRIPTEN__
    for (GLsync& f : fences_) {
        if (f) glDeleteSync(f);
        f = nullptr;
    }
#endif
}

RingBuffer::~RingBuffer() { Destroy(); }

void RingBuffer::Create() { glGenBuffers(1, &id_); }

void RingBuffer::Begin(int region) {
    region_ = region;
    head_ = regionBytes_ * static_cast<std::size_t>(region);
}

std::size_t RingBuffer::Write(const void* data, std::size_t bytes, std::size_t align) {
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    // Rounds up to a multiple of `align`, which need not be a power of two: a head of 65536 with a
    // stride of 36 gives 65571 / 36 * 36 = 65556.
    std::size_t at = (head_ + align - 1) / align * align;
    // Before the first write a region has 0 bytes, so that write lands here and allocates the
    // storage.
    if (at + bytes > regionBytes_ * static_cast<std::size_t>(region_ + 1)) {
        // New storage: what the GPU still reads stays in the old one. The
        // frame's writes so far were drawn already.
        std::size_t size = std::max<std::size_t>(regionBytes_, 64 * 1024);
        while (size < bytes + align) size *= 2;
        regionBytes_ = size;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(regionBytes_ * kFramesInFlight), nullptr, GL_STREAM_DRAW);
        head_ = regionBytes_ * static_cast<std::size_t>(region_);
        at = (head_ + align - 1) / align * align;
    }
#ifdef __EMSCRIPTEN__
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
#else
    if (void* p = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                                   GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT)) {
        std::memcpy(p, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
#endif
    head_ = at + bytes;
    return at;
}

void RingBuffer::Destroy() {
    if (id_) glDeleteBuffers(1, &id_);
    id_ = 0;
    // With the size back at 0, the first Write after another Create allocates again.
    regionBytes_ = head_ = 0;
}

void StreamBuffer::Create(std::size_t stride, std::initializer_list<Attribute> attributes) {
    stride_ = stride;
    ring_.Create();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at that moment, so this comes first. The ring
    // takes new storage under the same name, which keeps the record valid.
    glBindBuffer(GL_ARRAY_BUFFER, ring_.Id());
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.index);
        glVertexAttribPointer(a.index, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

GLint StreamBuffer::Upload(const void* data, std::size_t bytes) {
    glBindVertexArray(vao_);
    // The offset is a multiple of the stride, so the division is exact: byte 65556 at 36 bytes a
    // vertex is vertex 1821.
    return static_cast<GLint>(ring_.Write(data, bytes, stride_) / stride_);
}

void StreamBuffer::Destroy() {
    ring_.Destroy();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
}

}  // namespace ec::gl
