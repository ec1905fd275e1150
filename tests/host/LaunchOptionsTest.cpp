// The command line: what each argument list parses to, or which error it gives.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include <string>
#include <vector>

#include "host/LaunchOptions.h"

using Kestrun::LaunchOptions;
using Kestrun::ParseLaunchOptions;

namespace {

// Pins the command line from both ends: what argument lists parse to, and what the help text
// promises. A table row gives an argument list with either the exact error or a function that
// looks at the parsed options, and the parameterized test turns the row into a test of its own.
// The language code lookup is tested directly with a smaller table. The last two tests read the
// help text itself, one by feeding its option lines back into the parser, so the help and the
// parser have to change together.
struct ArgvCase {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // empty: the line parses; otherwise the exact error
    // Called when the row expects no error, so it must be set in such a row. It is a plain
    // function pointer, which a lambda converts to only if it captures nothing.
    void (*check)(const LaunchOptions&);
};

// ctest lists a case by its name rather than its bytes.
[[maybe_unused]] void PrintTo(const ArgvCase& c, std::ostream* os) {
    *os << c.name;
}

// Fills the check slot of rows that expect an error. The test does not call it for them, so these
// rows say nothing about the options left behind by a refused line.
void NoCheck(const LaunchOptions&) {}

class LaunchOptionsTest : public testing::TestWithParam<ArgvCase> {};

TEST_P(LaunchOptionsTest, ParsesOrRefuses) {
    const ArgvCase& c = GetParam();
    const Kestrun::LaunchParse parsed = ParseLaunchOptions(c.args);
    // Covers both outcomes: a row with an empty error fails if the parser reports one. The
    // comparison is of the whole text, so rewording a message in the parser means changing its
    // rows here.
    EXPECT_EQ(parsed.error, c.error);
    // Chosen by the error the row expects, not the one the parser gave. A line that is wrongly
    // refused therefore still runs its check and may report several failures for one cause.
    if (c.error.empty()) c.check(parsed.options);
}

// The argument lists start at the first option, without a program name. The first field of a row
// becomes part of the test's name, so it must be unique in the table and made of letters, digits
// or underscores.
const ArgvCase kCases[] = {
    {"Nothing",
     {},
     "",
     [](const LaunchOptions& o) {
         EXPECT_FALSE(o.headless);
         // The frame count and the seed test as false when the line does not give them.
         EXPECT_FALSE(o.frames);
         EXPECT_FALSE(o.seed);
         EXPECT_TRUE(o.screenshot.empty());
         EXPECT_FALSE(o.noAnalytics);
     }},
    {"HeadlessRun",
     {"--headless", "--frames", "120", "--seed", "7"},
     "",
     [](const LaunchOptions& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.frames, 120);
         // Unsigned because a seed may be as large as 4294967295, which a signed 32-bit int cannot
         // hold. Other rows pin that value as accepted and 4294967296 as refused.
         EXPECT_EQ(o.seed, 7u);
     }},
    {"Folders",
     {"--data-dir", "d", "--assets", "a", "--scene", "Showcase"},
     "",
     [](const LaunchOptions& o) {
         EXPECT_EQ(o.dataDir, "d");
         EXPECT_EQ(o.assetsDir, "a");
         EXPECT_EQ(o.scene, "Showcase");
     }},
    {"Screenshot",
     {"--screenshot", "shot.png", "--frames", "3"},
     "",
     [](const LaunchOptions& o) { EXPECT_EQ(o.screenshot, "shot.png"); }},
    {"NoAnalytics",
     {"--headless", "--no-analytics"},
     "",
     [](const LaunchOptions& o) { EXPECT_TRUE(o.noAnalytics); }},
    {"ZeroFrames", {"--frames", "0"}, "", [](const LaunchOptions& o) { EXPECT_EQ(o.frames, 0); }},
    {"LargestSeed",
     {"--seed", "4294967295"},
     "",
     [](const LaunchOptions& o) { EXPECT_EQ(o.seed, 4294967295u); }},
    {"Help", {"--help"}, "", [](const LaunchOptions& o) { EXPECT_TRUE(o.showHelp); }},
    {"ShortHelp", {"-h"}, "", [](const LaunchOptions& o) { EXPECT_TRUE(o.showHelp); }},
    {"HelpWinsOverAConflict",
     {"--headless", "--screenshot", "x.png", "--help"},
     "",
     [](const LaunchOptions& o) { EXPECT_TRUE(o.showHelp); }},
    {"Version", {"--version"}, "", [](const LaunchOptions& o) { EXPECT_TRUE(o.showVersion); }},
    {"HeadlessScreenshot",
     {"--headless", "--screenshot", "x.png"},
     "--screenshot needs a renderer and cannot be combined with --headless",
     NoCheck},
    {"ScreenshotThenHeadless",
     {"--screenshot", "x.png", "--headless"},
     "--screenshot needs a renderer and cannot be combined with --headless",
     NoCheck},
    {"AutoplayRun",
     {"--autoplay", "--headless", "--stages", "3", "--report", "r.jsonl"},
     "",
     [](const LaunchOptions& o) {
         EXPECT_TRUE(o.autoplay);
         EXPECT_EQ(o.stages, 3);
         EXPECT_EQ(o.report, "r.jsonl");
     }},
    {"AutoplayInTheWindow",
     {"--autoplay"},
     "",
     [](const LaunchOptions& o) {
         EXPECT_TRUE(o.autoplay);
         // Autoplay does not switch headless on, and without --stages the stage count stays unset.
         EXPECT_FALSE(o.headless);
         EXPECT_FALSE(o.stages);
     }},
    {"AutoplayPictureAtAFrame",
     {"--autoplay", "--stages", "2", "--frames", "4000", "--screenshot", "x.png"},
     "",
     [](const LaunchOptions& o) { EXPECT_EQ(o.frames, 4000); }},
    {"AutoplayPictureWithoutAFrame",
     {"--autoplay", "--screenshot", "x.png"},
     "--autoplay with --screenshot needs --frames (the picture is of that frame)",
     NoCheck},
    {"AutoplayPicturesPerStage",
     {"--autoplay", "--stages", "2", "--screenshot-dir", "shots"},
     "",
     [](const LaunchOptions& o) { EXPECT_EQ(o.screenshotDir, "shots"); }},
    {"StagePicturesWithoutAutoplay",
     {"--screenshot-dir", "shots"},
     "--screenshot-dir is written by --autoplay (one picture per stage) and needs it",
     NoCheck},
    {"StagePicturesHeadless",
     {"--autoplay", "--headless", "--screenshot-dir", "shots"},
     "--screenshot-dir needs a renderer and cannot be combined with --headless",
     NoCheck},
    {"MissingStagePictureFolder",
     {"--autoplay", "--screenshot-dir"},
     "--screenshot-dir needs a value",
     NoCheck},
    {"Language", {"--lang", "ko"}, "", [](const LaunchOptions& o) { EXPECT_EQ(o.lang, "ko"); }},
    {"LanguageAnyCase",
     {"--lang", "ZH-Hans"},
     "",
     [](const LaunchOptions& o) { EXPECT_EQ(o.lang, "ZH-Hans"); }},
    {"UnknownLanguage",
     {"--lang", "klingon"},
     "--lang needs a language code such as en or ko, not \"klingon\"",
     NoCheck},
    {"CheckStages", {"--check-stages"}, "", [](const LaunchOptions& o) { EXPECT_TRUE(o.checkStages); }},
    {"CheckStagesWithAutoplay",
     {"--check-stages", "--autoplay"},
     "--check-stages runs on its own (not with --autoplay, --screenshot or --frames)",
     NoCheck},
    {"ReportAlone", {"--report", "r.jsonl"}, "--report is written by --autoplay and needs it", NoCheck},
    {"MissingReportName", {"--autoplay", "--report"}, "--report needs a value", NoCheck},
    {"StagesAlone", {"--stages", "2"}, "--stages only counts with --autoplay", NoCheck},
    {"UnknownOption", {"--fullscreen"}, "unknown option --fullscreen", NoCheck},
    {"MissingValue", {"--frames"}, "--frames needs a value", NoCheck},
    {"MissingScreenshotName", {"--screenshot"}, "--screenshot needs a value", NoCheck},
    {"NegativeFrames", {"--frames", "-1"}, "--frames needs a whole number of 0 or more, not \"-1\"", NoCheck},
    {"FramesNotANumber",
     {"--frames", "ten"},
     "--frames needs a whole number of 0 or more, not \"ten\"",
     NoCheck},
    {"FramesWithTrailing",
     {"--frames", "10x"},
     "--frames needs a whole number of 0 or more, not \"10x\"",
     NoCheck},
    {"SeedTooLarge",
     {"--seed", "4294967296"},
     "--seed needs a whole number from 0 to 4294967295, not \"4294967296\"",
     NoCheck},
    {"WindowSize",
     {"--window-size", "1280x720", "--screenshot", "x.png"},
     "",
     [](const LaunchOptions& o) {
         // The number before the x is the width and the one after it the height. The row also
         // shows that a window size goes together with a screenshot.
         EXPECT_EQ(o.windowWidth, 1280);
         EXPECT_EQ(o.windowHeight, 720);
     }},
    {"WindowSizeSmallest",
     {"--window-size", "64x8192"},
     "",
     [](const LaunchOptions& o) {
         // Both limits are inclusive: 64 and 8192 are taken here, while 63 and 8193 are refused in
         // the rows below.
         EXPECT_EQ(o.windowWidth, 64);
         EXPECT_EQ(o.windowHeight, 8192);
     }},
    {"WindowSizeHeadless",
     {"--headless", "--window-size", "1280x720"},
     "--window-size needs a window and cannot be combined with --headless",
     NoCheck},
    {"WindowSizeOneSide",
     {"--window-size", "1280"},
     "--window-size needs WIDTHxHEIGHT, each from 64 to 8192 pixels, not \"1280\"",
     NoCheck},
    {"WindowSizeTooSmall",
     {"--window-size", "63x720"},
     "--window-size needs WIDTHxHEIGHT, each from 64 to 8192 pixels, not \"63x720\"",
     NoCheck},
    {"WindowSizeTooLarge",
     {"--window-size", "1280x8193"},
     "--window-size needs WIDTHxHEIGHT, each from 64 to 8192 pixels, not \"1280x8193\"",
     NoCheck},
    {"WindowSizeTrailing",
     {"--window-size", "1280x720x2"},
     "--window-size needs WIDTHxHEIGHT, each from 64 to 8192 pixels, not \"1280x720x2\"",
     NoCheck},
    {"WindowSizeNegative",
     {"--window-size", "-1280x720"},
     "--window-size needs WIDTHxHEIGHT, each from 64 to 8192 pixels, not \"-1280x720\"",
     NoCheck},
    {"NegativeSeed",
     {"--seed", "-3"},
     "--seed needs a whole number from 0 to 4294967295, not \"-3\"",
     NoCheck},
};

// The row's name replaces the index in the test name, giving for example
// Argv/LaunchOptionsTest.ParsesOrRefuses/HeadlessRun, so inserting a row does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Argv, LaunchOptionsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ArgvCase>& info) {
                             return std::string(info.param.name);
                         });

struct LanguageCodeCase {
    const char* code;
    // Empty when the code names no language.
    std::optional<Quillnest::Statics::SystemLanguage> language;
};

TEST(LanguageForCodeTest, NamesTheGamesLanguages) {
    using L = Quillnest::Statics::SystemLanguage;
    // Case is ignored, but the whole code must match: "e" and "english" do not pass for "en", and
    // "zh" gives nothing because it does not say which of the two Chinese scripts is meant.
    const LanguageCodeCase cases[] = {
        {"en", L::English},
        {"ko", L::Korean},
        {"KO", L::Korean},
        {"zh-hans", L::ChineseSimplified},
        {"zh-Hant", L::ChineseTraditional},
        {"ja", L::Japanese},
        {"", std::nullopt},
        {"zh", std::nullopt},
        {"english", std::nullopt},
        {"e", std::nullopt},
    };
    for (const LanguageCodeCase& c : cases) EXPECT_EQ(Kestrun::LanguageForCode(c.code), c.language) << c.code;
}

// Every option the help names is one the parser takes, with the value the
// help shows for it; a help line for an option that was dropped or renamed fails here.
TEST(LaunchUsageTest, EveryOptionItNamesParses) {
    const std::string usage = Kestrun::LaunchUsage();
    // A value the parser takes for each kind of placeholder.
    const std::vector<std::pair<std::string, std::string>> samples = {
        {"N", "2"},     {"S", "7"},       {"D", "folder"},     {"FILE", "out.png"}, {"NAME", "GameScene"},
        {"CODE", "ko"}, {"MODE", "fill"}, {"WxH", "1280x720"},
    };
    // Counts the option lines found. Without the final check on it, a change in the help's layout
    // could leave the loop with nothing to do and the test would still pass.
    size_t named = 0;
    size_t at = 0;
    // An option line is a line break, exactly two spaces and two dashes. Text indented further
    // does not match, so a wrapped description is not taken for an option.
    while ((at = usage.find("\n  --", at)) != std::string::npos) {
        // Skips the line break and the two spaces, so the option's text starts at its dashes and
        // the next search begins past this match.
        at += 3;
        const size_t end = usage.find_first_of(" \n", at);
        const std::string option = usage.substr(at, end - at);
        std::vector<std::string> args = {option};
        // Takes the next word after the option. For a line starting "--stages N" that is "N",
        // which makes the arguments --stages 2 and then --autoplay. For an option without a value
        // it is the first word of the description, or empty if the line ends there; neither adds
        // an argument unless it equals a sample's name.
        const size_t valueAt = usage.find_first_not_of(' ', end);
        const std::string placeholder = usage.substr(valueAt, usage.find_first_of(" \n", valueAt) - valueAt);
        for (const auto& [name, value] : samples)
            if (placeholder == name) args.push_back(value);
        // Options that only count with another are given it.
        for (const char* needsAutoplay : {"--stages", "--report", "--screenshot-dir"})
            if (option == needsAutoplay) args.push_back("--autoplay");
        const Kestrun::LaunchParse parsed = ParseLaunchOptions(args);
        // Does not stop the loop, so one run reports all the options that fail, each by name. An
        // option whose placeholder has no sample is passed without its value, so a new kind of
        // placeholder needs a sample too.
        EXPECT_EQ(parsed.error, "") << option;
        ++named;
    }
    // The options the game has, each on its own help line.
    EXPECT_EQ(named, 18u);
}

// Looks at the wording alone and parses nothing. The placeholders are part of the searched text,
// so renaming one in the help fails here as well.
TEST(LaunchUsageTest, OffersOnlyWhatWorks) {
    const std::string usage = Kestrun::LaunchUsage();
    EXPECT_NE(usage.find("--autoplay"), std::string::npos);
    EXPECT_NE(usage.find("--stages N"), std::string::npos);
    EXPECT_NE(usage.find("--report FILE"), std::string::npos);
    EXPECT_NE(usage.find("--lang CODE"), std::string::npos);
    // The one phrase that must be absent: the help may not list an option and call it not
    // available.
    EXPECT_EQ(usage.find("not available"), std::string::npos);
    EXPECT_NE(usage.find("--screenshot"), std::string::npos);
    // Pins the default frame count as the help states it; a change to that sentence has to be made
    // here too.
    EXPECT_NE(usage.find("600 frames unless --frames"), std::string::npos);
}

}  // namespace
