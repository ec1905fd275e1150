// The ad overlays keep what they show on screen at every window shape: the
// banner's tag, line and button sit inside the window's width on tall phones
// and wide windows alike, and the strip keeps its share of the height.
#include <gtest/gtest.h>

#include "app/ads/AdBannerView.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/UiFrame.h"
#include "support/EngineFixture.h"

namespace {

struct ShapeCase {
    const char* name;
    int width, height;
};

[[maybe_unused]] void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class AdLayoutTest : public testing_support::EngineTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(AdLayoutTest, TheBannerShowsItsTagLineAndButtonWhole) {
    const ShapeCase& c = GetParam();
    engine_->Service<engine::InputDevice>().SetScreenSize(c.width, c.height);
    Quillnest::Ads::AdBannerView banner;
    banner.Show(Quillnest::Ads::BannerPosiiton::BOTTOM);
    Step(2);  // laid out for this window
    const engine::UiFrame frame = engine::UiFrame::Collect();
    for (const char* part : {"AdTag", "Line", "Play"}) {
        const engine::UiDraw* d = frame.Find(part);
        ASSERT_NE(d, nullptr) << part;
        EXPECT_GE(d->screen.xMin(), 0.f) << part << " starts left of the window";
        EXPECT_LE(d->screen.xMax(), static_cast<float>(c.width)) << part << " ends right of the window";
    }
    const engine::UiDraw* strip = frame.Find("Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_NEAR(strip->screen.xMin(), 0.f, 0.5f);
    EXPECT_NEAR(strip->screen.xMax(), static_cast<float>(c.width), 0.5f);
    // Never more than a tenth of the window's height, and still a real strip.
    EXPECT_LE(strip->screen.height, 0.1f * static_cast<float>(c.height));
    EXPECT_GE(strip->screen.height, 0.04f * static_cast<float>(c.height));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AdLayoutTest,
    testing::Values(ShapeCase{"Phone540x960", 540, 960}, ShapeCase{"Phone1080x1920", 1080, 1920},
                    ShapeCase{"TallPhone1080x2340", 1080, 2340},
                    ShapeCase{"VeryTallPhone720x1600", 720, 1600}, ShapeCase{"Landscape1280x720", 1280, 720},
                    ShapeCase{"Tablet1536x2048", 1536, 2048}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
