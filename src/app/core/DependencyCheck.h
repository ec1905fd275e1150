// The app-analytics back end's dependency check. Its completion may run on
// another thread, so what it reports lands in atomics that the main thread's
// start-up routine polls each frame.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace Quillnest::Core {

struct DependencyCheckState {
    std::atomic<bool> waiting{true};
    std::atomic<bool> available{false};
};

// Starts a check; `done(status)` may run on any thread, exactly once.
// "Available" means every dependency resolved.
using DependencyChecker = std::function<void(std::function<void(const std::string& status)> done)>;

// The desktop back end has nothing to fix: it answers "Available" from a
// worker thread, as the real kit does. The worker is joined before the
// process's static state goes away.
void CheckDesktopDependencies(std::function<void(const std::string& status)> done);

// Wires a checker to a fresh state: the completion stores its result and
// clears the wait flag, logging the error line for any status but "Available".
std::shared_ptr<DependencyCheckState> StartDependencyCheck(const DependencyChecker& checker);

}  // namespace Quillnest::Core
