// Where the game keeps what it writes: the persistent data folder.
#pragma once

#include <filesystem>

namespace engine::DataPaths {

// $XDG_DATA_HOME/kestrun, else $HOME/.local/share/kestrun, unless SetPersistent
// (--data-dir) chose another folder. Created on first use; a folder that cannot be
// created is logged once and still returned, so writes fail with their own line.
std::filesystem::path Persistent();

// An empty path returns to the default. Thread-safe, like Persistent().
void SetPersistent(std::filesystem::path folder);

}  // namespace engine::DataPaths
