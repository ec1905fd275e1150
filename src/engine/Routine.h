// Frame-stepped routines: a component member function returning engine::Routine
// is a coroutine that the RoutineScheduler resumes frame by frame. Inside it,
// co_await one of the waits below, another Routine (runs as a nested child) or a
// RoutineHandle (waits until that routine ends).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineScheduler;

// Resume in the routine phase of the next frame.
struct NextFrame {};
// Resume once scaled engine time reaches start + seconds; zero or less waits one frame.
struct WaitForSeconds {
    float seconds;
};
// As WaitForSeconds, on real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
};

namespace detail {

// g++ 12 destroys the captures of a lambda written inside a co_await expression
// twice, and likewise the members of an aggregate temporary there: a double free
// once they own memory. So condition waits are not aggregates, and a lambda written
// in place may capture only what needs no destruction (this, pointers,
// references, handles); a lambda named before the co_await may capture anything.
// The same holds for arguments of a nested routine: name such temporaries first.
template <class F>
inline constexpr bool kConditionSafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
    std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;

template <class F>
concept Condition = std::is_constructible_v<std::function<bool()>, F>;

struct ConditionWait {
    ConditionWait() = default;
    template <Condition F>
    ConditionWait(F&& condition) : condition(std::forward<F>(condition)) {
        static_assert(kConditionSafeInCoAwait<F>,
                      "this lambda's captures would be destroyed twice (g++ 12 coroutine fault): "
                      "capture only this/pointers/references, or name the lambda before the co_await");
    }
    std::function<bool()> condition;
};

}  // namespace detail

// Resume in the first routine phase (from the next frame on) where the condition holds.
struct WaitUntil : detail::ConditionWait {
    using ConditionWait::ConditionWait;
};
// Resume in the first routine phase (from the next frame on) where the condition fails.
struct WaitWhile : detail::ConditionWait {
    using ConditionWait::ConditionWait;
};
// Resume in the end-of-frame phase of this frame.
struct WaitForEndOfFrame {};

namespace detail {

// Shared between a routine's record and its handles, so a handle stays safe to
// read after the routine (or even its scheduler) is gone.
struct RoutineStatus {
    uint64_t id = 0;
    const RoutineScheduler* scheduler = nullptr;  // identity only, never dereferenced
    bool running = true;
};

}  // namespace detail

// A weak reference to a started routine: reads not running once it has ended or
// been stopped. An empty handle is never running.
class RoutineHandle {
  public:
    RoutineHandle() = default;

    bool IsRunning() const { return status_ && status_->running; }
    explicit operator bool() const { return IsRunning(); }
    // 0 for an empty handle; ids are unique across all schedulers.
    uint64_t Id() const { return status_ ? status_->id : 0; }

  private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<const detail::RoutineStatus> status)
        : status_(std::move(status)) {}
    std::shared_ptr<const detail::RoutineStatus> status_;
};

namespace detail {
struct RoutinePromise;
}

// The coroutine return type. Created suspended: nothing in the body runs until a
// scheduler starts it. Move-only; a routine dropped without being started is
// simply destroyed.
class Routine {
  public:
    using promise_type = detail::RoutinePromise;
    using Frame = std::coroutine_handle<detail::RoutinePromise>;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // False for a default-constructed or moved-from routine.
    explicit operator bool() const { return static_cast<bool>(frame_); }

  private:
    friend struct detail::RoutinePromise;
    friend class RoutineScheduler;
    explicit Routine(Frame frame) : frame_(frame) {}
    Frame Release() { return std::exchange(frame_, {}); }

    Frame frame_;
};

namespace detail {

enum class WaitKind : uint8_t {
    None,           // started, not yet run
    Running,        // executing (or finished)
    NextFrame,      // next frame's routine phase
    ScaledSeconds,  // scaled time reaches a target
    RealSeconds,    // real time reaches a target
    Until,          // condition holds
    While,          // condition fails
    EndOfFrame,     // this frame's end-of-frame phase
    Child,          // a nested routine ends
    Handle,         // a routine of this scheduler ends
    ForeignHandle,  // a routine of another scheduler ends (polled each frame)
};

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    const std::function<bool()>* condition = nullptr;  // lives in the awaiting frame
};

// Suspends the routine and registers the wait with its scheduler.
struct WaitAwaiter {
    RoutinePromise& promise;
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Starts a nested routine; the awaiting routine continues when it ends.
struct ChildAwaiter {
    RoutinePromise& promise;
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

// Waits until a started routine ends; one already ended does not suspend.
struct HandleAwaiter {
    RoutinePromise& promise;
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    bool await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    RoutineScheduler* scheduler = nullptr;  // set when started
    uint64_t id = 0;
    size_t index = 0;  // the scheduler's record slot, kept current by the scheduler
    std::exception_ptr error;

    Routine get_return_object() noexcept { return Routine(Routine::Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Only the waits the scheduler knows can be awaited; anything else does not compile.
    WaitAwaiter await_transform(NextFrame) noexcept { return {*this, {WaitKind::NextFrame}}; }
    WaitAwaiter await_transform(WaitForSeconds w) noexcept {
        return {*this, {WaitKind::ScaledSeconds, w.seconds}};
    }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) noexcept {
        return {*this, {WaitKind::RealSeconds, w.seconds}};
    }
    // By reference: the condition stays in this frame for as long as the wait lasts.
    WaitAwaiter await_transform(const WaitUntil& w) noexcept {
        return {*this, {WaitKind::Until, 0, &w.condition}};
    }
    WaitAwaiter await_transform(const WaitWhile& w) noexcept {
        return {*this, {WaitKind::While, 0, &w.condition}};
    }
    WaitAwaiter await_transform(WaitForEndOfFrame) noexcept { return {*this, {WaitKind::EndOfFrame}}; }
    ChildAwaiter await_transform(Routine&& child) noexcept { return {*this, std::move(child)}; }
    HandleAwaiter await_transform(RoutineHandle target) noexcept { return {*this, std::move(target)}; }
};

}  // namespace detail

inline Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

inline Routine::~Routine() {
    if (frame_) frame_.destroy();
}

}  // namespace engine
