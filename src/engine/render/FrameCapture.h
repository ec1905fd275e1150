// The whole current frame as the player sees it (the scene and the interface
// over it), for screenshots taken while the game runs. The desktop front end
// installs a grabber that draws the frame again offscreen; headless runs have
// none, and a capture then gives nothing.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace engine {

struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // RGBA8, bottom row first
};

using FrameGrabber = std::function<std::optional<FramePixels>()>;

// Null removes the grabber (the front end does when its window closes).
void SetFrameGrabber(FrameGrabber grabber);
bool HasFrameGrabber();
// Nothing without a grabber, or when the grab failed or gave an empty or
// wrongly sized image.
std::optional<FramePixels> CaptureFrame();
// The captured frame as PNG bytes through the installed encoder; empty when
// either is missing.
std::vector<unsigned char> CaptureFramePng();

}  // namespace engine
