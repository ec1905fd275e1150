// The crash kit: a process that dies of a fatal signal or an uncaught
// exception leaves one whole note with the cause and the last error; the next
// start takes it back once; the application tells a development team about it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "app/core/AppTestSupport.h"
#include "app/core/CrashKit.h"
#include "engine/Log.h"
#include "support/ScratchDir.h"

namespace app_test {
namespace {

using Quillnest::BuildTools::BuildSetting;
using Quillnest::Core::CrashKit;

struct CrashCase {
    const char* name;
    void (*crash)();
    int signal;         // the signal the process dies of
    const char* cause;  // what the note says
};

const CrashCase kCrashes[] = {
    {"SegmentationFault", [] { std::raise(SIGSEGV); }, SIGSEGV, "crashed: fatal signal SIGSEGV"},
    {"Abort", [] { std::abort(); }, SIGABRT, "crashed: fatal signal SIGABRT"},
    {"ArithmeticFault", [] { std::raise(SIGFPE); }, SIGFPE, "crashed: fatal signal SIGFPE"},
    {"UncaughtException",
     [] {
         // Thrown out of a thread's function: nothing can catch it.
         std::thread([] { throw std::runtime_error("the table is gone"); }).join();
     },
     SIGABRT, "crashed: uncaught exception: the table is gone"},
};

// Dead of `sig`, or passed on to whoever handled it before the kit (a
// sanitizer reports the fault and then exits with its own status, or aborts
// when told to abort on errors): the process ends as it would have without
// the kit, never as a clean exit.
std::function<bool(int)> DiedOf(int sig) {
    return [sig](int status) {
        return (WIFSIGNALED(status) && (WTERMSIG(status) == sig || WTERMSIG(status) == SIGABRT)) ||
               (WIFEXITED(status) && WEXITSTATUS(status) != 0);
    };
}

class CrashKitTest : public testing::TestWithParam<CrashCase> {
  protected:
    // The dying child must be this process forked, so it writes where this test looks.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    testing_support::ScratchDir scratch{"crash-kit"};
};

TEST_P(CrashKitTest, ACrashLeavesOneNoteTheNextStartTakesBack) {
    const CrashCase& c = GetParam();
    const auto folder = scratch.path();
    EXPECT_EXIT(
        {
            CrashKit::Install(folder);
            CrashKit::Log("[Stage] the boss has no skin");
            c.crash();
        },
        DiedOf(c.signal), "");
    const std::optional<std::string> note = CrashKit::TakeLastNote(folder);
    ASSERT_TRUE(note);
    EXPECT_NE(note->find(c.cause), std::string::npos) << *note;
    EXPECT_NE(note->find("last error: [Stage] the boss has no skin"), std::string::npos) << *note;
    EXPECT_FALSE(std::filesystem::exists(folder / (std::string(CrashKit::NOTE_FILE) + ".tmp")))
        << "the note is renamed into place, not left half-written";
    EXPECT_FALSE(CrashKit::TakeLastNote(folder)) << "a note is told once";
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashKitTest, testing::ValuesIn(kCrashes),
                         [](const testing::TestParamInfo<CrashCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CrashKitNoteTest, ARunWithoutACrashLeavesNoNote) {
    testing_support::ScratchDir scratch{"crash-kit-clean"};
    EXPECT_EXIT(
        {
            CrashKit::Install(scratch.path());
            CrashKit::Log("an error that was survived");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(CrashKit::TakeLastNote(scratch.path()));
}

TEST(CrashKitNoteTest, TheLastErrorIsCutToItsLimit) {
    testing_support::ScratchDir scratch{"crash-kit-long"};
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            CrashKit::Install(scratch.path());
            CrashKit::Log(std::string(CrashKit::LAST_ERROR_LIMIT + 500, 'x'));
            std::abort();
        },
        DiedOf(SIGABRT), "");
    const auto note = CrashKit::TakeLastNote(scratch.path());
    ASSERT_TRUE(note);
    EXPECT_NE(note->find(std::string(CrashKit::LAST_ERROR_LIMIT, 'x') + "\n"), std::string::npos);
    EXPECT_EQ(note->find(std::string(CrashKit::LAST_ERROR_LIMIT + 1, 'x')), std::string::npos);
}

class AppCrashNoteTest : public AppTest {
  protected:
    int ErrorLinesAbout(const std::string& text) const {
        int n = 0;
        for (const auto& e : logs_)
            n += e.level == engine::LogLevel::Error && e.message.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(AppCrashNoteTest, DevelopmentBuildTellsTheLastCrashOnce) {
    lastCrashNote = "Kestrun v1 crashed: fatal signal SIGSEGV (segmentation fault)";
    Install();
    MakeApp();
    Step(20);
    EXPECT_EQ(ErrorLinesAbout("[CrashKit] the last run crashed: Kestrun v1 crashed: fatal signal SIGSEGV"),
              1);
}

TEST_F(AppCrashNoteTest, ReleaseBuildDropsTheNote) {
    BuildSetting release = BuildSetting::singleton();
    release._dev = false;
    BuildSetting::Override(release);
    lastCrashNote = "Kestrun v1 crashed: fatal signal SIGSEGV (segmentation fault)";
    Install();
    MakeApp();
    Step(20);
    EXPECT_EQ(ErrorLinesAbout("[CrashKit]"), 0);
    EXPECT_EQ(Count("crash kit"), 1) << "the kit is still hooked for this run";
}

TEST_F(AppCrashNoteTest, ErrorsReachTheCrashKitWithTheirStackTrace) {
    MakeApp();
    Step();
    engine::Log::Info("fine");
    engine::Log::Error("boom");
    ASSERT_EQ(crashLog.size(), 1u) << "only errors";
    EXPECT_EQ(crashLog[0].rfind("boom", 0), 0u);
}

}  // namespace
}  // namespace app_test
