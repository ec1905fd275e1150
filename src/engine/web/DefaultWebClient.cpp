/*
 * Keeps one shared client for the process in a slot made on first use, with a mutex guarding both
 * access functions.
 */
#include "engine/web/DefaultWebClient.h"

#include <mutex>

namespace engine {

namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<WebClient> client;
};

Slot& TheSlot() {
    static auto* slot = new Slot();  // process-wide; never freed, so late users find it
    return *slot;
}

}  // namespace

void SetDefaultWebClient(std::shared_ptr<WebClient> client) {
    Slot& slot = TheSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.client = std::move(client);
}

std::shared_ptr<WebClient> DefaultWebClient() {
    Slot& slot = TheSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // Copied under the lock, so a caller's client stays alive even if another is installed.
    return slot.client;
}

}  // namespace engine
