// The floor of a windowed frame and of a cold start: an SDL2 window with a
// GL 3.3 core context (the attributes the game asks for) that clears and
// swaps, waiting for the GPU after each swap as the game's --profile does.
//   ec_bare_window [WxH] [frames]     (default 540x960, 300 frames)
// Prints the frame p50 / max, the first frame, and the boot clock
// (CLOCK_BOOTTIME) at the end of the first frame, the line a launcher reads
// to time process start to first frame.
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <time.h>
#include <vector>

namespace {
double BootClockSeconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960, frames = 300;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) return 2;
    if (argc > 2) frames = std::max(1, std::atoi(argv[2]));
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "ec_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "ec_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    double firstAt = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto begin = Clock::now();
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        glViewport(0, 0, width, height);
        glClearColor(0.2f, 0.15f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        if (i == 0) firstAt = BootClockSeconds();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s p50 %.3f ms  max %.3f ms  (%zu frames)\n", "whole frame", ms[ms.size() / 2], ms.back(), ms.size());
    std::printf("%-28s %.3f ms\n", "first frame", first);
    std::printf("%-28s %.6f s\n", "first frame at boot clock", firstAt);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
