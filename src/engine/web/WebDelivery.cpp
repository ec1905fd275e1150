/*
 * Queues completions under a mutex and runs them from an input-phase system that WebDelivery
 * registers with the engine and removes in its destructor.
 */
#include "engine/web/WebDelivery.h"

#include "engine/Engine.h"

namespace engine {

void WebCompletionQueue::Post(std::function<void()> completion) {
    // An empty function would throw when RunPending calls it.
    if (!completion) return;
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(completion));
}

void WebCompletionQueue::RunPending() {
    // Swapped out under the lock and run after its release, so a completion can call Post without
    // deadlocking.
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(pending_);
    }
    for (auto& completion : ready) completion();
}

size_t WebCompletionQueue::PendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

WebDelivery::WebDelivery(Engine& engine) : engine_(engine) {
    // The system holds only a weak reference, so it does not keep the queue alive.
    std::weak_ptr<WebCompletionQueue> weak = queue_;
    systemId_ = engine_.AddSystem(FramePhase::Input, [weak] {
        if (auto queue = weak.lock()) queue->RunPending();
    });
}

WebDelivery::~WebDelivery() {
    engine_.RemoveSystem(systemId_);
}

WebDelivery* WebDelivery::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<WebDelivery>() : nullptr;
}

}  // namespace engine
