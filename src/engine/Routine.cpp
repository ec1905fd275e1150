#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace engine::detail {

// A frame only executes once a scheduler has started it, so the scheduler is set.

void WaitAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    promise.scheduler->BeginWait(promise, request);
}

bool ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    return promise.scheduler->AwaitChild(promise, std::move(child));
}

bool HandleAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    return promise.scheduler->AwaitHandle(promise, target);
}

}  // namespace engine::detail
