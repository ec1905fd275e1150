/*
 * Owns the SDL window and its OpenGL context, from starting video to shutting it down. Opening
 * starts the video driver, chooses a place and size, then tries a desktop core context and after
 * it a GLES one, and last sets up vsync. Closing copes with whatever part of that was reached, so
 * a failed open and the destructor both use it. The size queries and the swap can be called
 * without a window.
 */
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/Log.h"
#include "platform/WindowFit.h"

namespace platform {

namespace {

// Only a hidden window may fall back to offscreen rendering; a visible one fails instead of
// running where nobody sees it. When offscreen was asked for from the start, there is no other
// driver left to try.
bool StartVideo(bool offscreen, bool allowOffscreenFallback) {
    // SDL reads this hint while video starts, so it has to be set before the call below.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) return true;
    // Copied now because the second attempt can replace SDL's error text.
    const std::string first = SDL_GetError();
    if (!allowOffscreenFallback || offscreen) {
        engine::Log::Error("[SdlWindow] video could not start: " + first);
        return false;
    }
    // No display (a server, a CI machine): the offscreen driver renders
    // through EGL without one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        engine::Log::Info(std::string("[SdlWindow] no display (") + first + "); rendering offscreen");
        return true;
    }
    engine::Log::Error(std::string("[SdlWindow] video could not start: ") + first + "; " + SDL_GetError());
    return false;
}

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const Options& options) {
    if (!StartVideo(options.offscreen, options.hidden)) return false;
    videoStarted_ = true;
    // A window meant to be seen fits the display's usable area (a 540x960
    // portrait window is taller than a 720-pixel screen).
    WindowPlacement place{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED}, {options.width, options.height}};
    const char* driver = SDL_GetCurrentVideoDriver();
    // Asks the driver actually running, since SDL's environment variable can select the offscreen
    // one without the option being set.
    const bool onScreen = !options.hidden && !(driver && std::string_view(driver) == "offscreen");
    if (onScreen) {
        SDL_Rect usable{};
        // When the display cannot tell its usable area, the centred placement and the requested
        // size stand.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
            place = FitWindow({options.width, options.height}, {{usable.x, usable.y}, {usable.w, usable.h}});
        if (place.size != glm::ivec2(options.width, options.height))
            engine::Log::Info("[SdlWindow] window fitted to the display: " + std::to_string(place.size.x) +
                              "x" + std::to_string(place.size.y));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The first pass asks for core 3.3, the second for GLES 3.0.
    for (bool es : {false, true}) {
        // SDL applies these attributes when the window is created, so each pass resets them and
        // builds a new window rather than reusing the old one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow(options.title.c_str(), place.position.x, place.position.y, place.size.x,
                                   place.size.y, flags);
        if (!window_) break;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            es_ = es;
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        // Logged before Close, whose own SDL calls could change the error text.
        engine::Log::Error(std::string("[SdlWindow] no OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync when the driver has it, plain vsync otherwise.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // A driver can accept the interval and still not use it, so vsync counts as on only if the
    // value read back is not zero.
    vsync_ = vsync_ && SDL_GL_GetSwapInterval() != 0;
    return true;
}

// The context goes before its window, and both before the video subsystem. Clearing the handles
// and the flag makes a second call do nothing.
void SdlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    videoStarted_ = false;
}

// Never below 1 in either direction, even without a window, so callers can divide by it.
glm::ivec2 SdlWindow::drawableSize() const {
    int w = 1, h = 1;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 1, h = 1;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts and
    // is switched off.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Desktop fullscreen covers the screen at its current resolution and does not change the
    // display mode.
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform
