// Where a screenshot may go, and whether a run really wrote it.
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>
#include <chrono>
#include <filesystem>

#include "host/ScreenshotTarget.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using Kestrun::ScreenshotTargetProblem;
using testing_support::ScratchDir;

namespace {

// The relative path is joined to the fixture's scratch folder. The problem text is matched as a
// part, so a row pins the reason and leaves the rest of the message free.
struct TargetCase {
    const char* name;
    const char* relative;  // under the scratch folder
    const char* problem;   // a part of the expected problem, or "" when writable
};

// ctest lists a case by its name rather than its bytes.
[[maybe_unused]] void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenshotTargetTest : public testing::TestWithParam<TargetCase> {
  protected:
    // The two entries serve several rows: "folder" is a good parent in one and a refused target in
    // another, plain.txt is a file to overwrite and also a wrong parent. "nowhere" must stay
    // uncreated.
    void SetUp() override {
        fs::create_directories(dir / "folder");
        testing_support::WriteFileBytes(dir / "plain.txt", "x");
    }
    ScratchDir dir{"shot-target"};
};

TEST_P(ScreenshotTargetTest, SaysWhatStandsInTheWay) {
    const TargetCase& c = GetParam();
    const std::string problem = ScreenshotTargetProblem(dir / c.relative);
    // find("") succeeds on any string, so a writable target needs an exact comparison. Through the
    // other branch it would pass with any problem reported.
    if (*c.problem == '\0')
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Targets, ScreenshotTargetTest,
                         testing::Values(TargetCase{"NewFile", "shot.png", ""},
                                         TargetCase{"NewFileInAFolder", "folder/shot.png", ""},
                                         TargetCase{"ExistingFile", "plain.txt", ""},
                                         TargetCase{"AFolder", "folder", "is a folder, not a file"},
                                         TargetCase{"MissingFolder", "nowhere/shot.png", "does not exist"},
                                         TargetCase{"FileAsFolder", "plain.txt/shot.png", "is not a folder"}),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                             // gtest builds the test name from this, so a row name must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(ScreenshotTargetProblemTest, AFolderWithoutWritePermissionIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ScratchDir dir("shot-locked");
    fs::create_directories(dir / "locked");
    // Read and exec stay set, so the folder can still be entered and listed and only the missing
    // write bit can explain a refusal.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(ScreenshotTargetProblem(dir / "locked" / "shot.png").find("is not writable"),
              std::string::npos);
    // The check above is an EXPECT, which does not return, so the rights are restored even when it
    // fails.
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

TEST(ScreenshotWrittenTest, OnlyAFileWrittenDuringTheRunCounts) {
    ScratchDir dir("shot-written");
    const fs::path shot = dir / "shot.png";

    const auto before = Kestrun::StampOf(shot);
    EXPECT_FALSE(Kestrun::ScreenshotWritten(shot, before)) << "nothing there";
    // The file now exists where the stamp saw none, so its zero size is what must make the answer
    // false.
    testing_support::WriteFileBytes(shot, "");
    EXPECT_FALSE(Kestrun::ScreenshotWritten(shot, before)) << "an empty file is no picture";
    testing_support::WriteFileBytes(shot, "png");
    EXPECT_TRUE(Kestrun::ScreenshotWritten(shot, before));

    // A picture left from an earlier run does not pass for this run's.
    const auto stale = Kestrun::StampOf(shot);
    EXPECT_FALSE(Kestrun::ScreenshotWritten(shot, stale));
    // Only the time moves while the bytes stay, so a rewrite with the same content must count too.
    // Setting it by hand spares the test a wait for the clock.
    fs::last_write_time(shot, stale.written + std::chrono::seconds(1));
    EXPECT_TRUE(Kestrun::ScreenshotWritten(shot, stale));

    EXPECT_FALSE(Kestrun::ScreenshotWritten(dir.path(), Kestrun::StampOf(dir.path()))) << "a folder";
}

}  // namespace
