// AtomicFile: interrupted writes leave the old file, the backup holds the previous
// version, reads tell absent from unreadable, and broken files are moved aside.
#include "engine/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Runs the file calls against a real scratch folder and compares the bytes, the names left in it
// and the lines logged. Many tests check the full sorted listing, so a stray staged file or an
// unexpected backup fails them even when the content is right. The fixture silences the console
// and records log entries in a list, from which the tests count errors, read messages or confirm
// silence. Broken states are built by hand, with a folder where a file belongs or a file where a
// folder belongs.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to be compared with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetConsoleOutput(false);
        // The callback holds this fixture, so TearDown must unsubscribe before log_ is destroyed,
        // or a later log line would write into a dead object.
        sub_ = Log::Subscribe([this](const LogEntry& e) { log_.push_back(e); });
    }
    void TearDown() override {
        Log::Unsubscribe(sub_);
        Log::SetConsoleOutput(true);
    }
    size_t Errors() const {
        size_t n = 0;
        // The comparison adds 1 for an error and 0 for anything else; warnings don't count.
        for (const auto& e : log_) n += e.level == LogLevel::Error;
        return n;
    }
    testing_support::ScratchDir scratch_{"atomicfile"};
    // A reference into scratch_, which must stay declared above it.
    const fs::path& dir_ = scratch_.path();
    int sub_ = 0;
    std::vector<LogEntry> log_;
};

TEST_F(AtomicFileTest, WriteThenReadRoundTripsBinaryBytes) {
    // The length has to be given: without it the string would end at the zero byte and hold just
    // "a". The six bytes are a, zero, b, newline, c and 0xff.
    const std::string bytes("a\0b\nc\xff", 6);
    const fs::path p = dir_ / "f.bin";
    ASSERT_TRUE(AtomicFile::Write(p, bytes));
    auto r = AtomicFile::Read(p);
    EXPECT_EQ(r.status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(r.bytes, bytes);
    EXPECT_FALSE(r.fromBackup);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"f.bin"});  // no temp, no backup of nothing
}

TEST_F(AtomicFileTest, WriteCreatesParentFolders) {
    // Neither "a" nor "b" exists yet, so two levels have to be made.
    const fs::path p = dir_ / "a" / "b" / "c.txt";
    ASSERT_TRUE(AtomicFile::Write(p, "x"));
    EXPECT_EQ(ReadFileBytes(p), "x");
}

TEST_F(AtomicFileTest, EmptyFileIsWrittenAndReadAsOk) {
    const fs::path p = dir_ / "empty";
    ASSERT_TRUE(AtomicFile::Write(p, ""));
    auto r = AtomicFile::Read(p);
    // An empty file is a valid result; the status, not the length of the bytes, tells it from a
    // missing one.
    EXPECT_EQ(r.status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(r.bytes, "");
}

TEST_F(AtomicFileTest, InterruptedWriteLeavesTheOldFileAndNoTemp) {
    const fs::path p = dir_ / "save.json";
    ASSERT_TRUE(AtomicFile::Write(p, "old"));
    {
        // The inner scope ends the writer while its bytes are staged but not committed.
        AtomicFileWriter writer(p);
        ASSERT_TRUE(writer.Stage("new and longer"));
        EXPECT_TRUE(fs::exists(writer.TempPath()));
        EXPECT_EQ(ReadFileBytes(p), "old");  // staged, not yet visible
    }  // destroyed before Commit: as if the process died before the rename
    EXPECT_EQ(ReadFileBytes(p), "old");
    // The destructor took the staged file away, and no backup appeared, so staging alone doesn't
    // make one.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, StagedWriterCommitsTheLastStagedBytes) {
    const fs::path p = dir_ / "f";
    AtomicFileWriter writer(p);
    ASSERT_TRUE(writer.Stage("first"));
    ASSERT_TRUE(writer.Stage("second"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadFileBytes(p), "second");
    EXPECT_FALSE(writer.Commit());  // nothing staged any more
    // No backup here, as "f" did not exist before this commit.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"f"});
}

TEST_F(AtomicFileTest, CommitWithoutStageFailsAndLogs) {
    AtomicFileWriter writer(dir_ / "f");
    EXPECT_FALSE(writer.Commit());
    // A commit with nothing staged is reported once, through the log as well as the return value.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_FALSE(fs::exists(dir_ / "f"));
}

TEST_F(AtomicFileTest, BackupHoldsThePreviousVersion) {
    const fs::path p = dir_ / "save.json";
    const fs::path bak = AtomicFile::BackupPath(p);
    // The suffix is added to the full name and doesn't replace the extension.
    EXPECT_EQ(bak, dir_ / "save.json.bak");
    ASSERT_TRUE(AtomicFile::Write(p, "v1"));
    EXPECT_FALSE(fs::exists(bak));
    ASSERT_TRUE(AtomicFile::Write(p, "v2"));
    EXPECT_EQ(ReadFileBytes(p), "v2");
    EXPECT_EQ(ReadFileBytes(bak), "v1");
    // The third write shows that the backup is one version deep: v2 replaces v1 there, and v1 is
    // gone.
    ASSERT_TRUE(AtomicFile::Write(p, "v3"));
    EXPECT_EQ(ReadFileBytes(p), "v3");
    EXPECT_EQ(ReadFileBytes(bak), "v2");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"save.json", "save.json.bak"}));
}

TEST_F(AtomicFileTest, BackupIsAnIndependentCopy) {
    // Writing the main file in place (which nothing should do) must not alter the backup.
    const fs::path p = dir_ / "f";
    ASSERT_TRUE(AtomicFile::Write(p, "v1"));
    ASSERT_TRUE(AtomicFile::Write(p, "v2"));
    // If the backup were a hard link to the old file's data, this write in place would show up in
    // it as well.
    WriteFileBytes(p, "scribbled");
    EXPECT_EQ(ReadFileBytes(AtomicFile::BackupPath(p)), "v1");
}

TEST_F(AtomicFileTest, ReadTellsAbsentFromUnreadable) {
    fs::create_directories(dir_ / "folder");
    struct Case {
        fs::path path;
        AtomicFile::ReadStatus status;
    };
    WriteFileBytes(dir_ / "plain", "x");
    // A missing parent folder counts as absent, like a missing file. A folder at the path does
    // exist but can't be read as a file, so it is unreadable.
    const Case cases[] = {
        {dir_ / "missing", AtomicFile::ReadStatus::Absent},
        {dir_ / "nofolder" / "missing", AtomicFile::ReadStatus::Absent},
        {dir_ / "folder", AtomicFile::ReadStatus::Unreadable},
        {dir_ / "plain", AtomicFile::ReadStatus::Ok},
    };
    for (const Case& c : cases) {
        auto r = AtomicFile::Read(c.path);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_FALSE(r.fromBackup);
    }
    EXPECT_TRUE(log_.empty());  // reads leave the logging to their callers
}

TEST_F(AtomicFileTest, ReadWithBackupFallsBackOnlyWhenTheMainFileFails) {
    const fs::path p = dir_ / "f";
    const fs::path bak = AtomicFile::BackupPath(p);

    // The steps below build on one another: neither file, backup alone, both, a broken main file
    // with a backup, and a broken main file alone.
    auto none = AtomicFile::ReadWithBackup(p);
    EXPECT_EQ(none.status, AtomicFile::ReadStatus::Absent);

    WriteFileBytes(bak, "backup");
    auto onlyBak = AtomicFile::ReadWithBackup(p);
    EXPECT_EQ(onlyBak.status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(onlyBak.bytes, "backup");
    EXPECT_TRUE(onlyBak.fromBackup);

    // With both present the main file wins and the backup isn't reported.
    WriteFileBytes(p, "main");
    auto both = AtomicFile::ReadWithBackup(p);
    EXPECT_EQ(both.bytes, "main");
    EXPECT_FALSE(both.fromBackup);

    fs::remove(p);
    // A folder takes the main file's place, so the path exists but reading it fails. The fallback
    // has to cover this as well as a missing file.
    fs::create_directories(p);  // main unreadable
    auto broken = AtomicFile::ReadWithBackup(p);
    EXPECT_EQ(broken.status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(broken.bytes, "backup");
    EXPECT_TRUE(broken.fromBackup);

    fs::remove(bak);
    auto neither = AtomicFile::ReadWithBackup(p);
    // With the backup gone too, the main file's own status comes back: Unreadable, not the Absent
    // of the backup.
    EXPECT_EQ(neither.status, AtomicFile::ReadStatus::Unreadable);
}

TEST_F(AtomicFileTest, WriteOverAFolderFailsWithOneLineAndLeavesNoTemp) {
    const fs::path p = dir_ / "taken";
    // The folder has something in it, so the test can also see that the failed write left its
    // contents alone.
    fs::create_directories(p / "inside");
    EXPECT_FALSE(AtomicFile::Write(p, "bytes"));
    EXPECT_EQ(Errors(), 1u);
    ASSERT_FALSE(log_.empty());
    // The logged line has to name the target, so a failed save can be traced to its file.
    EXPECT_NE(log_.back().message.find(p.string()), std::string::npos) << log_.back().message;
    EXPECT_TRUE(fs::is_directory(p / "inside"));
    // The failed write cleared its own staged file and made no backup of the folder.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"taken"});
}

TEST_F(AtomicFileTest, WriteUnderAFileFailsWithOneLine) {
    WriteFileBytes(dir_ / "file", "x");
    // The parent of the target is a plain file, so no folder can be made there.
    EXPECT_FALSE(AtomicFile::Write(dir_ / "file" / "child", "bytes"));
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(ReadFileBytes(dir_ / "file"), "x");
}

TEST_F(AtomicFileTest, MoveAsideRenamesWithAUtcStampAndNeverOverwrites) {
    const fs::path p = dir_ / "save.json";
    // A date of 8 digits and a time of 6. The first copy finds its name free and must take it
    // without a number; the later pattern allows one, needed when two copies fall in the same
    // second.
    const std::regex first(R"(save\.json\.broken-\d{8}-\d{6})");
    const std::regex later(R"(save\.json\.broken-\d{8}-\d{6}(-\d+)?)");

    WriteFileBytes(p, "broken 1");
    fs::path a = AtomicFile::MoveAside(p);
    ASSERT_FALSE(a.empty());
    EXPECT_FALSE(fs::exists(p));
    EXPECT_TRUE(std::regex_match(a.filename().string(), first)) << a;
    EXPECT_EQ(ReadFileBytes(a), "broken 1");
    // Moving a file aside logs one warning, and it names the new place so the broken copy can be
    // found.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].level, LogLevel::Warning);
    EXPECT_NE(log_[0].message.find(a.string()), std::string::npos);

    // Two more within the same second (most likely): distinct names, nothing lost.
    WriteFileBytes(p, "broken 2");
    // The clock may tick over between calls, so the number is optional here. The three contents
    // checked at the end show that no copy replaced another.
    fs::path b = AtomicFile::MoveAside(p);
    WriteFileBytes(p, "broken 3");
    fs::path c = AtomicFile::MoveAside(p);
    ASSERT_FALSE(b.empty());
    ASSERT_FALSE(c.empty());
    EXPECT_TRUE(std::regex_match(b.filename().string(), later)) << b;
    EXPECT_TRUE(std::regex_match(c.filename().string(), later)) << c;
    EXPECT_EQ(ReadFileBytes(a), "broken 1");
    EXPECT_EQ(ReadFileBytes(b), "broken 2");
    EXPECT_EQ(ReadFileBytes(c), "broken 3");
}

TEST_F(AtomicFileTest, MoveAsideTakesFoldersToo) {
    const fs::path p = dir_ / "save.json";
    fs::create_directories(p / "junk");
    fs::path aside = AtomicFile::MoveAside(p);
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(fs::is_directory(aside / "junk"));
    // The path is free again, so a write now works where a folder in the way would have made it
    // fail.
    EXPECT_EQ(AtomicFile::Read(p).status, AtomicFile::ReadStatus::Absent);
    EXPECT_TRUE(AtomicFile::Write(p, "fresh"));
}

TEST_F(AtomicFileTest, OnlyTheNewestBrokenCopiesOfAFileAreKept) {
    const fs::path p = dir_ / "save.json";
    // Older copies from earlier starts (one of them a folder), listed oldest first.
    const std::vector<std::string> old{
        "save.json.broken-20240101-000000",    "save.json.broken-20240101-000000-2",
        "save.json.broken-20240101-000000-10", "save.json.broken-20250301-120000",
        "save.json.broken-20250301-120001",    "save.json.broken-20260101-000000"};
    // Each copy holds its own name as content; the fourth is then swapped for a folder that isn't
    // empty, so counting and ordering have to handle folders too.
    for (const std::string& name : old) WriteFileBytes(dir_ / name, name);
    fs::remove(dir_ / old[3]);
    fs::create_directories(dir_ / old[3] / "junk");
    // Names that only look alike belong to other files, or to nobody.
    const std::vector<std::string> others{
        "save.json.bak.broken-20200101-000000", "other.json.broken-20200101-000000", "save.json.broken-notes",
        "save.json.broken-20200101-000000-x", "save.json2.broken-20200101-000000"};
    for (const std::string& name : others) WriteFileBytes(dir_ / name, "keep");

    WriteFileBytes(p, "broken now");
    // Now there are seven copies, the six old ones and this one. Five are kept, so the two oldest,
    // old[0] and old[1], have to go.
    const fs::path aside = AtomicFile::MoveAside(p);
    ASSERT_FALSE(aside.empty());

    const std::vector<fs::path> copies = AtomicFile::BrokenCopies(p);
    // Stops the test on a wrong count, since the lines below index into the list. The order is
    // newest first.
    ASSERT_EQ(copies.size(), static_cast<size_t>(AtomicFile::KEPT_BROKEN_COPIES));
    EXPECT_EQ(copies[0], aside);
    EXPECT_EQ(copies[1].filename(), old[5]);
    EXPECT_EQ(copies[2].filename(), old[4]);
    EXPECT_EQ(copies[3].filename(), old[3]);
    EXPECT_EQ(copies[4].filename(), old[2]);  // "-10" is newer than "-2"
    EXPECT_FALSE(fs::exists(dir_ / old[0]));
    EXPECT_FALSE(fs::exists(dir_ / old[1]));
    // Deleting by a loose prefix would have taken some of these, such as the one ending in
    // "-notes" or "-x".
    for (const std::string& name : others) EXPECT_EQ(ReadFileBytes(dir_ / name), "keep") << name;
    EXPECT_EQ(Errors(), 0u);

    // A file that breaks again and again (within one second, most likely) never
    // has more than that many copies, and the newest are the ones kept.
    for (int i = 0; i < 8; ++i) {
        WriteFileBytes(p, "broken again " + std::to_string(i));
        ASSERT_FALSE(AtomicFile::MoveAside(p).empty());
    }
    const std::vector<fs::path> later = AtomicFile::BrokenCopies(p);
    // Eight further copies push out everything kept before. Index 0 then holds "broken again 7"
    // and index 4 holds "broken again 3".
    ASSERT_EQ(later.size(), static_cast<size_t>(AtomicFile::KEPT_BROKEN_COPIES));
    for (int i = 0; i < AtomicFile::KEPT_BROKEN_COPIES; ++i)
        EXPECT_EQ(ReadFileBytes(later[i]), "broken again " + std::to_string(7 - i));
    // What remains is the five copies and the look-alikes; the main file itself was moved away by
    // the last call.
    EXPECT_EQ(Names(dir_).size(), AtomicFile::KEPT_BROKEN_COPIES + others.size());
}

TEST_F(AtomicFileTest, TheCopyJustMadeIsKeptEvenWhenTheClockWasSetBack) {
    const fs::path p = dir_ / "save.json";
    // The index is the last digit of the time, giving 235950 to 235954. It has to stay a single
    // digit, or the names would no longer fit the six-digit pattern.
    for (int i = 0; i < AtomicFile::KEPT_BROKEN_COPIES; ++i)
        WriteFileBytes(dir_ / ("save.json.broken-29991231-23595" + std::to_string(i)), "future");
    WriteFileBytes(p, "broken now");
    const fs::path aside = AtomicFile::MoveAside(p);
    // By its stamp the new copy is older than the five planted ones, and sorting by name alone
    // would delete it at once. It has to stay, so the sixth place is cleared by removing the
    // oldest of the others.
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFileBytes(aside), "broken now");
    EXPECT_EQ(AtomicFile::BrokenCopies(p).size(), static_cast<size_t>(AtomicFile::KEPT_BROKEN_COPIES));
    EXPECT_FALSE(fs::exists(dir_ / "save.json.broken-29991231-235950"));  // the oldest of the others
}

TEST_F(AtomicFileTest, MoveAsideOfNothingFails) {
    // With nothing to move, the result is an empty path and one error line, so callers can test
    // the returned path for emptiness.
    EXPECT_TRUE(AtomicFile::MoveAside(dir_ / "missing").empty());
    EXPECT_EQ(Errors(), 1u);
}

}  // namespace
}  // namespace engine
