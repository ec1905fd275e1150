// The analytics file: one whole JSON line per record, the off switch, rotation
// at the size limit, and torn last lines (skipped on reading, cut off before
// the next line is added).
#include "app/analytics/AnalyticsLogFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "AnalyticsTestSupport.h"
#include "app/analytics/AnalyticsLogReader.h"
#include "app/analytics/AnalyticsSwitch.h"
#include "engine/Settings.h"
#include "support/ScratchDir.h"

namespace {

using analytics_test::Json;
using Quillnest::Core::AnalyticsLogFile;
using Quillnest::Core::ReadAnalyticsLog;
using Quillnest::Core::AnalyticsSwitch::SetOffForThisRun;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// Tests here write through a log file of their own instead of the base fixture's file_, so that
// each can choose its rotation limit. Both objects point at the same scratch path, and LogPath()
// is where the results are read back.
class AnalyticsLogFileTest : public analytics_test::AnalyticsTest {
  protected:
    // Each call replaces small_ and destroys the object made before, so a reference from an
    // earlier call must not be used again. Tests call this once and keep the reference. The path
    // is copied into the callback.
    AnalyticsLogFile& File(uintmax_t limit = AnalyticsLogFile::DEFAULT_ROTATE_BYTES) {
        small_ = std::make_unique<AnalyticsLogFile>([p = LogPath()] { return p; }, limit);
        return *small_;
    }
    std::unique_ptr<AnalyticsLogFile> small_;
};

TEST_F(AnalyticsLogFileTest, EachRecordIsOneLineWithTimeKitTypeAndFields) {
    auto& file = File();
    ASSERT_TRUE(file.Write("game", "design", {{"event_id", "Tutorial:Level01:Start"}}));
    // A text with a line break and a broken UTF-8 sequence must not split or spoil the line.
    ASSERT_TRUE(file.Write("app", "event", {{"name", "x\ny\xff"}}));

    // The raw bytes are counted before the reader is used: the break inside "x\ny" has to be
    // stored escaped, so the only newline bytes are the two line ends.
    const std::string bytes = ReadFileBytes(LogPath());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
    const auto contents = ReadAnalyticsLog(LogPath());
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_FALSE(contents.tornLastLine);
    const Json& first = contents.records[0];
    std::vector<std::string> keys;
    for (const auto& [k, v] : first.items()) keys.push_back(k);
    // Json is the ordered kind, which keeps keys as they stand in the line, so this checks their
    // order as well as their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"ts", "kit", "type", "event_id"}));
    EXPECT_EQ(first["kit"], "game");
    EXPECT_EQ(first["event_id"], "Tutorial:Level01:Start");
    // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
    EXPECT_EQ(first["ts"].get<std::string>().size(), 24u);  // 2026-12-25T04:22:51.123Z
    EXPECT_EQ(first["ts"].get<std::string>().back(), 'Z');
    // Only the readable part is compared, which leaves open what stands in for the broken byte.
    EXPECT_EQ(contents.records[1]["name"].get<std::string>().substr(0, 3), "x\ny");
}

TEST_F(AnalyticsLogFileTest, DefaultFileIsInTheDataFolder) {
    EXPECT_EQ(AnalyticsLogFile::DefaultPath(), scratch_ / "analytics.jsonl");
    // SetUp makes the scratch folder the persistent data folder, so the default path lies inside
    // it and no real analytics file is touched.
    AnalyticsLogFile file([] { return AnalyticsLogFile::DefaultPath(); });
    ASSERT_TRUE(file.Write("social", "init"));
    EXPECT_EQ(ReadAnalyticsLog(scratch_ / "analytics.jsonl").records.size(), 1u);
}

TEST_F(AnalyticsLogFileTest, TheSettingAndTheRunSwitchTurnWritingOff) {
    auto& file = File();
    // Each switch is tried alone: first the saved setting is off while the run switch is
    // untouched, then the setting is on and the run switch is off. Either one is enough to refuse
    // the write, and a refused write does not even create the file.
    engine::Settings::SetInt(Quillnest::Core::AnalyticsSwitch::SETTINGS_KEY, 0);
    EXPECT_FALSE(file.Write("game", "design", {{"event_id", "a"}}));
    EXPECT_FALSE(fs::exists(LogPath()));

    engine::Settings::SetInt(Quillnest::Core::AnalyticsSwitch::SETTINGS_KEY, 1);
    SetOffForThisRun(true);
    EXPECT_FALSE(file.Write("game", "design", {{"event_id", "b"}}));
    EXPECT_FALSE(fs::exists(LogPath()));

    SetOffForThisRun(false);
    EXPECT_TRUE(file.Write("game", "design", {{"event_id", "c"}}));
    const auto records = ReadAnalyticsLog(LogPath()).records;
    // One record, "c", shows that the refused writes were dropped and not kept back for later.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["event_id"], "c");
}

TEST_F(AnalyticsLogFileTest, RotatesAtTheLimitKeepingOneOlderFile) {
    // The time stamp alone takes 24 characters, so forty records need more than 960 bytes. Two
    // files of at most 400 hold 800, so the file must rotate more than once and the oldest records
    // must be lost.
    constexpr uintmax_t limit = 400;
    auto& file = File(limit);
    constexpr int total = 40;
    for (int i = 0; i < total; ++i) ASSERT_TRUE(file.Write("game", "design", {{"n", i}}));

    const fs::path rotated = AnalyticsLogFile::RotatedPath(LogPath());
    ASSERT_TRUE(fs::exists(rotated));
    // With several rotations behind it, a scheme that kept further generations would have left
    // this file.
    EXPECT_FALSE(fs::exists(fs::path(LogPath().string() + ".2")));
    EXPECT_LE(fs::file_size(LogPath()), limit);
    EXPECT_LE(fs::file_size(rotated), limit);

    // The two files together hold the newest records, in order, none torn.
    const auto older = ReadAnalyticsLog(rotated);
    const auto newer = ReadAnalyticsLog(LogPath());
    EXPECT_FALSE(older.tornLastLine);
    EXPECT_FALSE(newer.tornLastLine);
    std::vector<int> numbers;
    // The older file is read first, so that the numbers run on across the boundary between the two
    // files.
    for (const auto* part : {&older, &newer})
        for (const auto& r : part->records) numbers.push_back(r["n"].get<int>());
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), total - 1);
    // Steps of exactly one show that no record was lost or doubled at a rotation. The first number
    // is left open, as it depends on how many lines fit.
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
}

TEST_F(AnalyticsLogFileTest, ALineLargerThanTheLimitStillLandsWholeInAFreshFile) {
    auto& file = File(100);
    ASSERT_TRUE(file.Write("game", "design", {{"n", 1}}));
    // The text alone is 300 characters, three times the limit, so no rotation could make room for
    // it. The file still rotates once, which moves record 1 to the older file, and the long line
    // is then written alone.
    ASSERT_TRUE(file.Write("game", "design", {{"event_id", std::string(300, 'x')}}));
    const auto current = ReadAnalyticsLog(LogPath()).records;
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0]["event_id"].get<std::string>().size(), 300u);
    EXPECT_EQ(ReadAnalyticsLog(AnalyticsLogFile::RotatedPath(LogPath())).records.size(), 1u);
}

TEST_F(AnalyticsLogFileTest, ATornLastLineIsSkippedOnReading) {
    auto& file = File();
    ASSERT_TRUE(file.Write("game", "design", {{"n", 1}}));
    ASSERT_TRUE(file.Write("game", "design", {{"n", 2}}));
    // A crash in the middle of the third line. The torn piece even parses as JSON.
    WriteFileBytes(LogPath(), ReadFileBytes(LogPath()) + "{\"n\":3}");

    const auto contents = ReadAnalyticsLog(LogPath());
    // The missing line end marks the piece as torn, not a failure to parse it.
    EXPECT_TRUE(contents.tornLastLine);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[1]["n"], 2);
}

TEST_F(AnalyticsLogFileTest, ATornLastLineIsCutOffBeforeTheNextLine) {
    auto& file = File();
    ASSERT_TRUE(file.Write("game", "design", {{"n", 1}}));
    WriteFileBytes(LogPath(), ReadFileBytes(LogPath()) + "{\"kit\":\"ga");
    ASSERT_TRUE(file.Write("game", "design", {{"n", 2}}));

    const auto contents = ReadAnalyticsLog(LogPath());
    // Had the torn bytes stayed, the next record would have been joined to them as one unreadable
    // line. Two records and no unreadable line show that the cut came first.
    EXPECT_FALSE(contents.tornLastLine);
    EXPECT_EQ(contents.unreadableLines, 0u);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[1]["n"], 2);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "torn last line"));
}

TEST_F(AnalyticsLogFileTest, AFileOfOnlyATornLineStartsOver) {
    WriteFileBytes(LogPath(), std::string(5000, 'z'));  // longer than one read-back block
    // There is no line end anywhere in the 5000 bytes to cut back to, so the whole content has to
    // go.
    ASSERT_TRUE(File().Write("game", "design", {{"n", 1}}));
    const auto contents = ReadAnalyticsLog(LogPath());
    EXPECT_EQ(contents.records.size(), 1u);
    // The time stamp ends in a capital Z, so a small z could come only from the torn text.
    EXPECT_EQ(ReadFileBytes(LogPath()).find('z'), std::string::npos);
}

TEST_F(AnalyticsLogFileTest, ABrokenCompleteLineIsCountedAndSkipped) {
    WriteFileBytes(LogPath(), "{\"n\":1}\nnot json\n[1,2]\n\n{\"n\":2}\n");
    const auto contents = ReadAnalyticsLog(LogPath());
    EXPECT_EQ(contents.records.size(), 2u);
    // The two are the plain text and the array, which is valid JSON but not an object. The empty
    // line counts neither as a record nor as unreadable.
    EXPECT_EQ(contents.unreadableLines, 2u);
    EXPECT_FALSE(contents.tornLastLine);
}

// The file-size limit of the process makes the system write only part of a line,
// as a full disk would.
class FileSizeLimit {
  public:
    // The signal is ignored before the limit is lowered, because SIGXFSZ ends the process by
    // default and the write could not then report its failure. Only the soft limit changes, so the
    // destructor may raise it again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is lifted before the handler returns, so there is no moment when a write could
    // meet the low limit with the default handler in place.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(AnalyticsLogFileTest, APartlyWrittenLineIsCutBackOff) {
    auto& file = File();
    ASSERT_TRUE(file.Write("game", "design", {{"n", 1}}));
    const auto before = fs::file_size(LogPath());
    {
        // Twenty more bytes let the line begin but not end, as its text alone has 200. The limit
        // holds for the whole process, so the block ends right after the one write, before the
        // checks and the next record.
        const FileSizeLimit limit(before + 20);
        EXPECT_FALSE(file.Write("game", "design", {{"event_id", std::string(200, 'x')}}));
    }
    // The size is exactly as before, so the bytes that did get through were removed again at once
    // and not left for the next write to clean up.
    EXPECT_EQ(fs::file_size(LogPath()), before);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "short write"));

    ASSERT_TRUE(file.Write("game", "design", {{"n", 2}}));
    const auto contents = ReadAnalyticsLog(LogPath());
    EXPECT_FALSE(contents.tornLastLine);
    EXPECT_EQ(contents.unreadableLines, 0u);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[1]["n"], 2);
}

TEST_F(AnalyticsLogFileTest, AnUnwritableFileFailsWithOneLogLine) {
    // Opening a folder for writing fails whatever the user's rights, so this also works for a test
    // run as root.
    fs::create_directories(LogPath());  // a folder where the file should be
    auto& file = File();
    EXPECT_FALSE(file.Write("game", "design", {{"n", 1}}));
    EXPECT_FALSE(file.Write("game", "design", {{"n", 2}}));
    size_t warnings = 0;
    for (const auto& e : logs_)
        if (e.message.find("[AnalyticsLogFile]") != std::string::npos) ++warnings;
    // Both writes report failure to the caller, but the second adds no message. Any entry with the
    // tag is counted, whatever its level.
    EXPECT_EQ(warnings, 1u);
}

TEST_F(AnalyticsLogFileTest, AnAbsentFileReadsAsNothing) {
    const auto contents = ReadAnalyticsLog(scratch_ / "nothing.jsonl");
    EXPECT_TRUE(contents.records.empty());
    EXPECT_FALSE(contents.tornLastLine);
}

}  // namespace
