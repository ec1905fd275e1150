// What the program loads before its first scene: the shipped static tables and
// the player's profile from the data folder.
#pragma once

namespace Kestrun {

// Loads the tables (logging how many rows each has) and the profile (made on a
// first run; an unreadable one is moved aside and its backup used). False when
// the tables could not be loaded at all.
bool LoadStartupData();

}  // namespace Kestrun
