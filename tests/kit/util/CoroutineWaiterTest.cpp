// The wait flag between routines: one release per signal.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "kit/util/CoroutineWaiter.h"
#include "support/EngineFixture.h"

namespace {

using Quillnest::Util::CoroutineWaiter;

// Runs routines on a Host component and checks when a CoroutineWaiter lets them go on. Each
// routine waits once and then raises a counter, so the counter tells how many were released. Step
// supplies the frames in which a waiting routine can look at the flag again.
class Host : public engine::Component {};

// The waiter must be alive when the body starts and calls Wait, and done must outlive the routine.
engine::Routine WaitThenCount(CoroutineWaiter* waiter, int* done) {
    co_await waiter->Wait();
    ++*done;
}

class CoroutineWaiterTest : public testing_support::EngineTest {
  protected:
    Host* host() {
        if (!host_) host_ = engine::GameObject::Create("Host")->AddComponent<Host>();
        return host_;
    }
    Host* host_ = nullptr;
};

TEST_F(CoroutineWaiterTest, WaitsUntilSignalledThenRearms) {
    CoroutineWaiter waiter;
    int done = 0;
    auto handle = host()->StartCoroutine(WaitThenCount(&waiter, &done));
    Step(5);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(handle.IsRunning());
    waiter.Signal();
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(waiter.IsWaiting()) << "the flag is armed again";
}

TEST_F(CoroutineWaiterTest, SignalBeforeWaitEndsAtTheFirstStep) {
    CoroutineWaiter waiter;
    waiter.Signal();
    int done = 0;
    host()->StartCoroutine(WaitThenCount(&waiter, &done));
    // There is no Step before this check, so StartCoroutine itself must run the body through the
    // wait.
    EXPECT_EQ(done, 1) << "checked at once when it starts";
}

TEST_F(CoroutineWaiterTest, TwoWaitersAreReleasedOnePerSignal) {
    CoroutineWaiter waiter;
    int done = 0;
    host()->StartCoroutine(WaitThenCount(&waiter, &done));
    host()->StartCoroutine(WaitThenCount(&waiter, &done));
    Step();
    waiter.Signal();
    // Extra frames give the second routine a chance to slip through on the same signal; the count
    // must stay at one.
    Step(3);
    EXPECT_EQ(done, 1);
    waiter.Signal();
    Step();
    EXPECT_EQ(done, 2);
}

TEST_F(CoroutineWaiterTest, RoutineOutlivingItsWaiterIsSafe) {
    auto waiter = std::make_unique<CoroutineWaiter>();
    auto handle = host()->StartCoroutine(waiter->Wait());
    waiter.reset();
    Step(3);
    EXPECT_TRUE(handle.IsRunning()) << "still waiting on the shared flag, never released";
}

}  // namespace
