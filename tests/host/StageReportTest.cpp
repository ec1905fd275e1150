// The autoplay report: one line per stage, keys in their fixed order, numbers
// rounded so that equal runs write equal bytes, the file replaced whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/autoplay/StageReport.h"
#include "support/ScratchDir.h"

using Kestrun::Autoplay::StageLine;
using Kestrun::Autoplay::StageRecord;
using Kestrun::Autoplay::WriteStageReport;

namespace {

// Coin totals are derived from the stage number so that records chain: stage 1 goes from 0 to 375,
// and stage 2 from 375 to 750. The other figures are the same for each stage.
StageRecord Cleared(int stage) {
    StageRecord r;
    r.stage = stage;
    r.wave = stage;
    r.cleared = true;
    r.attempts = 2;
    r.frames = 3378;
    // Slightly off 56.3, as the multiplier below is slightly off 4.5, so the expected line matches
    // only if the writer rounds.
    r.gameSeconds = 56.29999;
    r.level = 326;
    r.kills = 29;
    r.diamonds = 10;
    r.multiplier = 4.5000001;
    r.coinsBefore = 375 * (stage - 1);
    r.coinsAfter = 375 * stage;
    r.deaths = 1;
    return r;
}

TEST(StageReportTest, LineHasTheKeysInOrderAndRoundedFigures) {
    EXPECT_EQ(StageLine(Cleared(2)),
              R"({"stage":2,"wave":2,"outcome":"cleared","attempts":2,"frames":3378,"game_seconds":56.3,)"
              R"("level":326,"kills":29,"diamonds":10,"multiplier":4.5,"coins_before":375,"coins_after":750,)"
              R"("deaths":1})");
}

TEST(StageReportTest, AFailedStageSaysSo) {
    StageRecord r = Cleared(4);
    r.cleared = false;
    EXPECT_NE(StageLine(r).find(R"("outcome":"failed")"), std::string::npos);
}

TEST(StageReportTest, EachWriteReplacesTheFileWithEveryLineSoFar) {
    testing_support::ScratchDir dir("stage_report");
    const auto path = dir / "out" / "r.jsonl";
    std::vector<StageRecord> records{Cleared(1)};
    ASSERT_TRUE(WriteStageReport(path, records));
    // The second call passes both records. A writer that appended would leave three lines, with
    // stage 1 twice.
    records.push_back(Cleared(2));
    ASSERT_TRUE(WriteStageReport(path, records));
    EXPECT_EQ(testing_support::ReadFileBytes(path),
              StageLine(Cleared(1)) + "\n" + StageLine(Cleared(2)) + "\n");
}

TEST(StageReportTest, AnUnwritableTargetIsRefused) {
    testing_support::ScratchDir dir("stage_report_bad");
    // A regular file stands where the target needs a directory, so the path below it can't be
    // created or opened.
    testing_support::WriteFileBytes(dir / "plain", "x");
    EXPECT_FALSE(WriteStageReport(dir / "plain" / "r.jsonl", {Cleared(1)}));
}

}  // namespace
