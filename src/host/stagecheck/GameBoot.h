// Starts the game as the program does, up to its game scene: the build's
// scene list, its first scene (the loader, which starts the app frame: the
// profile, the tables, the services) and the frames until the game scene is
// open. A stage is then built by opening the game scene again.
#pragma once

#include <string>

namespace Kestrun::StageCheck {

// An empty answer when the game scene is open, otherwise what went wrong.
// Needs a live engine and the asset roots.
std::string BootToGameScene();

}  // namespace Kestrun::StageCheck
