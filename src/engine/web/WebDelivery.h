// Brings web completions onto the main thread: a client's worker thread posts
// the completion here, and the engine runs it at the start of its next frame
// (input phase), before components update and routines resume.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Engine;

// Thread-safe; shared so that a worker finishing after the engine is gone
// posts into a queue nobody drains instead of into freed memory.
class WebCompletionQueue {
  public:
    void Post(std::function<void()> completion);
    // Runs what was posted before the call; completions posted while it runs wait.
    void RunPending();
    size_t PendingCount() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

// One per engine (Engine::Service<WebDelivery>()).
class WebDelivery {
  public:
    explicit WebDelivery(Engine& engine);
    ~WebDelivery();
    WebDelivery(const WebDelivery&) = delete;
    WebDelivery& operator=(const WebDelivery&) = delete;

    // The delivery of the current engine, or null when there is none.
    static WebDelivery* Current();

    const std::shared_ptr<WebCompletionQueue>& queue() const { return queue_; }
    void Post(std::function<void()> completion) { queue_->Post(std::move(completion)); }

  private:
    Engine& engine_;
    int systemId_ = 0;
    std::shared_ptr<WebCompletionQueue> queue_ = std::make_shared<WebCompletionQueue>();
};

}  // namespace engine
