// Event: order, arguments, ids, owner-bound listeners, and listeners that change
// the listener list (or destroy the event) while it is being invoked.
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Stands in for a weak object handle: reads false once its target is destroyed.
struct FakeHandle {
    // A weak pointer does not keep its target alive, so a test's own shared_ptr is the sole owner
    // and resetting it makes the handle read false at once.
    std::weak_ptr<int> target;
    explicit operator bool() const { return !target.expired(); }
};

TEST(EventTest, ListenersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> calls;
    e.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    e.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    // The literal becomes a temporary string that lives until Invoke returns, long enough for both
    // listeners to read it by reference. The first builds "a" + "7" + "x".
    e.Invoke(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(EventTest, EveryListenerSeesTheSameByValueArgument) {
    Event<std::string> e;
    std::vector<std::string> seen;
    // A listener that moves from its copy must not empty the next listener's one.
    e.Subscribe([&](std::string s) { seen.push_back(std::move(s)); });
    e.Subscribe([&](std::string s) { seen.push_back(std::move(s)); });
    e.Invoke("payload");
    EXPECT_EQ(seen, (std::vector<std::string>{"payload", "payload"}));
}

TEST(EventTest, AliasesAndEmptyEvent) {
    VoidEvent v;
    FloatEvent f;
    EXPECT_EQ(v.Count(), 0u);
    v.Invoke();  // no listeners: nothing happens
    float got = 0;
    f.Subscribe([&](float x) { got = x; });
    f.Invoke(2.5f);
    // 2.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(got, 2.5f);
}

TEST(EventTest, UnsubscribeByIdReportsWhetherItRemovedSomething) {
    VoidEvent e;
    int a = 0, b = 0;
    auto idA = e.Subscribe([&] { ++a; });
    auto idB = e.Subscribe([&] { ++b; });
    EXPECT_NE(idA, idB);
    EXPECT_NE(idA, 0u);
    EXPECT_EQ(e.Count(), 2u);
    EXPECT_TRUE(e.Unsubscribe(idA));
    // An id works once: its listener is already gone, so the second removal finds nothing and the
    // count stays at 1.
    EXPECT_FALSE(e.Unsubscribe(idA));
    EXPECT_FALSE(e.Unsubscribe(0));
    EXPECT_FALSE(e.Unsubscribe(999));
    EXPECT_EQ(e.Count(), 1u);
    e.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    e.Clear();
    EXPECT_EQ(e.Count(), 0u);
    e.Invoke();
    EXPECT_EQ(b, 1);
    // This id was never passed to Unsubscribe, but Clear has already removed its listener, so
    // there is nothing left to report.
    EXPECT_FALSE(e.Unsubscribe(idB));
}

TEST(EventTest, EmptyFunctionIsNotSubscribed) {
    VoidEvent e;
    // Id 0 means nothing was subscribed, so it must never be given to a real listener. Calling an
    // empty std::function would throw std::bad_function_call, which is why it is turned away here
    // and not at Invoke.
    EXPECT_EQ(e.Subscribe(std::function<void()>{}), 0u);
    EXPECT_EQ(e.Count(), 0u);
}

TEST(EventTest, IdsAreNotReusedAfterClear) {
    VoidEvent e;
    auto first = e.Subscribe([] {});
    e.Clear();
    auto second = e.Subscribe([] {});
    EXPECT_NE(first, second);
    // If Clear restarted the numbering, this stale id would match the second listener and remove
    // it by mistake.
    EXPECT_FALSE(e.Unsubscribe(first));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ListenerAddedDuringDispatchWaitsForTheNextInvoke) {
    VoidEvent e;
    int added = 0;
    e.Subscribe([&] { e.Subscribe([&] { ++added; }); });
    e.Invoke();
    EXPECT_EQ(added, 0);
    // The new listener counts as soon as it is subscribed, even though the running Invoke passes
    // it over.
    EXPECT_EQ(e.Count(), 2u);
    e.Invoke();  // the one added first runs; a second one is added
    EXPECT_EQ(added, 1);
    EXPECT_EQ(e.Count(), 3u);
}

TEST(EventTest, ListenerMayUnsubscribeItselfDuringDispatch) {
    VoidEvent e;
    std::vector<int> calls;
    // Declared ahead of the lambda and captured by reference, because the id is known only after
    // Subscribe returns. By the time Invoke runs the listener, it holds the real value.
    VoidEvent::ListenerId self = 0;
    e.Subscribe([&] { calls.push_back(1); });
    self = e.Subscribe([&] {
        calls.push_back(2);
        EXPECT_TRUE(e.Unsubscribe(self));
    });
    e.Subscribe([&] { calls.push_back(3); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, RemovalDuringDispatchTable) {
    // Listener 0 removes listener `victim` during the first Invoke.
    struct Case {
        size_t victim;
        std::vector<int> firstRun;
    };
    const Case cases[] = {
        {0, {0, 1, 2}},  // itself: already running, the rest go on
        {1, {0, 2}},     // the next one: not called
        {2, {0, 1}},     // the last one: not called
    };
    for (const Case& c : cases) {
        VoidEvent e;
        std::vector<int> calls;
        // Sized up front so the first listener can read any slot through its reference. All three
        // ids are filled in before Invoke starts.
        std::vector<VoidEvent::ListenerId> ids(3);
        bool removed = false;
        ids[0] = e.Subscribe([&] {
            calls.push_back(0);
            if (!removed) {
                removed = true;
                e.Unsubscribe(ids[c.victim]);
            }
        });
        ids[1] = e.Subscribe([&] { calls.push_back(1); });
        ids[2] = e.Subscribe([&] { calls.push_back(2); });
        e.Invoke();
        EXPECT_EQ(calls, c.firstRun) << "victim " << c.victim;
        EXPECT_EQ(e.Count(), 2u);
    }
}

// If removal closed the gap at once, listener 2 would slide from index 2 to index 1, and a loop
// stepping on to index 2 would miss it.
TEST(EventTest, RemovingAnEarlierListenerDuringDispatchSkipsNobody) {
    VoidEvent e;
    std::vector<int> calls;
    VoidEvent::ListenerId first = e.Subscribe([&] { calls.push_back(0); });
    e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(first);
    });
    e.Subscribe([&] { calls.push_back(2); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
}

TEST(EventTest, ClearDuringDispatchStopsTheRest) {
    VoidEvent e;
    std::vector<int> calls;
    e.Subscribe([&] { calls.push_back(0); });
    e.Subscribe([&] {
        calls.push_back(1);
        // The listener still uses its captures after this call, so the event has to keep the
        // running function alive until it returns, even though the list has been cleared.
        e.Clear();
        e.Subscribe([&] { calls.push_back(9); });  // added after the clear: next Invoke
    });
    e.Subscribe([&] { calls.push_back(2); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(e.Count(), 1u);
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 9}));
}

TEST(EventTest, NestedInvokeRunsAFullDispatch) {
    Event<int> e;
    std::vector<int> calls;
    e.Subscribe([&](int depth) {
        calls.push_back(depth * 10);
        if (depth == 0) e.Invoke(1);
    });
    e.Subscribe([&](int depth) { calls.push_back(depth * 10 + 1); });
    e.Invoke(0);
    // The outer call records 0, then the nested one runs both listeners with depth 1 and records
    // 10 and 11. Only then does the outer call reach its second listener and record 1.
    EXPECT_EQ(calls, (std::vector<int>{0, 10, 11, 1}));
}

TEST(EventTest, RemovalInNestedInvokeIsSeenByTheOuterOne) {
    VoidEvent e;
    std::vector<int> calls;
    VoidEvent::ListenerId last = 0;
    bool nested = false;
    e.Subscribe([&] {
        calls.push_back(0);
        // The flag stops endless recursion: the nested call enters this listener again, finds it
        // set and only records 0.
        if (!nested) {
            nested = true;
            e.Invoke();
            // The nested Invoke has finished by now and has already called the last listener once.
            // The outer one has yet to reach it and must skip it, so 1 appears a single time.
            e.Unsubscribe(last);
        }
    });
    last = e.Subscribe([&] { calls.push_back(1); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ListenerMayDestroyTheEvent) {
    auto e = std::make_unique<VoidEvent>();
    int after = 0;
    // Invoke is still on the stack when its event is deleted, so after this listener returns it
    // must not touch the event's own members.
    e->Subscribe([&] { e.reset(); });
    e->Subscribe([&] { ++after; });
    e->Invoke();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(after, 0);  // the destroyed event's listeners are cleared
}

TEST(EventTest, OwnerBoundListenerIsDroppedOnceItsOwnerIsGone) {
    VoidEvent e;
    auto owner = std::make_shared<int>(1);
    int bound = 0, free = 0;
    e.Subscribe(FakeHandle{owner}, [&] { ++bound; });
    e.Subscribe([&] { ++free; });
    e.Invoke();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(e.Count(), 2u);
    owner.reset();
    // The count drops with no Invoke in between, so Count itself has to leave out listeners whose
    // owner has gone.
    EXPECT_EQ(e.Count(), 1u);
    e.Invoke();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(free, 2);
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, OwnerDestroyedDuringDispatchIsSkipped) {
    VoidEvent e;
    auto owner = std::make_shared<int>(1);
    int bound = 0;
    e.Subscribe([&] { owner.reset(); });
    // The owner is still alive here and when Invoke begins. It dies in the first listener, so the
    // handle has to be tested just before each call, not once at the start.
    e.Subscribe(FakeHandle{owner}, [&] { ++bound; });
    e.Invoke();
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(e.Count(), 1u);  // the listener that reset the owner
}

TEST(EventTest, ManyDeadOwnersDoNotPileUp) {
    VoidEvent e;
    int live = 0;
    for (int i = 0; i < 1000; ++i) {
        // The owner is local to the loop body, so it expires at the end of each pass, before the
        // next Subscribe.
        auto owner = std::make_shared<int>(i);
        e.Subscribe(FakeHandle{owner}, [&] { ++live; });
    }  // every owner dies at once
    auto keeper = std::make_shared<int>(0);
    e.Subscribe(FakeHandle{keeper}, [&] { ++live; });
    EXPECT_EQ(e.Count(), 1u);
    e.Invoke();
    EXPECT_EQ(live, 1);
}

TEST(EventTest, CopyStartsWithoutListenersAndMoveCarriesThem) {
    VoidEvent a;
    int calls = 0;
    a.Subscribe([&] { ++calls; });

    VoidEvent copy(a);
    EXPECT_EQ(copy.Count(), 0u);
    copy.Invoke();
    EXPECT_EQ(calls, 0);

    VoidEvent assigned;
    assigned.Subscribe([&] { calls += 100; });
    // Copying passes on no listeners in either form: a constructed copy starts empty, and an
    // assigned one is left as it was.
    assigned = a;  // keeps its own listener
    EXPECT_EQ(assigned.Count(), 1u);

    VoidEvent moved(std::move(a));
    EXPECT_EQ(moved.Count(), 1u);
    moved.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.Count(), 0u);  // NOLINT(bugprone-use-after-move): moved-from is empty
    a.Invoke();

    assigned = std::move(moved);
    EXPECT_EQ(assigned.Count(), 1u);
    assigned.Invoke();
    // Move assignment replaces the target's own listener. Had the one adding 100 survived, the
    // total would have gone from 1 to 102 instead of 2.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
