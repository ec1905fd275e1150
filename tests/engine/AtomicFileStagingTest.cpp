// AtomicFile staging names: every writer stages to a file of its own, so two
// writers of one file never hand each other a half-written one, and the next
// commit clears what dead writers left behind (and only that).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The id of a process that has just ended (and been reaped).
long long EndedProcess() {
    const pid_t child = ::fork();
    // The child leaves through _exit, so it runs none of the test program's exit handlers and
    // flushes none of the output buffers it inherited.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The wait above matters: until it is reaped, an ended child still holds its process id and
    // can look alive to a probe.
    return child;
}

class AtomicFileStagingTest : public ::testing::Test {
  protected:
    // Console output is a setting of the whole process, so TearDown has to turn it on again for
    // the tests that follow.
    void SetUp() override { Log::SetConsoleOutput(false); }
    void TearDown() override { Log::SetConsoleOutput(true); }
    testing_support::ScratchDir scratch_{"atomicstaging"};
    // Built from scratch_, which must therefore stay declared above it.
    const fs::path target_ = scratch_ / "save.json";
};

TEST_F(AtomicFileStagingTest, TwoWritersOfOneFileStageApartAndBothLand) {
    AtomicFileWriter first(target_);
    AtomicFileWriter second(target_);
    // Both writers stage before either commits, the overlap in which a shared staging name would
    // let the second overwrite the first.
    ASSERT_TRUE(first.Stage("from the first writer"));
    ASSERT_TRUE(second.Stage("from the second writer"));
    ASSERT_NE(first.TempPath(), second.TempPath());
    for (const AtomicFileWriter* w : {&first, &second}) {
        EXPECT_EQ(w->TempPath().parent_path(), target_.parent_path());  // a rename, never a copy
        long long pid = 0;
        // The name carries the id of the writing process, which comes back through the last
        // argument. A later commit can tell by it whether the writer is still running.
        EXPECT_TRUE(AtomicFile::IsStagedName(w->TempPath().filename().string(), "save.json", pid));
        EXPECT_EQ(pid, ::getpid());
    }
    // Read after the second Stage, so it shows the first writer's bytes were left alone.
    EXPECT_EQ(ReadFileBytes(first.TempPath()), "from the first writer");

    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(ReadFileBytes(target_), "from the first writer");
    EXPECT_EQ(ReadFileBytes(second.TempPath()), "from the second writer");  // still its own
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(ReadFileBytes(target_), "from the second writer");
    // The first commit found no target and so had nothing to back up; the second moved the first
    // writer's version into the backup.
    EXPECT_EQ(ReadFileBytes(AtomicFile::BackupPath(target_)), "from the first writer");
}

TEST_F(AtomicFileStagingTest, RestagingReplacesTheWritersOwnFile) {
    AtomicFileWriter writer(target_);
    ASSERT_TRUE(writer.Stage("one"));
    ASSERT_TRUE(writer.Stage("two"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadFileBytes(target_), "two");
    // One entry in the folder: the file staged with "one" is gone, and there is no backup since no
    // earlier target existed.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()), 1);
}

struct Leftover {
    const char* name;
    // A function and not a string, because the table is built before the tests run. Called in the
    // test body, it ends a process just then for the rows that need a dead one.
    std::function<std::string()> file;  // its name in the target's folder
    bool removedByTheNextCommit;
};

class AtomicFileLeftovers : public AtomicFileStagingTest, public ::testing::WithParamInterface<Leftover> {};

TEST_P(AtomicFileLeftovers, TheNextCommitRemovesOnlyWhatDeadWritersLeft) {
    const Leftover& c = GetParam();
    // This first write comes before the leftover is planted, so the second one is the commit that
    // meets it and also has a version to back up.
    ASSERT_TRUE(AtomicFile::Write(target_, "v1"));
    const fs::path leftover = scratch_ / c.file();
    WriteFileBytes(leftover, "half a save");

    ASSERT_TRUE(AtomicFile::Write(target_, "v2"));
    EXPECT_EQ(ReadFileBytes(target_), "v2");  // never the leftover
    EXPECT_EQ(ReadFileBytes(AtomicFile::BackupPath(target_)), "v1");
    EXPECT_EQ(fs::exists(leftover), !c.removedByTheNextCommit) << leftover;
}

// The lambdas in the table can use this without a capture because it has static storage.
const std::string kPid = std::to_string(::getpid());

// A staged name is the target's name, ".tmp.", the writer's process id and a number, with ".bak"
// before ".tmp" for a backup. Removed are names of ended processes and the two fixed names, which
// carry no id. Kept are names of a running process (the parent, or this one, where another writer
// may still be at work), those of another target, and names that don't fit the pattern.
INSTANTIATE_TEST_SUITE_P(
    AtomicFile, AtomicFileLeftovers,
    ::testing::Values(
        Leftover{"OlderBuildsFixedName", [] { return std::string("save.json.tmp"); }, true},
        Leftover{"OlderBuildsBackupName", [] { return std::string("save.json.bak.tmp"); }, true},
        Leftover{"EndedProcess", [] { return "save.json.tmp." + std::to_string(EndedProcess()) + ".3"; },
                 true},
        Leftover{"EndedProcessBackup",
                 [] { return "save.json.bak.tmp." + std::to_string(EndedProcess()) + ".0"; }, true},
        Leftover{"RunningProcess", [] { return "save.json.tmp." + std::to_string(::getppid()) + ".7"; },
                 false},
        Leftover{"ThisProcess", [] { return "save.json.tmp." + kPid + ".999999"; }, false},
        Leftover{"AnotherFile", [] { return "other.json.tmp." + std::to_string(EndedProcess()) + ".1"; },
                 false},
        Leftover{"LookAlikeName", [] { return std::string("save.json.tmpfile"); }, false},
        Leftover{"NoNumber", [] { return std::string("save.json.tmp.x.1"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
