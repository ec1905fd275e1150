#include "engine/DataPaths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine::DataPaths {
namespace {

struct PathState {
    std::mutex mutex;
    fs::path chosen;    // from SetPersistent; empty for the default
    fs::path resolved;  // the folder in use, once created (or tried)
};

PathState& State() {
    static PathState* state = new PathState();
    return *state;
}

fs::path DefaultFolder() {
    // A relative $XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kestrun";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "kestrun";
    return fs::current_path() / "kestrun-data";
}

}  // namespace

fs::path Persistent() {
    PathState& s = State();
    fs::path folder;
    std::error_code ec;
    {
        std::lock_guard lock(s.mutex);
        if (!s.resolved.empty()) return s.resolved;
        folder = s.chosen.empty() ? DefaultFolder() : s.chosen;
        if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
        s.resolved = folder;
    }
    // Logged outside the lock: a log subscriber may ask for the folder.
    if (ec)
        Log::Error("[DataPaths.Persistent] cannot create the data folder '" + folder.string() +
                   "': " + ec.message());
    return folder;
}

void SetPersistent(fs::path folder) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    // Made absolute now, so a later change of working folder does not move it.
    std::error_code ec;
    s.chosen = folder.empty() ? fs::path() : fs::absolute(folder, ec);
    if (ec) s.chosen = std::move(folder);
    s.resolved.clear();
}

}  // namespace engine::DataPaths
