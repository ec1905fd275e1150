// The desktop front end: the window, the frame loop with real time, input in,
// the scene and the UI drawn every frame, sound out, and the offscreen
// screenshot of the last frame. Installed by the program as the engine's
// front-end runner.
#pragma once

#include "engine/render/FrontEnd.h"

namespace platform {

// Makes the program run through RunDesktop unless it is asked for headless.
void InstallDesktopFrontEnd();
int RunDesktop(engine::Engine& engine, const engine::FrontEndRequest& request);

}  // namespace platform
