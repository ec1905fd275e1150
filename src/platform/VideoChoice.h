// How the front end shows frames, decided before SDL starts: a window on the
// display; offscreen rendering (SDL's offscreen driver) when it was asked for,
// by a screenshot or by SDL_VIDEODRIVER=offscreen; or no front end at all
// (the run goes headless) when there is no display to open a window on.
#pragma once

#include <string>

namespace platform {

enum class VideoChoice { Window, Offscreen, Headless };

struct VideoEnvironment {
    std::string display;             // DISPLAY
    std::string waylandDisplay;      // WAYLAND_DISPLAY
    std::string videoDriver;         // SDL_VIDEODRIVER
    bool windowNeedsDisplay = true;  // X11 and Wayland systems; false where windows need no variable

    // The process's own environment.
    static VideoEnvironment Current();
};

VideoChoice ChooseVideo(const VideoEnvironment& env, bool screenshotAsked);

// The one line said when the choice is Headless.
std::string NoDisplayMessage();

}  // namespace platform
