/*
 * Holds the waiting loop as a free routine that works on the shared flag alone, without touching
 * the waiter object.
 */
#include "kit/util/CoroutineWaiter.h"

namespace Quillnest::Util {

namespace {
// The pointer is taken by value so that the suspended routine owns a share of the flag; a
// reference could dangle once the waiter is gone. Setting the flag back to true right after the
// loop, with no suspension between, is what lets one signal release only one routine.
engine::Routine WaitForClearedFlag(std::shared_ptr<bool> isWait) {
    while (*isWait) co_await engine::NextFrame{};
    *isWait = true;
}
}  // namespace

engine::Routine CoroutineWaiter::Wait() {
    return WaitForClearedFlag(_isWait);
}

}  // namespace Quillnest::Util
