/*
 * Runs the dependency check on a worker and passes its result to a polling reader through shared
 * atomics. Futures are kept in one locked list, so that no caller has to wait for its worker.
 */
#include "app/core/DependencyCheck.h"

#include <mutex>
#include <vector>

#include "engine/Log.h"

namespace Quillnest::Core {

namespace {

// Finished checks are joined here when the next one starts and at exit.
struct Workers {
    std::mutex mutex;
    std::vector<std::future<void>> running;
    ~Workers() {
        for (auto& f : running)
            if (f.valid()) f.wait();
    }
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

}  // namespace

void CheckDesktopDependencies(std::function<void(const std::string& status)> done) {
    Workers& workers = TheWorkers();
    std::lock_guard<std::mutex> lock(workers.mutex);
    // Destroying a std::async future blocks until its task ends, so only those already finished,
    // found by a zero-length wait, are dropped.
    std::erase_if(workers.running, [](std::future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    workers.running.push_back(
        std::async(std::launch::async, [done = std::move(done)] { done("Available"); }));
}

std::shared_ptr<DependencyCheckState> StartDependencyCheck(const DependencyChecker& checker) {
    auto state = std::make_shared<DependencyCheckState>();
    if (!checker) {
        // Without a checker the wait ends at once and `available` stays false.
        state->waiting = false;
        return state;
    }
    checker([state](const std::string& status) {
        if (status == "Available") {
            state->available = true;
        } else {
            engine::Log::Error("Could not resolve all Firebase dependencies " + status);
        }
        // Cleared last, so a reader that sees the wait over also sees the final `available`.
        state->waiting = false;
    });
    return state;
}

}  // namespace Quillnest::Core
