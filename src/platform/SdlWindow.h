// The game's window and its GL context (OpenGL 3.3 core, else OpenGL ES 3.0):
// resizable, high-DPI aware, vsync on when the driver has it, fullscreen on
// request, sized to fit the display's usable area. Hidden windows (offscreen
// work) fall back to SDL's offscreen driver when there is no display, so
// screenshots and tests still get a context on a server; a window meant to be
// seen does not (it would render invisibly): it fails instead.
#pragma once

#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace platform {

class SdlWindow {
  public:
    struct Options {
        std::string title = "Kestrun";
        int width = 540;
        int height = 960;
        bool hidden = false;     // offscreen work (screenshots, tests)
        bool offscreen = false;  // use SDL's offscreen driver from the start
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False, with one log line, when no window or context can be made.
    bool Open(const Options& options);
    void Close();

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    bool isEs() const { return es_; }
    // True when the driver accepted a swap interval (the swap should wait for the display).
    bool vsync() const { return vsync_; }
    // The GLSL version line the ImGui back end wants.
    const char* glslVersion() const { return es_ ? "#version 300 es" : "#version 330 core"; }

    glm::ivec2 drawableSize() const;  // pixels (larger than the window size on high-DPI screens)
    glm::ivec2 windowSize() const;    // points
    void Swap();
    void ToggleFullscreen();

  private:
    bool CreateContext();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool vsync_ = false;
    bool videoStarted_ = false;
};

}  // namespace platform
