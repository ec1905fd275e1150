// The capture of the current frame: only a whole, rightly sized grab counts,
// and its PNG comes from the installed encoder.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/FrameCapture.h"
#include "engine/render/PngEncoding.h"

namespace {

struct GrabCase {
    const char* name;
    // An empty value means that the grabber ran but had no picture to give.
    std::optional<engine::FramePixels> grab;
    bool counts;
};

class FrameCaptureTest : public testing::TestWithParam<GrabCase> {
  protected:
    void SetUp() override {
        engine::SetPngEncoder([](const std::vector<unsigned char>& rgba, int w, int h) {
            std::vector<unsigned char> out = {static_cast<unsigned char>(w), static_cast<unsigned char>(h)};
            out.insert(out.end(), rgba.begin(), rgba.end());
            return out;
        });
    }
    // Both hooks outlive a single test, so they are cleared here to keep one case from feeding the
    // next.
    void TearDown() override {
        engine::SetFrameGrabber({});
        engine::SetPngEncoder({});
    }
};

TEST_P(FrameCaptureTest, OnlyAWholeGrabCounts) {
    const GrabCase& c = GetParam();
    // The lambda owns a copy and returns the same picture each time, so both captures below see
    // equal input.
    engine::SetFrameGrabber([grab = c.grab] { return grab; });
    EXPECT_EQ(engine::CaptureFrame().has_value(), c.counts);
    const std::vector<unsigned char> png = engine::CaptureFramePng();
    if (c.counts) {
        std::vector<unsigned char> expected = {static_cast<unsigned char>(c.grab->width),
                                               static_cast<unsigned char>(c.grab->height)};
        expected.insert(expected.end(), c.grab->rgba.begin(), c.grab->rgba.end());
        EXPECT_EQ(png, expected);
    } else {
        EXPECT_TRUE(png.empty());
    }
}

// A whole grab has width * height * 4 bytes: 2 * 1 * 4 = 8. The 2 by 2 case needs 16 and has 4;
// the 1 by 1 case needs 4 and has 5. NoWidth has the right byte count, zero, so it must be refused
// for its size alone.
const GrabCase kGrabs[] = {
    {"Whole", engine::FramePixels{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}}, true},
    {"NoPicture", std::nullopt, false},
    {"NoWidth", engine::FramePixels{0, 1, {}}, false},
    {"TooFewBytes", engine::FramePixels{2, 2, {1, 2, 3, 4}}, false},
    {"TooManyBytes", engine::FramePixels{1, 1, {1, 2, 3, 4, 5}}, false},
};

INSTANTIATE_TEST_SUITE_P(Grabs, FrameCaptureTest, testing::ValuesIn(kGrabs),
                         [](const testing::TestParamInfo<GrabCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FrameCaptureWithoutFrontEndTest, GivesNothing) {
    // An empty function takes the grabber away.
    engine::SetFrameGrabber({});
    EXPECT_FALSE(engine::HasFrameGrabber());
    EXPECT_FALSE(engine::CaptureFrame());
    EXPECT_TRUE(engine::CaptureFramePng().empty());
}

// The frame itself must still be captured; only the PNG depends on the encoder.
TEST(FrameCaptureWithoutEncoderTest, GivesNoPng) {
    engine::SetPngEncoder({});
    engine::SetFrameGrabber([] {
        return std::optional<engine::FramePixels>(engine::FramePixels{1, 1, {1, 2, 3, 4}});
    });
    EXPECT_TRUE(engine::CaptureFrame());
    EXPECT_TRUE(engine::CaptureFramePng().empty());
    // There is no fixture to tidy up after this test, so it removes its own grabber.
    engine::SetFrameGrabber({});
}

}  // namespace
