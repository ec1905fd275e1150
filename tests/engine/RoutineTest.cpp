// Routines and their scheduler: every wait against a clock the test advances,
// stopping from outside and from inside, nested routines, awaited handles and
// exceptions. The test body plays the part of late update: between the routine
// phase and the end of frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

// Writes "~name" to the trace when its routine's frame is destroyed.
struct FrameGuard {
    // Not owned. The trace must outlive the routine's frame, since the destructor writes to it.
    Trace* trace;
    const char* name;
    ~FrameGuard() { trace->push_back(std::string("~") + name); }
};

// Counts before it waits, so the count is 1 as soon as the routine is started and grows by one
// with each resume. The loop has no exit, so the routine runs until it is stopped.
Routine CountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

Routine GuardedCount(Trace* trace, const char* name, int* count) {
    // The loop below does not end, so "~name" can appear only when the suspended frame is
    // destroyed from outside.
    FrameGuard guard{trace, name};
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

// Waits the given number of frames, then ends.
Routine FramesThenEnd(Trace* trace, const char* name, int frames) {
    // Declared first, so "~name" follows "name end" when the routine runs to its end. If it is
    // stopped while waiting, "~name" appears without the "end" line.
    FrameGuard guard{trace, name};
    trace->push_back(std::string(name) + " start");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    trace->push_back(std::string(name) + " end");
}

Routine ParentOf(Trace* trace, int childFrames) {
    FrameGuard guard{trace, "parent"};
    trace->push_back("parent start");
    // The child runs inside this await. With childFrames at 0 it ends without a wait, and the
    // parent goes straight on.
    co_await FramesThenEnd(trace, "child", childFrames);
    trace->push_back("parent resumed");
    co_await NextFrame{};
    trace->push_back("parent end");
}

// The handle is taken by value, so the routine's frame keeps its own copy and the caller's may go
// away while this one waits.
Routine AwaitHandle(Trace* trace, RoutineHandle target, const char* name) {
    co_await target;
    trace->push_back(name);
}

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetConsoleOutput(false);
        // The callback holds the fixture's address, so TearDown has to unsubscribe it before the
        // fixture is destroyed.
        logId_ = Log::Subscribe([this](const LogEntry& e) { logs_.push_back(e); });
        clock_ = {100.0, 100.0};  // waits measure from when they start, not from zero
        scheduler_.SetClock(clock_);
        scheduler_.ResumeFrameWaiters();  // frame 0 is past its routine phase
    }
    void TearDown() override {
        Log::Unsubscribe(logId_);
        Log::SetConsoleOutput(true);
    }

    // From this frame's late update to the next one's: end of frame, the clock
    // moves on, the next routine phase.
    void Frame(double scaledDelta = 0.5, double realDelta = 0.5) {
        scheduler_.ResumeEndOfFrame();
        clock_.scaledTime += scaledDelta;
        clock_.realTime += realDelta;
        // The new time has to be set before the routine phase runs, since the time waits resumed
        // in that phase are judged against it.
        scheduler_.SetClock(clock_);
        scheduler_.ResumeFrameWaiters();
    }

    // Builds a new list on each call, in the order the entries were logged, so a count or an index
    // taken from it reflects the log at that moment.
    std::vector<std::string> Lines(LogLevel level) const {
        std::vector<std::string> lines;
        for (const LogEntry& e : logs_)
            if (e.level == level) lines.push_back(e.message);
        return lines;
    }

    // Declared before the scheduler: frames destroyed by it still write here.
    Trace trace_;
    std::vector<LogEntry> logs_;
    int logId_ = 0;
    RoutineClock clock_;
    RoutineScheduler scheduler_;
    // Only the addresses of the two owners matter. They are separate objects, so their addresses
    // differ although both hold 0.
    const int ownerA_ = 0;
    const int ownerB_ = 0;
};

// ---- starting and the frame phases ----

TEST_F(RoutineTest, RoutineIsCreatedSuspendedAndCanBeDroppedUnstarted) {
    int count = 0;
    {
        Routine routine = CountFrames(&count);
        EXPECT_TRUE(routine);
        // Moving leaves the source empty and hands over the suspended frame. That frame is
        // destroyed at the end of this block without its body having run, which is why the count
        // stays 0.
        Routine moved = std::move(routine);
        EXPECT_FALSE(routine);
        EXPECT_TRUE(moved);
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
}

TEST_F(RoutineTest, StartRunsAtOnceAndNextFrameResumesOncePerFrame) {
    int count = 0;
    // Start runs the body up to its first wait before it returns, so the count is already 1 on the
    // next line.
    const RoutineHandle handle = scheduler_.Start(&ownerA_, CountFrames(&count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_NE(handle.Id(), 0u);
    for (int expected = 2; expected <= 4; ++expected) {
        Frame();
        EXPECT_EQ(count, expected);
    }
}

TEST_F(RoutineTest, RoutineStartedBeforeThisFramesPhaseWaitsForTheNextFrames) {
    scheduler_.ResumeEndOfFrame();  // now in frame 1, before its routine phase
    int count = 0;
    scheduler_.Start(&ownerA_, CountFrames(&count));
    // The routine was started in this same frame, so this phase passes it over and the count stays
    // 1. It takes the end of frame and one more phase to resume it.
    scheduler_.ResumeFrameWaiters();
    EXPECT_EQ(count, 1);
    scheduler_.ResumeEndOfFrame();
    scheduler_.ResumeFrameWaiters();
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, RoutinePhasesWithNoEndOfFrameBetweenThemAreSeparateFrames) {
    int count = 0;
    scheduler_.Start(&ownerA_, CountFrames(&count));
    scheduler_.ResumeEndOfFrame();
    scheduler_.ResumeFrameWaiters();
    // A second phase with no end of frame before it still counts as a new frame: 1 from the start,
    // then one for each phase, gives 3.
    scheduler_.ResumeFrameWaiters();
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StartingAnEmptyRoutineLogsAndGivesAnEmptyHandle) {
    const RoutineHandle handle = scheduler_.Start(&ownerA_, Routine{}, "ghost");
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Id(), 0u);
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(Lines(LogLevel::Error).size(), 1u);
    EXPECT_NE(Lines(LogLevel::Error)[0].find("ghost"), std::string::npos);
}

Routine AwaitScaled(float seconds, bool* done) {
    co_await WaitForSeconds{seconds};
    *done = true;
}

Routine AwaitReal(float seconds, bool* done) {
    co_await WaitForSecondsRealtime{seconds};
    *done = true;
}

TEST_F(RoutineTest, SecondsWaitsResumeOnceTheirClockReachesStartPlusSeconds) {
    struct Case {
        const char* label;
        // Both makers share this signature, so one table covers scaled and real time.
        Routine (*make)(float, bool*);
        float seconds;
        double scaledDelta;
        double realDelta;
        int expectedFrame;  // frame whose phase resumes it; 0: not within ten frames
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A wait of 2.0 begun at 100 ends at 102, which steps of 0.5 reach on frame 4. A wait of 0.75
    // is still short after one step and is passed on the second. The clock is not reset between
    // rows, which does no harm because each wait measures from its own start.
    const Case cases[] = {
        {"scaled, target reached exactly", AwaitScaled, 2.0f, 0.5, 0.5, 4},
        {"scaled, target passed", AwaitScaled, 0.75f, 0.5, 0.5, 2},
        {"scaled, zero waits one frame", AwaitScaled, 0.0f, 0.5, 0.5, 1},
        {"scaled, negative waits one frame", AwaitScaled, -3.0f, 0.5, 0.5, 1},
        {"scaled, NaN waits one frame", AwaitScaled, nan, 0.5, 0.5, 1},
        {"scaled, frozen scaled time never ends it", AwaitScaled, 1.0f, 0.0, 1.0, 0},
        {"real, ignores scaled time", AwaitReal, 1.0f, 10.0, 0.25, 4},
        {"real, zero waits one frame", AwaitReal, 0.0f, 0.0, 0.0, 1},
        {"real, frozen real time never ends it", AwaitReal, 1.0f, 1.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool done = false;
        scheduler_.Start(&ownerA_, c.make(c.seconds, &done));
        EXPECT_FALSE(done);
        int resumedAt = 0;
        for (int frame = 1; frame <= 10 && resumedAt == 0; ++frame) {
            Frame(c.scaledDelta, c.realDelta);
            if (done) resumedAt = frame;
        }
        EXPECT_EQ(resumedAt, c.expectedFrame);
        // A row that expects 0 leaves its routine waiting with a pointer to this iteration's done,
        // so the routine has to go before that variable does.
        scheduler_.StopEverything();
    }
}

Routine AwaitCondition(bool until, const bool* flag, int* checks, bool* done) {
    // Captures pointers, so each check reads the flag as the test has set it by then, and copies
    // of the condition share one counter.
    auto condition = [flag, checks] {
        ++*checks;
        return *flag;
    };
    if (until)
        co_await WaitUntil{condition};
    else
        co_await WaitWhile{condition};
    *done = true;
}

TEST_F(RoutineTest, ConditionWaitsAreCheckedOncePerFrameFromTheNextFrame) {
    struct Case {
        const char* label;
        bool until;
        bool initial;
        int flipBeforeFrame;  // 0: never flips
        int expectedFrame;    // 0: not within six frames
    };
    // For "until, becomes true", the checks on frames 1 and 2 see false. The flag flips before
    // frame 3, whose check sees true, so the routine resumes there after three checks.
    const Case cases[] = {
        {"until, already true still waits a frame", true, true, 0, 1},
        {"until, becomes true", true, false, 3, 3},
        {"until, never true", true, false, 0, 0},
        {"while, already false still waits a frame", false, false, 0, 1},
        {"while, becomes false", false, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool flag = c.initial;
        int checks = 0;
        bool done = false;
        scheduler_.Start(&ownerA_, AwaitCondition(c.until, &flag, &checks, &done));
        // Starting the wait does not evaluate the condition, even when it already holds. The first
        // check belongs to the next frame.
        EXPECT_EQ(checks, 0);
        int resumedAt = 0;
        // Runs all six frames even after the routine has resumed, so a check made after the wait
        // ended would show up in the count.
        for (int frame = 1; frame <= 6; ++frame) {
            if (frame == c.flipBeforeFrame) flag = !flag;
            Frame();
            if (done && resumedAt == 0) resumedAt = frame;
        }
        EXPECT_EQ(resumedAt, c.expectedFrame);
        // Checked once per frame while waiting, never after.
        EXPECT_EQ(checks, c.expectedFrame == 0 ? 6 : c.expectedFrame);
        scheduler_.StopEverything();
    }
}

// Counts its live copies, to show a condition's captures are destroyed exactly once.
struct LiveCounter {
    explicit LiveCounter(int* live) : live(live) { ++*live; }
    // With a copy constructor declared there is no implicit move, so a move also lands here and is
    // counted. Each construction is therefore matched by one decrement in the destructor.
    LiveCounter(const LiveCounter& other) : live(other.live) { ++*live; }
    ~LiveCounter() { --*live; }
    int* live;
};

Routine AwaitCapturingConditions(int* live, const bool* flag) {
    auto condition = [counter = LiveCounter(live), flag] { return *flag; };
    // The wait holds its own copy of the condition beside the local one, so several counters are
    // live while the routine is suspended. All of them must be gone once its frame is.
    co_await WaitUntil{condition};
    co_await WaitWhile{condition};
}

TEST_F(RoutineTest, ConditionCapturesAreDestroyedExactlyOnce) {
    for (bool stopWhileWaiting : {true, false}) {
        SCOPED_TRACE(stopWhileWaiting ? "stopped while waiting" : "ran to the end");
        int live = 0;
        bool flag = false;
        const RoutineHandle handle = scheduler_.Start(&ownerA_, AwaitCapturingConditions(&live, &flag));
        EXPECT_GT(live, 0);
        Frame();
        if (stopWhileWaiting) {
            scheduler_.Stop(handle);
        } else {
            // True ends the WaitUntil. The WaitWhile that follows then holds for as long as the
            // flag stays true, so the flag has to be cleared before the next frame to let the
            // routine end.
            flag = true;
            Frame();
            flag = false;
            Frame();
        }
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(live, 0);
    }
}

Routine AwaitEmptyCondition(bool* done) {
    co_await WaitUntil{};
    *done = true;
}

TEST_F(RoutineTest, EmptyConditionLogsAndResumesNextFrame) {
    bool done = false;
    scheduler_.Start(&ownerA_, AwaitEmptyCondition(&done));
    // The warning is logged as soon as the wait begins, inside Start. The routine then waits one
    // frame instead of hanging on a condition that cannot be called.
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 1u);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}

// Waits before it counts, the reverse of CountFrames, so the count stays 0 until an end phase has
// run.
Routine EndOfFrameLoop(int* count) {
    for (;;) {
        co_await WaitForEndOfFrame{};
        ++*count;
    }
}

TEST_F(RoutineTest, EndOfFrameResumesInThisFramesEndPhaseOnce) {
    int count = 0;
    scheduler_.Start(&ownerA_, EndOfFrameLoop(&count));
    scheduler_.ResumeFrameWaiters();
    EXPECT_EQ(count, 0);
    // Re-waiting during the end phase waits for the next frame's.
    scheduler_.ResumeEndOfFrame();
    EXPECT_EQ(count, 1);
    scheduler_.ResumeFrameWaiters();
    EXPECT_EQ(count, 1);
    scheduler_.ResumeEndOfFrame();
    EXPECT_EQ(count, 2);
}

Routine PhaseOrder(Trace* trace) {
    co_await NextFrame{};
    trace->push_back("frame");
    co_await WaitForEndOfFrame{};
    trace->push_back("end");
    co_await NextFrame{};
    trace->push_back("next");
}

// A NextFrame awaited during the end phase resumes in the very next routine phase. A routine
// started just after the end phase belongs to the new frame already and would have to wait one
// frame longer.
TEST_F(RoutineTest, NextFrameAwaitedAtEndOfFrameResumesInTheFollowingFrame) {
    scheduler_.Start(&ownerA_, PhaseOrder(&trace_));
    Frame();
    EXPECT_EQ(trace_, (Trace{"frame"}));
    scheduler_.ResumeEndOfFrame();
    EXPECT_EQ(trace_, (Trace{"frame", "end"}));
    scheduler_.ResumeFrameWaiters();
    EXPECT_EQ(trace_, (Trace{"frame", "end", "next"}));
}

// After one wait of the given phase, starts the spawned routine once.
Routine SpawnAfter(bool atEndOfFrame, RoutineScheduler* scheduler, Routine (*spawn)(int*), int* count) {
    if (atEndOfFrame)
        co_await WaitForEndOfFrame{};
    else
        co_await NextFrame{};
    // Started from inside a running phase, so the scheduler gains a routine while it is stepping
    // the others. A null owner is accepted and leaves the new routine without one.
    scheduler->Start(nullptr, spawn(count));
}

TEST_F(RoutineTest, RoutineStartedDuringThePhaseIsNotResumedInIt) {
    int count = 0;
    scheduler_.Start(&ownerA_, SpawnAfter(false, &scheduler_, CountFrames, &count));
    Frame();
    // The 1 comes from the first step, which Start runs itself. A 2 here would mean the pass had
    // also picked up the routine that was added during it.
    EXPECT_EQ(count, 1);
    Frame();
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, RoutineStartedDuringTheEndOfFrameIsNotResumedInIt) {
    int count = 0;
    scheduler_.Start(&ownerA_, SpawnAfter(true, &scheduler_, EndOfFrameLoop, &count));
    scheduler_.ResumeEndOfFrame();
    // The new routine began its wait inside the end phase that was running, and that phase must
    // not count for it. The next end phase, run by Frame, brings the count to 1.
    EXPECT_EQ(count, 0);
    Frame();
    EXPECT_EQ(count, 1);
}

Routine AwaitThenCountFrames(RoutineHandle target, int* count) {
    co_await target;
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RoutineWokenEarlierInAPassIsNotResumedAgainInThatPass) {
    Trace ignored;
    const RoutineHandle first = scheduler_.Start(&ownerA_, FramesThenEnd(&ignored, "first", 1));
    int count = 0;
    // Later in the records than the routine it waits on: woken while the pass is
    // still ahead of it, it must not take a second step in the same pass.
    scheduler_.Start(&ownerA_, AwaitThenCountFrames(first, &count));
    // The first routine ends in this pass and wakes the waiter, which counts to 1 and then waits
    // for the next frame.
    Frame();
    EXPECT_EQ(count, 1);
    Frame();
    EXPECT_EQ(count, 2);
}

// ---- stopping from outside ----

TEST_F(RoutineTest, StopByHandleEndsItAndDestroysItsFrame) {
    int count = 0;
    const RoutineHandle handle = scheduler_.Start(&ownerA_, GuardedCount(&trace_, "a", &count));
    Frame();
    EXPECT_EQ(count, 2);
    scheduler_.Stop(handle);
    EXPECT_FALSE(handle.IsRunning());
    // A handle converts to false once its routine has ended, not only when it was empty from the
    // beginning.
    EXPECT_FALSE(handle);
    EXPECT_EQ(trace_, (Trace{"~a"}));
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
    Frame();
    EXPECT_EQ(count, 2);
    // Stopping an ended or empty handle is harmless.
    scheduler_.Stop(handle);
    scheduler_.Stop(RoutineHandle{});
    EXPECT_EQ(trace_, (Trace{"~a"}));
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(RoutineTest, StopByNameEndsOnlyThatOwnersRoutinesOfThatName) {
    int counts[5] = {};
    scheduler_.Start(&ownerA_, CountFrames(&counts[0]), "fade");
    scheduler_.Start(&ownerA_, CountFrames(&counts[1]), "fade");
    scheduler_.Start(&ownerA_, CountFrames(&counts[2]), "move");
    scheduler_.Start(&ownerA_, CountFrames(&counts[3]));
    scheduler_.Start(&ownerB_, CountFrames(&counts[4]), "fade");
    scheduler_.Stop(&ownerA_, "fade");
    // The two left are "move" and the unnamed one. The "fade" of the other owner is untouched, as
    // its own count shows.
    EXPECT_EQ(scheduler_.RunningCount(&ownerA_), 2u);
    EXPECT_EQ(scheduler_.RunningCount(&ownerB_), 1u);
    // No name is no match: unnamed routines cannot be stopped by name.
    scheduler_.Stop(&ownerA_, "");
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(scheduler_.RunningCount(&ownerA_), 2u);
    Frame();
    // The two stopped routines keep the 1 from their start. The other three took one more step in
    // the single frame that ran.
    EXPECT_EQ((std::vector<int>(counts, counts + 5)), (std::vector<int>{1, 1, 2, 2, 2}));
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheOwnerNestedOnesToo) {
    int a = 0;
    int b = 0;
    scheduler_.Start(&ownerA_, GuardedCount(&trace_, "a", &a));
    scheduler_.Start(&ownerA_, ParentOf(&trace_, 5));
    scheduler_.Start(&ownerB_, CountFrames(&b));
    EXPECT_EQ(scheduler_.RunningCount(&ownerA_), 3u);  // the nested child belongs to the owner too
    trace_.clear();
    scheduler_.StopAll(&ownerA_);
    EXPECT_EQ(scheduler_.RunningCount(&ownerA_), 0u);
    EXPECT_EQ(scheduler_.RunningCount(), 1u);
    // Nothing resumes: the parent is not woken by its child's end.
    EXPECT_EQ(trace_, (Trace{"~a", "~child", "~parent"}));
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, DestroyingTheSchedulerEndsEveryRoutine) {
    // Declared outside the block so that it outlives the scheduler. A handle must still be able to
    // answer IsRunning after its scheduler is gone.
    RoutineHandle handle;
    {
        RoutineScheduler local;
        int count = 0;
        handle = local.Start(&ownerA_, GuardedCount(&trace_, "a", &count));
        local.Start(&ownerA_, ParentOf(&trace_, 3));
    }
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(trace_, (Trace{"parent start", "child start", "~a", "~child", "~parent"}));
}

// ---- stopping from inside ----

Routine StopsFromInside(const std::function<void()>* stop, Trace* trace) {
    FrameGuard guard{trace, "self"};
    // This wait lets Start return and the test store the handle in self before the stop below uses
    // it.
    co_await NextFrame{};
    (*stop)();
    // Still executing: the frame must outlive this line.
    trace->push_back("continued after stop");
    // The stop has already been requested, so reaching this wait is what lets the frame be
    // destroyed. The line after it does not run.
    co_await NextFrame{};
    trace->push_back("resumed after stop");
}

TEST_F(RoutineTest, RoutineStoppingItselfFinishesItsStepAndIsThenDestroyed) {
    struct Case {
        const char* label;
        std::function<void(RoutineScheduler&, const RoutineHandle&, const void*)> stop;
        bool siblingSurvives;
    };
    // Each row stops the routine by another route. The first two touch only the routine itself,
    // while the last two also end the sibling, which has the same owner.
    const Case cases[] = {
        {"by handle", [](RoutineScheduler& s, const RoutineHandle& h, const void*) { s.Stop(h); }, true},
        {"by name", [](RoutineScheduler& s, const RoutineHandle&, const void* o) { s.Stop(o, "self"); },
         true},
        {"all of owner", [](RoutineScheduler& s, const RoutineHandle&, const void* o) { s.StopAll(o); },
         false},
        {"everything", [](RoutineScheduler& s, const RoutineHandle&, const void*) { s.StopEverything(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        trace_.clear();
        RoutineHandle self;
        // Captures self by reference, because the handle is assigned only on the next line. The
        // function is first called in the Frame below, when the handle is set.
        const std::function<void()> stop = [&] { c.stop(scheduler_, self, &ownerA_); };
        self = scheduler_.Start(&ownerA_, StopsFromInside(&stop, &trace_), "self");
        int sibling = 0;
        const RoutineHandle siblingHandle = scheduler_.Start(&ownerA_, CountFrames(&sibling));
        Frame();
        EXPECT_EQ(trace_, (Trace{"continued after stop", "~self"}));
        EXPECT_FALSE(self.IsRunning());
        EXPECT_EQ(siblingHandle.IsRunning(), c.siblingSurvives);
        Frame();
        EXPECT_EQ(trace_, (Trace{"continued after stop", "~self"}));
        scheduler_.StopEverything();
    }
}

Routine StartsOneThatStopsIt(RoutineScheduler* scheduler, const RoutineHandle* self, Trace* trace);

Routine StopsHandle(RoutineScheduler* scheduler, const RoutineHandle* target, Trace* trace) {
    // Runs in this routine's first step, which Start performs before returning. The target is
    // therefore still in the middle of its own step, further down the same call stack.
    scheduler->Stop(*target);
    trace->push_back("stopped the starter");
    co_await NextFrame{};
    trace->push_back("stopper resumed");
}

Routine StartsOneThatStopsIt(RoutineScheduler* scheduler, const RoutineHandle* self, Trace* trace) {
    FrameGuard guard{trace, "starter"};
    co_await NextFrame{};
    // By the time this call returns the starter has been stopped, yet it goes on to its next wait,
    // where its frame is destroyed.
    scheduler->Start(nullptr, StopsHandle(scheduler, self, trace));
    trace->push_back("starter continued");
    co_await NextFrame{};
    trace->push_back("starter resumed");
}

TEST_F(RoutineTest, StoppingARoutineWhileItExecutesDestroysItOnlyAfterItSuspends) {
    RoutineHandle starter;
    starter = scheduler_.Start(&ownerA_, StartsOneThatStopsIt(&scheduler_, &starter, &trace_));
    Frame();
    EXPECT_EQ(trace_, (Trace{"stopped the starter", "starter continued", "~starter"}));
    Frame();
    // The routine that made the stop has no owner and was not stopped, so it resumes normally in
    // the frame after.
    EXPECT_EQ(trace_, (Trace{"stopped the starter", "starter continued", "~starter", "stopper resumed"}));
}

Routine ConditionThatStopsItsRoutine(RoutineScheduler* scheduler, const RoutineHandle* self, Trace* trace) {
    // The condition lives in this frame and reads its captures after the stop.
    auto condition = [scheduler, self, trace, note = std::string(64, 'x')] {
        scheduler->Stop(*self);
        trace->push_back(note.substr(0, 1));
        return true;
    };
    co_await WaitUntil{condition};
    trace->push_back("resumed");
}

// The condition returns true, yet the stop it made takes priority: "resumed" is missing from the
// trace. The single "x" shows that the condition was not checked again on the second frame.
TEST_F(RoutineTest, ConditionStoppingItsOwnRoutineDoesNotResumeIt) {
    RoutineHandle self;
    self = scheduler_.Start(&ownerA_, ConditionThatStopsItsRoutine(&scheduler_, &self, &trace_));
    Frame();
    Frame();
    EXPECT_EQ(trace_, (Trace{"x"}));
    EXPECT_FALSE(self.IsRunning());
}

// ---- nested routines ----

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndItsParentResumesRightWhenItEnds) {
    scheduler_.Start(&ownerA_, ParentOf(&trace_, 2));
    EXPECT_EQ(trace_, (Trace{"parent start", "child start"}));
    EXPECT_EQ(scheduler_.RunningCount(&ownerA_), 2u);
    Frame();
    EXPECT_EQ(trace_.size(), 2u);
    Frame();
    // The child's frame is destroyed before the parent resumes, and all of it happens in the same
    // pass that ended the child, with no extra frame between.
    EXPECT_EQ(trace_, (Trace{"parent start", "child start", "child end", "~child", "parent resumed"}));
    EXPECT_EQ(scheduler_.RunningCount(&ownerA_), 1u);
    Frame();
    EXPECT_EQ(trace_.back(), "~parent");
    EXPECT_EQ(trace_[trace_.size() - 2], "parent end");
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
}

// All five lines are written before Start returns. The parent is then suspended at its own
// NextFrame, which is the one routine still counted.
TEST_F(RoutineTest, NestedRoutineThatNeverWaitsDoesNotSuspendItsParent) {
    scheduler_.Start(&ownerA_, ParentOf(&trace_, 0));
    EXPECT_EQ(trace_, (Trace{"parent start", "child start", "child end", "~child", "parent resumed"}));
    EXPECT_EQ(scheduler_.RunningCount(), 1u);
}

Routine LoopsOverInstantChildren(Trace* trace, int times, int* done) {
    for (int i = 0; i < times; ++i) co_await FramesThenEnd(trace, "c", 0);
    ++*done;
}

TEST_F(RoutineTest, ManyInstantChildrenInARowNeitherRecurseNorLeak) {
    Trace lines;
    int done = 0;
    scheduler_.Start(&ownerA_, LoopsOverInstantChildren(&lines, 100000, &done));
    EXPECT_EQ(done, 1);
    // Each child writes three lines, its start, its end and its guard's, so 100000 children give
    // 300000. If each child that ended at once resumed its parent through a nested call, that many
    // in a row could exhaust the stack.
    EXPECT_EQ(lines.size(), 300000u);
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItWaitsOnInnermostFirst) {
    const RoutineHandle parent = scheduler_.Start(&ownerA_, ParentOf(&trace_, 5));
    trace_.clear();
    scheduler_.Stop(parent);
    EXPECT_EQ(trace_, (Trace{"~child", "~parent"}));
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
}

// A reference parameter is stored in the coroutine frame as a reference, so parentLocal still
// refers to the variable in the parent's frame.
Routine ChildStoppingItsOwner(RoutineScheduler* scheduler, const void* owner, int& parentLocal,
                              Trace* trace) {
    FrameGuard guard{trace, "child"};
    co_await NextFrame{};
    scheduler->StopAll(owner);
    // The parent's frame must still exist: this writes into it.
    parentLocal = 7;
    trace->push_back("child after stop");
    co_await NextFrame{};
    trace->push_back("child resumed");
}

Routine ParentOfOwnerStopper(RoutineScheduler* scheduler, const void* owner, Trace* trace) {
    FrameGuard guard{trace, "parent"};
    // Lives in this routine's frame, not on the stack, so the child can write to it while this
    // routine is suspended.
    int local = 0;
    co_await ChildStoppingItsOwner(scheduler, owner, local, trace);
    trace->push_back("parent resumed");
}

TEST_F(RoutineTest, StopAllFromInsideANestedRoutineKeepsItsParentUntilTheChildSuspends) {
    scheduler_.Start(&ownerA_, ParentOfOwnerStopper(&scheduler_, &ownerA_, &trace_));
    Frame();
    // The parent was stopped too, so the end of its child does not resume it. Both frames go once
    // the child reaches its next wait, the child's first.
    EXPECT_EQ(trace_, (Trace{"child after stop", "~child", "~parent"}));
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
    Frame();
    EXPECT_EQ(trace_.size(), 3u);
}

Routine AwaitsEmptyRoutine(Trace* trace) {
    co_await Routine{};
    trace->push_back("continued");
}

TEST_F(RoutineTest, AwaitingAnEmptyRoutineLogsAndContinues) {
    scheduler_.Start(&ownerA_, AwaitsEmptyRoutine(&trace_));
    // The line is already there without a frame having run, so awaiting an empty routine does not
    // suspend.
    EXPECT_EQ(trace_, (Trace{"continued"}));
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}

// ---- awaiting handles ----

TEST_F(RoutineTest, AwaitingAHandleResumesEachWaiterRightWhenItEnds) {
    const RoutineHandle target = scheduler_.Start(&ownerA_, FramesThenEnd(&trace_, "target", 2));
    scheduler_.Start(&ownerB_, AwaitHandle(&trace_, target, "first waiter"));
    scheduler_.Start(&ownerB_, AwaitHandle(&trace_, target, "second waiter"));
    Frame();
    EXPECT_EQ(trace_, (Trace{"target start"}));
    Frame();
    // Both waiters run in the pass that ended the target, after its frame is destroyed and in the
    // order they began to wait.
    EXPECT_EQ(trace_, (Trace{"target start", "target end", "~target", "first waiter", "second waiter"}));
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAFinishedOrEmptyHandleDoesNotSuspend) {
    // With no frames to wait, the routine ends inside Start, so the handle it returns belongs to a
    // routine that is already over.
    const RoutineHandle finished = scheduler_.Start(&ownerA_, FramesThenEnd(&trace_, "quick", 0));
    EXPECT_FALSE(finished.IsRunning());
    trace_.clear();
    scheduler_.Start(&ownerB_, AwaitHandle(&trace_, finished, "after finished"));
    scheduler_.Start(&ownerB_, AwaitHandle(&trace_, RoutineHandle{}, "after empty"));
    EXPECT_EQ(trace_, (Trace{"after finished", "after empty"}));
}

TEST_F(RoutineTest, StoppedTargetWakesItsWaitersAndStoppedWaitersStayAsleep) {
    const RoutineHandle target = scheduler_.Start(&ownerA_, FramesThenEnd(&trace_, "target", 3));
    const RoutineHandle dropped = scheduler_.Start(&ownerB_, AwaitHandle(&trace_, target, "dropped waiter"));
    scheduler_.Start(&ownerB_, AwaitHandle(&trace_, target, "waiter"));
    scheduler_.Stop(dropped);
    scheduler_.Stop(target);
    // Stopping the target wakes the remaining waiter at once, without a frame. "target end" is
    // missing because the target did not finish its body.
    EXPECT_EQ(trace_, (Trace{"target start", "~target", "waiter"}));
    EXPECT_EQ(scheduler_.RunningCount(), 0u);
}

Routine AwaitsItself(const RoutineHandle* self, Trace* trace) {
    // As in the other self-referring routines, this wait gives the test time to store the handle
    // that the next line reads.
    co_await NextFrame{};
    co_await *self;
    trace->push_back("continued");
}

TEST_F(RoutineTest, AwaitingItsOwnHandleLogsAndContinues) {
    RoutineHandle self;
    self = scheduler_.Start(&ownerA_, AwaitsItself(&self, &trace_));
    // Waiting on itself could not end, so the scheduler logs an error and lets the routine go on
    // within the same step.
    Frame();
    EXPECT_EQ(trace_, (Trace{"continued"}));
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}

TEST_F(RoutineTest, HandleOfAnotherSchedulerIsAwaitedButNotStopped) {
    Trace otherTrace;
    RoutineScheduler other;
    const RoutineHandle target = other.Start(&ownerA_, FramesThenEnd(&otherTrace, "target", 1));
    scheduler_.Start(&ownerA_, AwaitHandle(&trace_, target, "waiter"));
    // The target belongs to the other scheduler, so this call only logs a warning and leaves it
    // running.
    scheduler_.Stop(target);
    EXPECT_TRUE(target.IsRunning());
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 1u);
    // Advances this fixture's scheduler only. The target takes no step until its own scheduler
    // runs its phases below.
    Frame();
    EXPECT_TRUE(trace_.empty());
    other.ResumeEndOfFrame();
    other.ResumeFrameWaiters();
    EXPECT_FALSE(target.IsRunning());
    // The target has ended by now, and after one more frame of the waiter's own scheduler the
    // waiter must have resumed.
    Frame();
    EXPECT_EQ(trace_, (Trace{"waiter"}));
}

// ---- exceptions ----

Routine ThrowsAfter(int frames, bool standard) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    if (standard) throw std::runtime_error("gate jammed");
    // An int has no message to report, so the log falls back to "unknown exception".
    throw 42;
}

TEST_F(RoutineTest, ExceptionIsLoggedWithTheRoutinesNameAndEndsOnlyThatRoutine) {
    struct Case {
        const char* label;
        int frames;
        bool standard;
        const char* text;
    };
    const Case cases[] = {
        {"before its first wait", 0, true, "gate jammed"},
        {"after a wait", 1, true, "gate jammed"},
        {"not a standard exception", 1, false, "unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        logs_.clear();
        int count = 0;
        scheduler_.Start(&ownerA_, CountFrames(&count));
        const RoutineHandle broken =
            scheduler_.Start(&ownerA_, ThrowsAfter(c.frames, c.standard), "OpenGate");
        Frame();
        Frame();
        EXPECT_FALSE(broken.IsRunning());
        // One step at the start and one in each of the two frames: the counter lost none to the
        // routine that threw beside it.
        EXPECT_EQ(count, 3);
        const std::vector<std::string> errors = Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The handle still gives its id after the routine has ended, and the log line has to carry
        // that id together with the name.
        EXPECT_NE(errors[0].find("#" + std::to_string(broken.Id()) + " 'OpenGate'"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.text), std::string::npos) << errors[0];
        EXPECT_EQ(scheduler_.RunningCount(), 1u);
        scheduler_.StopEverything();
    }
}

Routine ParentOfThrower(int* resumes) {
    co_await ThrowsAfter(1, true);
    for (;;) {
        ++*resumes;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, ExceptionInANestedRoutineEndsItAndResumesItsParentOnce) {
    int resumes = 0;
    const RoutineHandle parent = scheduler_.Start(&ownerA_, ParentOfThrower(&resumes), "Boss");
    Frame();
    // The exception does not pass through the parent's co_await. The parent carries on after it as
    // if the child had ended normally, in the same frame.
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(parent.IsRunning());
    const std::vector<std::string> errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The child has no name of its own, so the message also gives the id and name of the routine
    // it was nested in.
    EXPECT_NE(errors[0].find("nested in routine #" + std::to_string(parent.Id()) + " 'Boss'"),
              std::string::npos)
        << errors[0];
    Frame();
    EXPECT_EQ(resumes, 2);
}

Routine ConditionThatThrows(bool* resumed) {
    co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad sensor"); }};
    *resumed = true;
}

TEST_F(RoutineTest, ExceptionFromAConditionEndsItsRoutine) {
    bool resumed = false;
    const RoutineHandle handle = scheduler_.Start(&ownerA_, ConditionThatThrows(&resumed), "Sense");
    Frame();
    EXPECT_FALSE(handle.IsRunning());
    // A condition that throws counts as a failure of its routine, not as a finished wait, so the
    // code after the wait does not run.
    EXPECT_FALSE(resumed);
    ASSERT_EQ(Lines(LogLevel::Error).size(), 1u);
    EXPECT_NE(Lines(LogLevel::Error)[0].find("bad sensor"), std::string::npos);
}

// ---- misuse and scale ----

Routine RunsThePhaseItself(RoutineScheduler* scheduler, int* steps) {
    co_await NextFrame{};
    ++*steps;
    // This call comes from inside the pass that is stepping this routine. If it were carried out,
    // the counter started after it could be stepped twice in one frame.
    scheduler->ResumeFrameWaiters();
    co_await NextFrame{};
    ++*steps;
}

TEST_F(RoutineTest, RunningThePhaseFromInsideItIsLoggedAndIgnored) {
    int steps = 0;
    int other = 0;
    scheduler_.Start(&ownerA_, RunsThePhaseItself(&scheduler_, &steps));
    scheduler_.Start(&ownerA_, CountFrames(&other));
    Frame();
    // The refused call does not disturb the outer pass: this routine goes on to its next wait, and
    // the counter still takes its one step.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}

Routine CountEveryQuarterSecond(int* count) {
    for (;;) {
        ++*count;
        // A quarter second is shorter than the fixture's half-second frame, so this resumes on
        // each frame, like CountFrames, but through the time wait.
        co_await WaitForSeconds{0.25f};
    }
}

TEST_F(RoutineTest, StoppingManyRoutinesKeepsTheRestSteppingAndHandlesPointingRight) {
    constexpr int kCount = 1000;
    std::vector<int> counts(kCount, 0);
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < kCount; ++i) {
        handles.push_back(scheduler_.Start(
            &ownerA_, i % 2 ? CountFrames(&counts[i]) : CountEveryQuarterSecond(&counts[i])));
    }
    for (int i = 1; i < kCount; i += 2) scheduler_.Stop(handles[i]);
    Frame();  // records of the stopped ones go away here
    // These handles were taken before the first batch of records was removed, so each must still
    // lead to its own routine even if the remaining records have moved.
    for (int i = 0; i < kCount; i += 4) scheduler_.Stop(handles[i]);
    Frame();
    EXPECT_EQ(scheduler_.RunningCount(), static_cast<size_t>(kCount / 4));
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        // Odd ones were stopped right after their start: 1. Multiples of four took one frame
        // before they were stopped: 2. The rest took both frames: 3, and these 250 are the ones
        // still running.
        const int expected = i % 2 ? 1 : (i % 4 == 0 ? 2 : 3);
        EXPECT_EQ(counts[i], expected);
        EXPECT_EQ(handles[i].IsRunning(), i % 4 == 2);
    }
}

}  // namespace
}  // namespace engine
