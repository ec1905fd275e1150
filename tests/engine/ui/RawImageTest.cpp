// A raw image shows a render texture: the UI frame carries the texture and the
// part of it the image names, and with a camera set the image has that camera
// draw into a texture of the image's on-screen size once a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UiFrame.h"

namespace {

// Paints every texture it is asked to render one colour and counts the calls.
class PaintingBackend : public engine::RenderBackend {
  public:
    int renders = 0;
    const engine::Camera* lastCamera = nullptr;
    bool Render(const engine::Camera& camera, engine::RenderTexture* target) override {
        ++renders;
        lastCamera = &camera;
        // A call without a target still counts as a render and still records the camera, since
        // both happen above this check. There is nowhere to put pixels, so it reports success and
        // stops.
        if (!target) return true;
        // Four bytes a pixel. The cast comes first so the whole product is worked out in size_t,
        // and the vector starts with all bytes at zero.
        std::vector<uint8_t> px(static_cast<size_t>(target->width()) * target->height() * 4);
        // Setting bytes 0 and 3 of each pixel and leaving 1 and 2 at zero gives opaque red, which
        // the camera test reads back as (1, 0, 0, 1).
        for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3] = 255;
        return target->StorePixels(std::move(px));
    }
};

// Each test starts with a 300x200 image named "Preview" and a camera that is not yet tied to it. A
// test chooses between giving the image a texture, giving it the camera, and installing a backend
// as well.
class RawImageTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        canvas_ = MakeCanvas();
        rect_ = MakeRect(canvas_, "Preview", {300.f, 200.f});
        raw_ = rect_->gameObject()->AddComponent<engine::RawImage>();
        camera_ = engine::GameObject::Create("PreviewCamera")->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        // The backend is a local of the test body, so it is already destroyed when this runs.
        // Graphics has to drop its pointer before the base class tears the engine down.
        engine::Graphics::SetBackend(nullptr);
        UITest::TearDown();
    }
    // The frame is kept in a member because the returned pointer refers into it. A second call
    // replaces the frame, so a pointer from an earlier call must not be used after that.
    const engine::UiDraw* Drawn() {
        frame_ = engine::UiFrame::Collect();
        return frame_.Find("Preview");
    }

    engine::Canvas* canvas_ = nullptr;
    engine::RectTransform* rect_ = nullptr;
    engine::RawImage* raw_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::UiFrame frame_;
};

TEST_F(RawImageTest, TheFrameCarriesTheTextureAndThePartTheImageNames) {
    raw_->texture = std::make_shared<engine::RenderTexture>(64, 32);
    raw_->uvRect = engine::Rect(0.5f, 0.f, 0.5f, 1.f);
    Step();
    const engine::UiDraw* d = Drawn();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, engine::UiDraw::Kind::Quad);
    EXPECT_EQ(d->renderTexture, raw_->texture);
    // The part is given in pixels of the 64x32 texture: x is 0.5 x 64 = 32, the width is 0.5 x 64
    // = 32, and the full height is 32.
    EXPECT_EQ(d->pixels, engine::Rect(32.f, 0.f, 32.f, 32.f));
    EXPECT_EQ(d->screen.size(), glm::vec2(300.f, 200.f));
    EXPECT_TRUE(d->texture.empty());
    EXPECT_EQ(raw_->texture->version(), 0u);  // nothing rendered into a texture merely given
}

TEST_F(RawImageTest, ACameraDrawsIntoATextureOfTheImagesSizeEveryFrame) {
    PaintingBackend backend;
    engine::Graphics::SetBackend(&backend);
    raw_->camera = engine::Ref<engine::Camera>(camera_);
    Step();
    ASSERT_NE(raw_->texture, nullptr);
    EXPECT_EQ(raw_->texture->width(), 300);
    EXPECT_EQ(raw_->texture->height(), 200);
    EXPECT_EQ(engine::TargetTexture(*camera_), raw_->texture);
    EXPECT_EQ(backend.lastCamera, camera_);
    EXPECT_EQ(raw_->texture->GetPixel(10, 10), engine::Color(1.f, 0.f, 0.f, 1.f));
    // Holding a shared pointer keeps the first texture alive after the image lets go of it. The
    // later check for a different texture therefore can't be fooled by a new one at the same
    // address.
    const auto first = raw_->texture;
    const uint64_t version = first->version();
    const int renders = backend.renders;
    // Three frames must add exactly three renders and three versions, so neither a skipped frame
    // nor a double draw gets through.
    Step(3);
    EXPECT_EQ(backend.renders, renders + 3);
    EXPECT_EQ(raw_->texture, first) << "the same size keeps its texture";
    EXPECT_EQ(first->version(), version + 3);
    EXPECT_EQ(Drawn()->renderTexture, first);

    // A new size calls for a new texture, and the camera's target has to move along with it, or
    // the camera would go on drawing into the old one.
    rect_->sizeDelta = {120.f, 80.f};
    Step();
    EXPECT_NE(raw_->texture, first);
    EXPECT_EQ(raw_->texture->width(), 120);
    EXPECT_EQ(engine::TargetTexture(*camera_), raw_->texture);

    camera_->SetEnabled(false);
    const int before = backend.renders;
    Step(2);
    EXPECT_EQ(backend.renders, before) << "a switched-off camera draws nothing";
}

// No backend is installed here. The image still makes its texture, but nothing is stored in it, so
// the version stays 0 and the pixels stay clear.
TEST_F(RawImageTest, WithoutARendererTheCamerasTextureStaysClear) {
    raw_->camera = engine::Ref<engine::Camera>(camera_);
    Step(2);
    ASSERT_NE(raw_->texture, nullptr);
    EXPECT_EQ(raw_->texture->version(), 0u);
    EXPECT_EQ(raw_->texture->GetPixel(0, 0), engine::Color::Clear());
}

struct SizeCase {
    const char* name;
    glm::vec2 screen;
    int maxSize;
    glm::ivec2 expected;
};

class CameraTextureSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Sides are rounded to whole pixels, and one factor shrinks both when the longer exceeds the
// limit: 4096x1024 with a limit of 1024 is scaled by 1/4 to 1024x256. A side never falls below one
// pixel, even for negative, NaN or infinite input or a limit of 0.
TEST_P(CameraTextureSizeTest, KeepsTheShapeWithinTheLimit) {
    EXPECT_EQ(engine::CameraTextureSize(GetParam().screen, GetParam().maxSize), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraTextureSizeTest,
    ::testing::Values(SizeCase{"AsOnScreen", {300.4f, 199.6f}, 1024, {300, 200}},
                      SizeCase{"WideShrunkToTheLimit", {4096.f, 1024.f}, 1024, {1024, 256}},
                      SizeCase{"TallShrunkToTheLimit", {500.f, 2000.f}, 1000, {250, 1000}},
                      SizeCase{"EmptyRectIsOnePixel", {0.f, -5.f}, 1024, {1, 1}},
                      SizeCase{"NotANumberIsOnePixel", {NAN, INFINITY}, 1024, {1, 1}},
                      SizeCase{"NoLimitMeansOnePixelSides", {64.f, 32.f}, 0, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
