#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

using detail::WaitKind;

// Unique across schedulers, so a handle can never name a routine of another one.
std::atomic<uint64_t> g_nextRoutineId{1};

std::string ExceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // A frame's destructors may start routines of their own; give those a few rounds.
    for (int round = 0; live_ > 0 && round < 4; ++round) StopEverything();
    if (live_ > 0)
        Log::Error("RoutineScheduler: routines kept starting while it was destroyed; dropping them");
    for (Record& r : records_) {
        if (r.frame) std::exchange(r.frame, {}).destroy();
        if (r.status) r.status->running = false;
    }
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine, std::string name) {
    if (!routine) {
        Log::Error(name.empty() ? std::string("RoutineScheduler: cannot start an empty routine")
                                : "RoutineScheduler: cannot start empty routine '" + name + "'");
        return {};
    }
    ++depth_;
    const size_t index = Add(owner, std::move(name), routine.Release(), 0);
    RoutineHandle handle(records_[index].status);
    Resume(index);
    Leave(false);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.IsRunning()) return;
    const size_t index = IndexOf(handle.Id());
    if (index == kNone) {
        Log::Warning("RoutineScheduler: routine #" + std::to_string(handle.Id()) +
                     " belongs to another scheduler; not stopped");
        return;
    }
    ++depth_;
    MarkEnded(index);
    ReapFromStopped(index);
    Leave(false);
}

void RoutineScheduler::Stop(const void* owner, std::string_view name) {
    if (name.empty()) {
        Log::Warning(
            "RoutineScheduler: stop by name needs a name; routines started without one are not stopped");
        return;
    }
    const std::vector<uint64_t>* found = IdsOf(owner);
    if (!found) return;
    const std::vector<uint64_t> ids = *found;  // reaping may start routines and move the map's vectors
    ++depth_;
    for (const uint64_t id : ids) {
        const size_t i = IndexOf(id);
        if (i == kNone) continue;
        const Record& r = records_[i];
        if (!r.ended && r.parentId == 0 && r.name == name) MarkEnded(i);
    }
    for (const uint64_t id : ids)
        if (const size_t i = IndexOf(id); i != kNone && records_[i].ended && records_[i].frame) Reap(i);
    Leave(false);
}

void RoutineScheduler::StopAll(const void* owner) {
    const auto entry = byOwner_.find(owner);
    if (entry == byOwner_.end()) return;
    // Every routine of the owner ends here, so its entry goes at once; routines
    // that a stopped frame's destructors start for it make a new one.
    const std::vector<uint64_t> ids = std::move(entry->second);
    byOwner_.erase(entry);
    ++depth_;
    for (const uint64_t id : ids)
        if (const size_t i = IndexOf(id); i != kNone && !records_[i].ended) MarkEnded(i);
    // Reaping may resume waiters that start routines; indices stay valid meanwhile
    // (records move only at depth 0) and the ids were moved out of the map.
    for (const uint64_t id : ids)
        if (const size_t i = IndexOf(id); i != kNone && records_[i].ended && records_[i].frame) Reap(i);
    Leave(false);
}

void RoutineScheduler::StopEverything() {
    ++depth_;
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) MarkEnded(i);
    ReapMarked(count);
    Leave(false);
}

size_t RoutineScheduler::RunningCount(const void* owner) const {
    const std::vector<uint64_t>* ids = IdsOf(owner);
    if (!ids) return 0;
    return static_cast<size_t>(std::count_if(ids->begin(), ids->end(), [this](uint64_t id) {
        const size_t i = IndexOf(id);
        return i != kNone && !records_[i].ended;
    }));
}

const std::vector<uint64_t>* RoutineScheduler::IdsOf(const void* owner) const {
    const auto it = byOwner_.find(owner);
    return it == byOwner_.end() ? nullptr : &it->second;
}

void RoutineScheduler::ResumeFrameWaiters() {
    if (inFramePass_) {
        Log::Error("RoutineScheduler: the routine phase was run again from inside itself; ignored");
        return;
    }
    // Two routine phases with no end of frame between them: the second is a new frame.
    if (framePassDone_) ++frame_;
    ++depth_;
    inFramePass_ = true;
    // Routines started during the pass sit beyond count and wait for the next one.
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        if (FrameWaitIsOver(i)) Resume(i);
    }
    inFramePass_ = false;
    framePassDone_ = true;
    Leave(true);
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (inEndPass_) {
        Log::Error("RoutineScheduler: the end-of-frame phase was run again from inside itself; ignored");
        return;
    }
    ++endPass_;
    ++depth_;
    inEndPass_ = true;
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        const Record& r = records_[i];
        if (!r.ended && !r.running && r.wait == WaitKind::EndOfFrame && r.waitStamp < endPass_) Resume(i);
    }
    inEndPass_ = false;
    ++frame_;
    framePassDone_ = false;
    Leave(true);
}

// ---- waits, called from inside the awaiting routine ----

void RoutineScheduler::BeginWait(const detail::RoutinePromise& promise, const detail::WaitRequest& request) {
    const size_t index = IndexOf(promise);
    if (index == kNone || records_[index].ended) return;
    Record& r = records_[index];
    WaitKind kind = request.kind;
    switch (kind) {
        case WaitKind::ScaledSeconds:
        case WaitKind::RealSeconds:
            if (std::isnan(request.seconds)) {
                Log::Warning(Describe(r) + " waits NaN seconds; waiting one frame instead");
                kind = WaitKind::NextFrame;
            } else if (request.seconds <= 0) {
                kind = WaitKind::NextFrame;
            } else {
                const double now = kind == WaitKind::ScaledSeconds ? clock_.scaledTime : clock_.realTime;
                r.until = now + request.seconds;
            }
            break;
        case WaitKind::Until:
        case WaitKind::While:
            if (!request.condition || !*request.condition) {
                Log::Warning(Describe(r) + " waits on an empty condition; resuming next frame");
                kind = WaitKind::NextFrame;
            } else {
                r.condition = request.condition;
            }
            break;
        default:
            break;
    }
    r.wait = kind;
    r.waitStamp = kind == WaitKind::EndOfFrame ? endPass_ : frame_;
}

bool RoutineScheduler::AwaitChild(const detail::RoutinePromise& promise, Routine child) {
    const size_t parent = IndexOf(promise);
    // Stopped meanwhile: suspend here so the frame can be cleaned up.
    if (parent == kNone || records_[parent].ended) return true;
    if (!child) {
        Log::Error(Describe(records_[parent]) + " awaits an empty routine; continuing");
        return false;
    }
    const uint64_t parentId = records_[parent].id;
    const size_t index = Add(records_[parent].owner, {}, child.Release(), parentId);
    records_[parent].wait = WaitKind::Child;
    records_[parent].awaitedId = records_[index].id;
    // The parent counts as running while its child runs, so the child's end cannot
    // resume it from in here; indices are stable until the outermost call returns.
    Resume(index);
    Record& p = records_[parent];
    if (p.ended) return true;
    if (records_[index].ended) {
        p.wait = WaitKind::Running;
        p.awaitedId = 0;
        // A loop over children that end at once would otherwise grow the records
        // until the next compaction; the last record is referenced by no one.
        if (index + 1 == records_.size() && !records_[index].frame) {
            if (const auto entry = byOwner_.find(records_[index].owner); entry != byOwner_.end()) {
                std::vector<uint64_t>& ids = entry->second;
                if (!ids.empty() && ids.back() == records_[index].id) ids.pop_back();
                if (ids.empty()) byOwner_.erase(entry);
            }
            records_.pop_back();
            --dead_;
        }
        return false;
    }
    return true;
}

bool RoutineScheduler::AwaitHandle(const detail::RoutinePromise& promise, const RoutineHandle& target) {
    const size_t index = IndexOf(promise);
    if (index == kNone || records_[index].ended) return true;
    Record& r = records_[index];
    if (!target.IsRunning()) return false;
    if (target.Id() == r.id) {
        Log::Error(Describe(r) + " awaits its own handle, which would never end; continuing");
        return false;
    }
    if (target.status_->scheduler != this) {
        r.wait = WaitKind::ForeignHandle;
        r.awaitedStatus = target.status_;
        r.waitStamp = frame_;
        return true;
    }
    r.wait = WaitKind::Handle;
    r.awaitedId = target.Id();
    handleWaits_.push_back({target.Id(), r.id});
    return true;
}

// ---- running ----

size_t RoutineScheduler::Add(const void* owner, std::string name, Routine::Frame frame, uint64_t parentId) {
    Record r;
    r.id = g_nextRoutineId.fetch_add(1, std::memory_order_relaxed);
    r.frame = frame;
    r.owner = owner;
    r.name = std::move(name);
    r.parentId = parentId;
    r.status = std::make_shared<detail::RoutineStatus>(detail::RoutineStatus{r.id, this, true});
    detail::RoutinePromise& promise = frame.promise();
    promise.scheduler = this;
    promise.id = r.id;
    promise.index = records_.size();
    byOwner_[owner].push_back(r.id);
    records_.push_back(std::move(r));
    ++live_;
    return records_.size() - 1;
}

size_t RoutineScheduler::IndexOf(uint64_t id) const {
    const auto it = std::lower_bound(records_.begin(), records_.end(), id,
                                     [](const Record& r, uint64_t value) { return r.id < value; });
    if (it == records_.end() || it->id != id) return kNone;
    return static_cast<size_t>(it - records_.begin());
}

size_t RoutineScheduler::IndexOf(const detail::RoutinePromise& promise) const {
    if (promise.index < records_.size() && records_[promise.index].id == promise.id) return promise.index;
    return IndexOf(promise.id);
}

void RoutineScheduler::Resume(size_t index) {
    Record& r = records_[index];
    r.running = true;
    r.wait = WaitKind::Running;
    const Routine::Frame frame = r.frame;
    frame.resume();
    // The vector may have grown while it ran: look the record up again.
    records_[index].running = false;
    if (frame.done()) {
        if (frame.promise().error) ReportError(index, frame.promise().error);
        MarkEnded(index);
    }
    if (records_[index].ended) ReapFromStopped(index);
}

bool RoutineScheduler::FrameWaitIsOver(size_t index) {
    const Record& r = records_[index];
    if (r.ended || r.running) return false;
    switch (r.wait) {
        case WaitKind::NextFrame:
            return r.waitStamp < frame_;
        case WaitKind::ScaledSeconds:
            return r.waitStamp < frame_ && clock_.scaledTime >= r.until;
        case WaitKind::RealSeconds:
            return r.waitStamp < frame_ && clock_.realTime >= r.until;
        case WaitKind::Until:
        case WaitKind::While:
            return r.waitStamp < frame_ && ConditionHolds(index);
        case WaitKind::ForeignHandle:
            return !r.awaitedStatus || !r.awaitedStatus->running;
        default:
            return false;
    }
}

bool RoutineScheduler::ConditionHolds(size_t index) {
    Record& r = records_[index];
    const std::function<bool()>& condition = *r.condition;
    const bool until = r.wait == WaitKind::Until;
    // The condition lives in the routine's frame: while it runs, a stop must not
    // destroy that frame.
    r.running = true;
    bool value = false;
    std::exception_ptr error;
    try {
        value = condition();
    } catch (...) {
        error = std::current_exception();
    }
    records_[index].running = false;
    if (error) {
        ReportError(index, error);
        MarkEnded(index);
    }
    if (records_[index].ended) {
        ReapFromStopped(index);
        return false;
    }
    return until ? value : !value;
}

void RoutineScheduler::ReportError(size_t index, const std::exception_ptr& error) const {
    Log::Error(Describe(records_[index]) + " ended by an exception: " + ExceptionText(error));
}

std::string RoutineScheduler::Describe(const Record& record) const {
    auto label = [](const Record& r) {
        std::string text = "routine #" + std::to_string(r.id);
        if (!r.name.empty()) text += " '" + r.name + "'";
        return text;
    };
    std::string text = label(record);
    // A nested routine has no name of its own: name the routine it was started from.
    const Record* top = &record;
    for (size_t guard = 0; top->parentId != 0 && guard < records_.size(); ++guard) {
        const size_t parent = IndexOf(top->parentId);
        if (parent == kNone) break;
        top = &records_[parent];
    }
    if (top != &record) text += " (nested in " + label(*top) + ")";
    return text;
}

// ---- ending ----

void RoutineScheduler::MarkEnded(size_t index) {
    // Stopping a routine also ends the nested routine it waits on, and so on down.
    while (index != kNone) {
        Record& r = records_[index];
        if (r.ended) return;
        r.ended = true;
        r.status->running = false;
        --live_;
        if (r.wait == WaitKind::Handle) RemoveHandleWait(r.id);
        index = r.wait == WaitKind::Child ? IndexOf(r.awaitedId) : kNone;
    }
}

size_t RoutineScheduler::NestedChildWithFrame(size_t index) const {
    const Record& r = records_[index];
    if (r.wait != WaitKind::Child) return kNone;
    const size_t child = IndexOf(r.awaitedId);
    return child != kNone && records_[child].frame ? child : kNone;
}

void RoutineScheduler::ReapFromStopped(size_t index) {
    // An ended parent whose child was still executing was left for now; start from
    // the outermost such parent so the whole chain goes, innermost first.
    size_t top = index;
    for (size_t guard = 0; guard < records_.size(); ++guard) {
        const Record& r = records_[top];
        if (r.parentId == 0) break;
        const size_t parent = IndexOf(r.parentId);
        if (parent == kNone) break;
        const Record& p = records_[parent];
        if (!p.ended || !p.frame || p.wait != WaitKind::Child || p.awaitedId != r.id) break;
        top = parent;
    }
    Reap(top);
}

void RoutineScheduler::Reap(size_t index) {
    if (!records_[index].ended || !records_[index].frame || records_[index].running) return;
    // A child may hold references into its parent's frame: it goes first, and the
    // parent waits while the child still executes.
    const size_t child = NestedChildWithFrame(index);
    if (child != kNone) Reap(child);
    const Record& r = records_[index];
    if (!r.frame || r.running || NestedChildWithFrame(index) != kNone) return;
    DestroyFrame(index);
}

void RoutineScheduler::DestroyFrame(size_t index) {
    Record& r = records_[index];
    const Routine::Frame frame = std::exchange(r.frame, {});
    const uint64_t id = r.id;
    const uint64_t parentId = r.parentId;
    r.condition = nullptr;
    r.awaitedStatus.reset();
    ++dead_;
    // The frame's locals may call back into the scheduler from their destructors.
    frame.destroy();
    WakeWaitersOf(id, parentId);
}

void RoutineScheduler::WakeWaitersOf(uint64_t id, uint64_t parentId) {
    if (parentId != 0) {
        const size_t parent = IndexOf(parentId);
        if (parent != kNone) {
            const Record& p = records_[parent];
            if (!p.ended && !p.running && p.wait == WaitKind::Child && p.awaitedId == id) Resume(parent);
        }
    }
    // Waiters resume in the order they began waiting; each resume may change the list.
    for (size_t i = 0; i < handleWaits_.size();) {
        if (handleWaits_[i].targetId != id) {
            ++i;
            continue;
        }
        const uint64_t waiterId = handleWaits_[i].waiterId;
        handleWaits_.erase(handleWaits_.begin() + static_cast<std::ptrdiff_t>(i));
        const size_t waiter = IndexOf(waiterId);
        if (waiter != kNone) {
            const Record& w = records_[waiter];
            if (!w.ended && !w.running && w.wait == WaitKind::Handle && w.awaitedId == id) Resume(waiter);
        }
        i = 0;
    }
}

void RoutineScheduler::ReapMarked(size_t count) {
    for (size_t i = 0; i < count && i < records_.size(); ++i) {
        if (records_[i].ended && records_[i].frame) Reap(i);
    }
}

void RoutineScheduler::RemoveHandleWait(uint64_t waiterId) {
    std::erase_if(handleWaits_, [waiterId](const HandleWait& w) { return w.waiterId == waiterId; });
}

// ---- housekeeping ----

void RoutineScheduler::Leave(bool passEnded) {
    if (--depth_ > 0 || dead_ == 0) return;
    // Outside passes compaction is amortised; each pass already walks every record.
    if (passEnded || dead_ * 2 >= records_.size()) Compact();
}

void RoutineScheduler::Compact() {
    std::vector<const void*> touched;  // owners that lose records
    size_t out = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].ended && !records_[i].frame) {
            touched.push_back(records_[i].owner);
            continue;
        }
        if (out != i) records_[out] = std::move(records_[i]);
        if (records_[out].frame) records_[out].frame.promise().index = out;
        ++out;
    }
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(out), records_.end());
    dead_ = 0;
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const void* owner : touched) {
        const auto it = byOwner_.find(owner);
        if (it == byOwner_.end()) continue;
        std::erase_if(it->second, [this](uint64_t id) { return IndexOf(id) == kNone; });
        if (it->second.empty()) byOwner_.erase(it);
    }
}

}  // namespace engine
