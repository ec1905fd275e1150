/*
 * Reads the display variables into a plain struct and picks from it how frames are shown.
 * ChooseVideo works from its arguments alone, so it can be tried with a made-up environment.
 */
#include "platform/VideoChoice.h"

#include <cstdlib>

namespace platform {

namespace {
// getenv gives null for an unset variable, which a std::string cannot be built from; unset and
// empty read the same afterwards.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

VideoEnvironment VideoEnvironment::Current() {
    VideoEnvironment env;
    env.display = Env("DISPLAY");
    env.waylandDisplay = Env("WAYLAND_DISPLAY");
    env.videoDriver = Env("SDL_VIDEODRIVER");
#if defined(__linux__) || defined(__FreeBSD__)
    env.windowNeedsDisplay = true;
#else
    env.windowNeedsDisplay = false;
#endif
    return env;
}

VideoChoice ChooseVideo(const VideoEnvironment& env, bool screenshotAsked) {
    if (env.videoDriver == "offscreen") return VideoChoice::Offscreen;
    // Another driver named outright (kmsdrm, a framebuffer) is SDL's to try.
    if (!env.videoDriver.empty()) return VideoChoice::Window;
    // Where windows need no variable this is true whatever the strings hold. On Linux with both
    // empty, a screenshot goes Offscreen and a plain run Headless.
    const bool hasDisplay = !env.windowNeedsDisplay || !env.display.empty() || !env.waylandDisplay.empty();
    if (screenshotAsked) return hasDisplay ? VideoChoice::Window : VideoChoice::Offscreen;
    return hasDisplay ? VideoChoice::Window : VideoChoice::Headless;
}

std::string NoDisplayMessage() {
    return "[DesktopFrontEnd] no display (DISPLAY and WAYLAND_DISPLAY are not set); running headless "
           "(--screenshot renders offscreen)";
}

}  // namespace platform
