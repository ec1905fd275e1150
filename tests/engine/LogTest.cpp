// Log: levels, the filter, the stack-trace slot, console lines, and subscribers that
// change the subscriber list or log while a line is being dispatched.
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Log keeps its settings and subscribers in static state shared by the whole process. SetUp
// therefore brings them to a known start, and TearDown puts them back, with console output on
// again for whatever runs next.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetMinLevel(LogLevel::Debug);
        Log::SetStackTraceProvider({});
        Log::SetConsoleOutput(false);
    }
    void TearDown() override {
        // Ids that a test has already unsubscribed may still be in the list, because Log ignores
        // an unknown id.
        for (int id : ids_) Log::Unsubscribe(id);
        Log::SetMinLevel(LogLevel::Debug);
        Log::SetStackTraceProvider({});
        Log::SetConsoleOutput(true);
    }
    // Subscribes and remembers the id for TearDown. Use it for any subscriber that should last
    // until the test ends; it may also be called from inside a running subscriber.
    int Sub(Log::Subscriber s) {
        int id = Log::Subscribe(std::move(s));
        ids_.push_back(id);
        return id;
    }
    // Subscribes a recorder of every entry.
    std::vector<LogEntry>& Record() {
        // The caller gets a reference to the fixture's own vector, so it fills as lines are logged
        // and can be cleared between steps.
        Sub([this](const LogEntry& e) { entries_.push_back(e); });
        return entries_;
    }
    std::vector<int> ids_;
    std::vector<LogEntry> entries_;
};

TEST_F(LogTest, EachLevelReachesSubscribersWithItsMessage) {
    auto& got = Record();
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Write(LogLevel::Warning, std::string_view("written"));
    ASSERT_EQ(got.size(), 5u);
    const LogLevel levels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error,
                               LogLevel::Warning};
    const char* messages[] = {"d", "i", "w", "e", "written"};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].level, levels[i]) << i;
        EXPECT_EQ(got[i].message, messages[i]) << i;
        // No provider is set in this test, so even the error line has an empty trace.
        EXPECT_EQ(got[i].stackTrace, "") << i;
    }
}

TEST_F(LogTest, MinLevelDropsLinesBelowIt) {
    struct Case {
        LogLevel min;
        size_t delivered;  // of one line at each of the four levels
    };
    // A line passes when its level is at or above the minimum: with Warning set, Warning and Error
    // pass and Debug and Info are dropped, which gives 2.
    const Case cases[] = {
        {LogLevel::Debug, 4}, {LogLevel::Info, 3}, {LogLevel::Warning, 2}, {LogLevel::Error, 1}};
    auto& got = Record();
    for (const Case& c : cases) {
        got.clear();
        Log::SetMinLevel(c.min);
        EXPECT_EQ(Log::MinLevel(), c.min);
        Log::Debug("d");
        Log::Info("i");
        Log::Warning("w");
        Log::Error("e");
        ASSERT_EQ(got.size(), c.delivered) << Log::LevelName(c.min);
        // The four lines are logged in rising order, so the first one delivered must be exactly at
        // the minimum level.
        EXPECT_EQ(got.front().level, c.min);
    }
}

TEST_F(LogTest, FilteredLinesAreNotPrinted) {
    // SetUp switched the console off, so a test that reads stderr has to switch it on first.
    Log::SetConsoleOutput(true);
    Log::SetMinLevel(LogLevel::Error);
    ::testing::internal::CaptureStderr();
    Log::Warning("hidden");
    Log::Error("shown");
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[Error] shown\n");
}

TEST_F(LogTest, ConsoleLineNamesTheLevelAndCanBeSwitchedOff) {
    Log::SetConsoleOutput(true);
    ::testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("careful");
    // Switched off halfway through the capture: the two earlier lines are printed, and the error
    // after it is not.
    Log::SetConsoleOutput(false);
    Log::Error("quiet");
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[Info] hello\n[Warning] careful\n");
}

// The call count shows that the provider is not even asked for the warning, so a costly stack walk
// is spent on error lines only.
TEST_F(LogTest, StackTraceIsFilledForErrorLinesOnly) {
    int calls = 0;
    Log::SetStackTraceProvider([&] {
        ++calls;
        return std::string("at Game::Update\nat main");
    });
    auto& got = Record();
    Log::Warning("w");
    Log::Error("e");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].stackTrace, "");
    EXPECT_EQ(got[1].stackTrace, "at Game::Update\nat main");
    EXPECT_EQ(calls, 1);
}

// The provider logs an error of its own, which would normally ask for a trace again. That inner
// line must neither call the provider a second time nor reach the subscribers, so one call and one
// entry remain.
TEST_F(LogTest, StackTraceProviderThatLogsDoesNotRecurse) {
    int calls = 0;
    Log::SetStackTraceProvider([&] {
        ++calls;
        Log::Error("from the provider");
        return std::string("trace");
    });
    auto& got = Record();
    Log::Error("outer");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, "outer");
}

TEST_F(LogTest, UnsubscribedSubscriberHearsNothing) {
    int calls = 0;
    int id = Log::Subscribe([&](const LogEntry&) { ++calls; });
    // Zero is not a valid id. Subscribe returns it for an empty function, as the last line of this
    // test checks.
    EXPECT_NE(id, 0);
    Log::Info("one");
    Log::Unsubscribe(id);
    Log::Info("two");
    Log::Unsubscribe(id);      // twice: ignored
    Log::Unsubscribe(123456);  // unknown: ignored
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Log::Subscribe(Log::Subscriber{}), 0);
}

TEST_F(LogTest, SubscriberMayUnsubscribeItselfDuringDispatch) {
    int selfCalls = 0, otherCalls = 0;
    int self = 0;
    // The lambda captures self by reference because the id is known only after Sub returns. It is
    // set by the time the first line is logged.
    self = Sub([&](const LogEntry&) {
        ++selfCalls;
        Log::Unsubscribe(self);
    });
    Sub([&](const LogEntry&) { ++otherCalls; });
    Log::Info("a");
    Log::Info("b");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 2);
}

// Subscribers run in the order they were added, so the first removes the second within the same
// dispatch. A dispatch that worked through a fixed copy of the list without checking again would
// still call it.
TEST_F(LogTest, SubscriberRemovedBeforeItsTurnIsNotCalled) {
    int laterCalls = 0;
    int later = 0;
    Sub([&](const LogEntry&) { Log::Unsubscribe(later); });
    later = Sub([&](const LogEntry&) { ++laterCalls; });
    Log::Info("a");
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(LogTest, SubscriberAddedDuringDispatchHearsTheNextLine) {
    std::vector<std::string> heardByNew;
    bool added = false;
    // The flag lets only the first line add a subscriber; without it the second line would add
    // another. The new one must miss "first", the line being dispatched when it joined.
    Sub([&](const LogEntry&) {
        if (added) return;
        added = true;
        Sub([&](const LogEntry& e) { heardByNew.push_back(e.message); });
    });
    Log::Info("first");
    Log::Info("second");
    EXPECT_EQ(heardByNew, std::vector<std::string>{"second"});
}

// The outer line is printed before its subscribers run, so it comes first in the output. The
// nested warning is printed as well but not handed back to the subscriber, which would otherwise
// log without end.
TEST_F(LogTest, LineLoggedInsideSubscriberIsPrintedButNotDispatched) {
    Log::SetConsoleOutput(true);
    int calls = 0;
    Sub([&](const LogEntry&) {
        ++calls;
        Log::Warning("nested");
    });
    ::testing::internal::CaptureStderr();
    Log::Info("outer");
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(out, "[Info] outer\n[Warning] nested\n");
}

TEST_F(LogTest, ThrowingSubscriberDoesNotStopTheOthers) {
    int calls = 0;
    // The throwing subscriber is added first, so an exception that escaped from it would keep the
    // counter from being called.
    Sub([](const LogEntry&) { throw std::runtime_error("boom"); });
    Sub([&](const LogEntry&) { ++calls; });
    EXPECT_NO_THROW(Log::Error("x"));
    EXPECT_EQ(calls, 1);
    // The dispatch flag was reset: the next line is dispatched too.
    Log::Info("y");
    EXPECT_EQ(calls, 2);
}

TEST_F(LogTest, TwoThreadsLoggingDeliverEveryLineOnce) {
    // Subscribers are called one line at a time, so a plain counter is safe here.
    int count = 0;
    Sub([&](const LogEntry&) { ++count; });
    // Being constexpr, kLines can be used in the lambda below without a capture.
    constexpr int kLines = 2000;
    auto work = [] {
        for (int i = 0; i < kLines; ++i) Log::Debug("line " + std::to_string(i));
    };
    std::thread a(work), b(work);
    // Both threads are joined before count is read, so all their increments are visible. The
    // expected total is 2 * 2000 = 4000.
    a.join();
    b.join();
    EXPECT_EQ(count, 2 * kLines);
}

TEST_F(LogTest, LevelNames) {
    EXPECT_STREQ(Log::LevelName(LogLevel::Debug), "Debug");
    EXPECT_STREQ(Log::LevelName(LogLevel::Info), "Info");
    EXPECT_STREQ(Log::LevelName(LogLevel::Warning), "Warning");
    EXPECT_STREQ(Log::LevelName(LogLevel::Error), "Error");
}

}  // namespace
}  // namespace engine
