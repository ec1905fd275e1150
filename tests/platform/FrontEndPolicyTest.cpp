// The front end's decisions that need no display: where the window goes, when
// frames are capped, and whether to open a window, render offscreen or go
// headless.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/FrameRateCap.h"
#include "platform/VideoChoice.h"
#include "platform/WindowFit.h"

namespace glm {
// Sizes and positions print as numbers when a comparison fails.
inline void PrintTo(const ivec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

namespace {

using platform::FitWindow;
using platform::FrameRateCap;
using platform::UsableArea;
using platform::VideoChoice;
using platform::VideoEnvironment;

struct FitCase {
    const char* name;
    glm::ivec2 wanted;
    UsableArea area;
    glm::ivec2 size, position;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, FitsTheUsableAreaKeepingTheAspect) {
    const FitCase& c = GetParam();
    const platform::WindowPlacement p = FitWindow(c.wanted, c.area);
    EXPECT_EQ(p.size, c.size);
    EXPECT_EQ(p.position, c.position);
    if (c.area.size.x > 0 && c.area.size.y > 0) {
        // Inside the area, title bar included, and the aspect within a pixel.
        EXPECT_GE(p.position.y - platform::kTitleBarAllowance, c.area.origin.y);
        EXPECT_LE(p.position.y + p.size.y, c.area.origin.y + c.area.size.y);
        EXPECT_LE(p.position.x + p.size.x, c.area.origin.x + c.area.size.x);
        EXPECT_NEAR(static_cast<double>(p.size.x) / p.size.y, static_cast<double>(c.wanted.x) / c.wanted.y,
                    1.0 / p.size.y + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFitTest,
    ::testing::Values(
        // 720 high less a 40-pixel title bar leaves 680: 382.5 wide, rounded down.
        FitCase{"Screen1280x720", {540, 960}, {{0, 0}, {1280, 720}}, {382, 680}, {449, 40}},
        // A top panel of 27 pixels moves the area down.
        FitCase{"Screen1366x768WithPanel", {540, 960}, {{0, 27}, {1366, 741}}, {394, 701}, {486, 67}},
        FitCase{"Screen1920x1080KeepsTheSize", {540, 960}, {{0, 0}, {1920, 1080}}, {540, 960}, {690, 80}},
        // Narrow and tall: the width decides.
        FitCase{"NarrowScreen", {540, 960}, {{0, 0}, {300, 2000}}, {300, 533}, {0, 753}},
        FitCase{"SecondMonitor", {540, 960}, {{1920, 0}, {1280, 1024}}, {540, 960}, {2290, 52}},
        FitCase{"NoDisplayInformation", {540, 960}, {{0, 0}, {0, 0}}, {540, 960}, {0, 0}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// The first frames decide: swaps that return at once mean no vsync.
TEST(FrameRateCapTest, EngagesWhenSwapsDoNotWaitAndHoldsSixtyFrames) {
    FrameRateCap cap(/*vsyncOn=*/true);
    double now = 0.0;
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(cap.SecondsToWait(now), 0.0) << "no waiting while judging, frame " << i;
        now += 0.001;  // a swap that came back after a millisecond
    }
    EXPECT_FALSE(cap.engaged());
    EXPECT_GT(cap.SecondsToWait(now), 0.0) << "the judging frame's verdict applies at once";
    EXPECT_TRUE(cap.engaged());
    // From here on, frames that take 2 ms are held to one every 1/60 s.
    double shown = now;
    int frames = 0;
    while (shown < now + 1.0) {
        shown += cap.SecondsToWait(shown) + 0.002;
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
}

TEST(FrameRateCapTest, StaysOffWhenTheSwapWaitsForTheDisplay) {
    FrameRateCap cap(/*vsyncOn=*/true);
    double now = 0.0;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(cap.SecondsToWait(now), 0.0);
        now += 1.0 / 60.0;  // the swap blocks until the next refresh
    }
    EXPECT_FALSE(cap.engaged());
}

TEST(FrameRateCapTest, WithoutVsyncCapsFromTheFirstFrameAndALateFrameDoesNotHurryTheNext) {
    FrameRateCap cap(/*vsyncOn=*/false);
    EXPECT_TRUE(cap.engaged());
    EXPECT_NEAR(cap.SecondsToWait(0.0), 1.0 / 60.0, 1e-12);
    // The next frame ran 100 ms late: no wait now, and the following one waits
    // a whole period again instead of rushing to make up the lost frames.
    EXPECT_EQ(cap.SecondsToWait(0.2), 0.0);
    EXPECT_NEAR(cap.SecondsToWait(0.2), 1.0 / 60.0, 1e-12);
}

struct VideoCase {
    const char* name;
    VideoEnvironment env;
    bool screenshot;
    VideoChoice expected;
};

void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

class VideoChoiceTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoChoiceTest, PicksWindowOffscreenOrHeadless) {
    EXPECT_EQ(platform::ChooseVideo(GetParam().env, GetParam().screenshot), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, VideoChoiceTest,
    ::testing::Values(
        VideoCase{"X11Display", {":0", "", "", true}, false, VideoChoice::Window},
        VideoCase{"WaylandOnly", {"", "wayland-0", "", true}, false, VideoChoice::Window},
        VideoCase{"NoDisplay", {"", "", "", true}, false, VideoChoice::Headless},
        VideoCase{"NoDisplayScreenshot", {"", "", "", true}, true, VideoChoice::Offscreen},
        VideoCase{"DisplayScreenshot", {":0", "", "", true}, true, VideoChoice::Window},
        VideoCase{"OffscreenDriverAsked", {"", "", "offscreen", true}, false, VideoChoice::Offscreen},
        VideoCase{"OtherDriverNamed", {"", "", "kmsdrm", true}, false, VideoChoice::Window},
        VideoCase{"SystemWithoutDisplayVariable", {"", "", "", false}, false, VideoChoice::Window}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

}  // namespace
