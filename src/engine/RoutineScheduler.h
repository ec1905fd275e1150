// Runs the frame-stepped routines of every owner: starts them, resumes them in the
// frame's routine and end-of-frame phases, and stops them by handle, by name or
// with their owner. Stopping is safe from anywhere, including from inside the
// routine being stopped: a coroutine frame is destroyed only once nothing of it
// is executing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"

namespace engine {

// The times a wait is measured against; the engine sets it once per frame.
struct RoutineClock {
    double scaledTime = 0;
    double realTime = 0;
};

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();  // stops everything still running
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. An empty routine is logged
    // and yields an empty handle.
    RoutineHandle Start(const void* owner, Routine routine, std::string name = {});

    // Ended or empty handles are ignored. Stopping a routine also stops the nested
    // routine it waits on; whoever waited on the stopped routine resumes.
    void Stop(const RoutineHandle& handle);
    // Every routine of that owner started under that name.
    void Stop(const void* owner, std::string_view name);
    // Every routine of that owner, nested ones included (the owner is going away).
    void StopAll(const void* owner);
    void StopEverything();

    void SetClock(RoutineClock clock) { clock_ = clock; }
    const RoutineClock& Clock() const { return clock_; }

    // The per-frame phase: next-frame, seconds and until/while waits. A wait begun
    // during a frame (this phase included) is first checked in the next frame's.
    // Run twice with no end-of-frame phase between, the second run is a new frame.
    void ResumeFrameWaiters();
    // The end-of-frame phase. A frame ends with it: whatever runs after it belongs
    // to the next frame.
    void ResumeEndOfFrame();
    // Called by the engine as a frame begins: routines that started between
    // two frames (a scene built at start-up, code run outside a frame) count as
    // started before this frame, so their next-frame wait ends in this frame's
    // routine phase.
    void BeginFrame() { ++frame_; }

    size_t RunningCount() const { return live_; }
    size_t RunningCount(const void* owner) const;

  private:
    friend struct detail::WaitAwaiter;
    friend struct detail::ChildAwaiter;
    friend struct detail::HandleAwaiter;

    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Record {
        // Read on every pass; kept together at the front.
        detail::WaitKind wait = detail::WaitKind::None;
        bool running = false;    // its frame executes, or its condition is being evaluated
        bool ended = false;      // finished or stopped; the frame goes once it is not running
        uint64_t waitStamp = 0;  // frame (or end-of-frame pass) in which the wait began
        double until = 0;
        const std::function<bool()>* condition = nullptr;
        uint64_t id = 0;
        Routine::Frame frame;

        uint64_t awaitedId = 0;  // the child or handle target while waiting on one
        uint64_t parentId = 0;   // for a nested routine: the routine waiting on it
        const void* owner = nullptr;
        std::string name;
        std::shared_ptr<detail::RoutineStatus> status;
        std::shared_ptr<const detail::RoutineStatus> awaitedStatus;  // foreign handle waits
    };

    // A routine waiting on a handle of this scheduler.
    struct HandleWait {
        uint64_t targetId;
        uint64_t waiterId;
    };

    // Called by the awaiters from inside the routine with that id.
    void BeginWait(const detail::RoutinePromise& promise, const detail::WaitRequest& request);
    bool AwaitChild(const detail::RoutinePromise& promise, Routine child);                 // true: suspend
    bool AwaitHandle(const detail::RoutinePromise& promise, const RoutineHandle& target);  // true: suspend

    size_t Add(const void* owner, std::string name, Routine::Frame frame, uint64_t parentId);
    size_t IndexOf(uint64_t id) const;
    size_t IndexOf(const detail::RoutinePromise& promise) const;
    void Resume(size_t index);
    bool FrameWaitIsOver(size_t index);
    bool ConditionHolds(size_t index);
    void ReportError(size_t index, const std::exception_ptr& error) const;
    std::string Describe(const Record& record) const;

    void MarkEnded(size_t index);
    size_t NestedChildWithFrame(size_t index) const;
    void ReapFromStopped(size_t index);
    void Reap(size_t index);
    void DestroyFrame(size_t index);
    void WakeWaitersOf(uint64_t id, uint64_t parentId);
    void ReapMarked(size_t count);
    void RemoveHandleWait(uint64_t waiterId);

    // Ids of the routines started for `owner` (ended ones until compaction), in
    // start order; what stopping by owner walks instead of every record.
    const std::vector<uint64_t>* IdsOf(const void* owner) const;

    void Leave(bool passEnded);
    void Compact();

    std::vector<Record> records_;  // in start order, so ids ascend
    std::vector<HandleWait> handleWaits_;
    std::unordered_map<const void*, std::vector<uint64_t>> byOwner_;
    RoutineClock clock_;
    uint64_t frame_ = 0;          // advances when a frame closes
    uint64_t endPass_ = 0;        // counts end-of-frame passes
    bool framePassDone_ = false;  // this frame's routine phase already ran
    bool inFramePass_ = false;
    bool inEndPass_ = false;
    size_t live_ = 0;
    size_t dead_ = 0;  // records whose frame is gone, awaiting compaction
    int depth_ = 0;    // nesting of public calls; records move only at depth 0
};

}  // namespace engine
