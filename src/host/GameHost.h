// Starts the engine for one run of the program: folders, settings, seed, the
// build's scenes, the first scene, then the frame loop.
#pragma once

#include "host/LaunchOptions.h"

namespace Kestrun {

// Returns the process exit code.
int RunGame(const LaunchOptions& options, const char* argv0);

}  // namespace Kestrun
