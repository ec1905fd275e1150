// The seam between the program and a desktop front end. The front end (window,
// renderer, sound out) registers how it runs frames; the program hands the
// engine to it instead of stepping headless when one is registered.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;

struct FrontEndRequest {
    int frames = -1;         // stop after this many frames; -1 runs until the window closes
    std::string screenshot;  // write a PNG of the last frame here, rendered offscreen
    std::string windowTitle = "Kestrun";
    int windowWidth = 0, windowHeight = 0;  // 0 keeps the front end's portrait window
};

// Runs the frame loop; returns the number of frames stepped, or -1 when the
// front end could not start (the caller then runs headless).
using FrontEndRunner = std::function<int(Engine& engine, const FrontEndRequest& request)>;

void SetFrontEndRunner(FrontEndRunner runner);
const FrontEndRunner& GetFrontEndRunner();

}  // namespace engine
