// Dear ImGui's SDL2 and OpenGL3 back-ends for the debug console, compiled
// from the sources Debian's libimgui-dev ships, with epoxy as the GL loader.
// The back-end sources include their headers by bare name, so they build here
// only when /usr/include/imgui/backends is on the include path; otherwise the
// same back-ends already compiled into libimgui.a are linked instead (as in
// the web build, whose libimgui.a is built from Debian's source package).
#ifndef __EMSCRIPTEN__
#include <epoxy/gl.h>
#endif

#if !defined(__EMSCRIPTEN__) && __has_include("imgui_impl_sdl.h") && __has_include("/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp")
#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#include "/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp"
#include "/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_opengl3.cpp"
#endif
