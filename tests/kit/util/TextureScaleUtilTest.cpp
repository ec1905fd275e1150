// Resampling: refusals leave the texture alone; nearest and bilinear give the
// expected colours; every row of every worker's band is filled, with the same
// pixels however the rows are split among threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>

#include "engine/render/Texture2D.h"
#include "kit/util/TextureScaleUtil.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Texture2D;
using Quillnest::Util::TextureScaleUtil;

Texture2D Checker2x2() {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color(0, 0, 0, 1));
    t.SetPixel(1, 0, Color(1, 0, 0, 1));
    t.SetPixel(0, 1, Color(0, 1, 0, 1));
    t.SetPixel(1, 1, Color(1, 1, 0, 1));
    return t;
}

class TextureScale : public testing_support::EngineTest {};

TEST_F(TextureScale, RefusesBadRequestsWithOneLineAndNoChange) {
    struct Case {
        const char* what;
        int sourceW, sourceH, width, height;
        const char* message;
    } cases[] = {
        {"zero width", 2, 2, 0, 4, "width 가 정상적이지 않습니다."},
        {"negative height", 2, 2, 4, -3, "height 가 정상적이지 않습니다."},
        {"one column source", 1, 5, 4, 4, "원본 텍스쳐가 너무 작습니다."},
        {"one row source", 5, 1, 4, 4, "원본 텍스쳐가 너무 작습니다."},
    };
    for (const Case& c : cases) {
        logs_.clear();
        Texture2D t(c.sourceW, c.sourceH);
        t.SetPixel(0, 0, Color::Red());
        EXPECT_FALSE(TextureScaleUtil::ChangeScale(&t, c.width, c.height, true)) << c.what;
        EXPECT_EQ(t.width(), c.sourceW) << c.what;
        EXPECT_EQ(t.GetPixel(0, 0), Color::Red()) << c.what;
        EXPECT_EQ(CountLogged(c.message), 1u) << c.what;
    }
    logs_.clear();
    EXPECT_FALSE(TextureScaleUtil::ChangeScale(nullptr, 4, 4, false));
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[TextureScaleUtil.ChangeScale] 텍스쳐가 정상적이지 않습니다."));
}

TEST_F(TextureScale, NearestRepeatsEachSourcePixelAsABlock) {
    Texture2D t = Checker2x2();
    ASSERT_TRUE(TextureScaleUtil::ChangeScale(&t, 4, 6, false));
    ASSERT_EQ(t.width(), 4);
    ASSERT_EQ(t.height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(t.GetPixel(x, y), Checker2x2().GetPixel(x / 2, y / 3)) << x << "," << y;
}

TEST_F(TextureScale, BilinearBlendsNeighboursAlongBothAxes) {
    Texture2D t = Checker2x2();
    ASSERT_TRUE(TextureScaleUtil::ChangeScale(&t, 4, 4, true));
    // Source step per target pixel is (2 - 1) / 4: red rises by 0.25 per
    // column, green by 0.25 per row.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Color c = t.GetPixel(x, y);
            EXPECT_NEAR(c.r, 0.25f * x, 1e-5f) << x << "," << y;
            EXPECT_NEAR(c.g, 0.25f * y, 1e-5f) << x << "," << y;
            EXPECT_FLOAT_EQ(c.a, 1.f);
        }
    }
}

TEST_F(TextureScale, EveryRowIsFilledWhateverTheBandSplit) {
    for (bool bilinear : {false, true}) {
        for (int height : {1, 2, 7, 97}) {
            Texture2D t(9, 5);
            std::vector<Color> opaque(45, Color(0.2f, 0.4f, 0.6f, 1.f));
            ASSERT_TRUE(t.SetPixels(opaque));
            ASSERT_TRUE(TextureScaleUtil::ChangeScale(&t, 13, height, bilinear));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_NEAR(t.GetPixel(x, y).a, 1.f, 1e-5f)
                        << "bilinear " << bilinear << " row " << y << " of " << height;
        }
    }
}

}  // namespace

namespace {

// Every pixel different, so a row computed from the wrong source row shows.
engine::Texture2D Gradient(int width, int height) {
    engine::Texture2D t(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.SetPixel(x, y,
                       engine::Color(static_cast<float>(x) / static_cast<float>(width),
                                     static_cast<float>(y) / static_cast<float>(height),
                                     static_cast<float>((x * 7 + y * 13) % 17) / 17.f, 1.f));
    return t;
}

TEST_F(TextureScale, SamePixelsOnOneThreadAndOnMany) {
    struct Case {
        int sourceW, sourceH, width, height;
    } cases[] = {
        {16, 9, 37, 23},  // up, rows not divisible by the thread counts
        {64, 48, 7, 5},   // down, fewer rows than some thread counts
        {5, 5, 5, 101},   // tall and thin
        {33, 2, 64, 64},  // the smallest source height bilinear accepts
    };
    for (const Case& c : cases) {
        for (bool bilinear : {false, true}) {
            Texture2D single = Gradient(c.sourceW, c.sourceH);
            ASSERT_TRUE(TextureScaleUtil::ChangeScale(&single, c.width, c.height, bilinear, 1));
            for (int threads : {2, 3, 8, 200}) {
                Texture2D many = Gradient(c.sourceW, c.sourceH);
                ASSERT_TRUE(TextureScaleUtil::ChangeScale(&many, c.width, c.height, bilinear, threads));
                ASSERT_EQ(many.GetPixels().size(), single.GetPixels().size());
                // Exactly equal floats: the same arithmetic must run for every row.
                EXPECT_TRUE(std::equal(many.GetPixels().begin(), many.GetPixels().end(),
                                       single.GetPixels().begin(),
                                       [](const Color& a, const Color& b) { return a == b; }))
                    << c.sourceW << "x" << c.sourceH << " -> " << c.width << "x" << c.height << " bilinear "
                    << bilinear << " threads " << threads;
            }
        }
    }
}

}  // namespace

namespace {

// Refuses to start thread number `failAt` (counting from 0) and every one after
// it, as a machine out of threads would; restores the default when the test ends.
class TextureScaleThreadFailure : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        TextureScaleUtil::SetThreadStarter(nullptr);
        testing_support::EngineTest::TearDown();
    }
    void FailFrom(int failAt) {
        TextureScaleUtil::SetThreadStarter([this, failAt](std::function<void()> body) {
            if (attempts++ >= failAt)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(body));
        });
    }
    int attempts = 0;
};

TEST_F(TextureScaleThreadFailure, RowsOfThreadsThatCouldNotStartRunOnTheCaller) {
    for (int failAt : {0, 1, 3}) {
        Texture2D single = Gradient(16, 9);
        ASSERT_TRUE(TextureScaleUtil::ChangeScale(&single, 37, 23, true, 1));
        attempts = 0;
        FailFrom(failAt);
        Texture2D many = Gradient(16, 9);
        // Before, a failure after the first thread started ended the process.
        ASSERT_TRUE(TextureScaleUtil::ChangeScale(&many, 37, 23, true, 8)) << "fail at " << failAt;
        EXPECT_EQ(attempts, failAt + 1) << "no further start is tried after a failure";
        EXPECT_TRUE(std::equal(many.GetPixels().begin(), many.GetPixels().end(), single.GetPixels().begin(),
                               [](const Color& a, const Color& b) { return a == b; }))
            << "fail at " << failAt;
    }
}

}  // namespace
