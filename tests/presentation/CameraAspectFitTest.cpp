// The main camera's field of view on screens of every shape: the frame posed
// for the portrait reference stays whole, the height deciding on wider
// screens and the width on taller ones; unusable figures keep the camera as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/input/InputDevice.h"
#include "presentation/CameraAspectFit.h"
#include "support/EngineFixture.h"

using Kestrun::Common::CameraAspectFit;

namespace {

// Checks the field of view worked out by CameraAspectFit::FieldOfViewFor, first as plain
// arithmetic and then through the component on a live camera. The arithmetic cases compare the
// view's half-extents with those of a 60 degree view at the reference aspect of 0.5625, or give
// the expected angle outright. The scene cases change the screen size on the input device, step a
// frame and read the camera's fieldOfView, so a new size shows only after a Step.
constexpr float kReferenceAspect = 1080.f / 1920.f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Half the height of the view at unit distance, for a full vertical angle in degrees: 60 gives
// about 0.577. Multiplied by the aspect it gives half the width.
float HalfTan(float fovDegrees) {
    return std::tan(glm::radians(fovDegrees) * 0.5f);
}

struct ShapeCase {
    const char* name;
    int width, height;
};

class CameraAspectFitShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CameraAspectFitShapeTest, KeepsTheReferenceFrameWhole) {
    const float aspect = static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
    // At 1080x2340 the aspect is about 0.462, so keeping the reference half-width of 0.325 needs a
    // half-height of 0.704, an angle of about 70.3 degrees. At 1536x2048 the aspect is 0.75, the
    // width already fits and the angle stays at 60.
    const float fov = CameraAspectFit::FieldOfViewFor(60.f, kReferenceAspect, aspect);
    // The half-extents of the view at unit distance, against the reference's.
    const float height = HalfTan(fov), width = height * aspect;
    const float refHeight = HalfTan(60.f), refWidth = refHeight * kReferenceAspect;
    EXPECT_GE(height, refHeight * 0.9999f) << "the reference's height is on screen";
    EXPECT_GE(width, refWidth * 0.9999f) << "the reference's width is on screen";
    // Not more than needed: one of the two is exactly the reference's.
    EXPECT_NEAR(std::fmin(height / refHeight, width / refWidth), 1.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraAspectFitShapeTest,
    ::testing::Values(ShapeCase{"Reference1080x1920", 1080, 1920}, ShapeCase{"Phone540x960", 540, 960},
                      ShapeCase{"TallPhone1080x2340", 1080, 2340}, ShapeCase{"VeryTall400x1600", 400, 1600},
                      ShapeCase{"Tablet1536x2048", 1536, 2048}, ShapeCase{"Landscape1280x720", 1280, 720},
                      ShapeCase{"Square800x800", 800, 800}),
    [](const auto& info) { return std::string(info.param.name); });

struct FigureCase {
    const char* name;
    float referenceFov, referenceAspect, aspect;
    // NaN here means that the result has to be NaN.
    float expected;
};

class CameraAspectFitFigureTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(CameraAspectFitFigureTest, GivesTheExpectedFieldOfView) {
    const FigureCase& c = GetParam();
    const float fov = CameraAspectFit::FieldOfViewFor(c.referenceFov, c.referenceAspect, c.aspect);
    // NaN compares unequal to everything, itself included, so EXPECT_NEAR could not pass for it.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(fov));
    else
        EXPECT_NEAR(fov, c.expected, 0.01f);
}

// An unusable aspect, or an unusable reference, gives back the reference angle as it came, even
// when that is 0 or NaN. HalfAsWide doubles 0.577 to 1.155, whose arctangent is 49.1 degrees,
// hence 98.2. The aspect of 1e-4 would come to almost 180 degrees and stops at 170.
INSTANTIATE_TEST_SUITE_P(
    Figures, CameraAspectFitFigureTest,
    ::testing::Values(FigureCase{"WiderKeepsTheReference", 60.f, kReferenceAspect, 16.f / 9.f, 60.f},
                      // Half as wide: the half-height's tangent doubles.
                      FigureCase{"HalfAsWide", 60.f, 0.5f, 0.25f, 98.2132f},
                      FigureCase{"ExtremelyNarrowIsCapped", 60.f, kReferenceAspect, 1e-4f, 170.f},
                      FigureCase{"NoAspect", 60.f, kReferenceAspect, 0.f, 60.f},
                      FigureCase{"NaNAspect", 60.f, kReferenceAspect, kNaN, 60.f},
                      FigureCase{"NoReferenceAspect", 60.f, 0.f, 0.3f, 60.f},
                      FigureCase{"ZeroReferenceFov", 0.f, kReferenceAspect, 0.3f, 0.f},
                      FigureCase{"NaNReferenceFov", kNaN, kReferenceAspect, 0.3f, kNaN}),
    [](const auto& info) { return std::string(info.param.name); });

class CameraAspectFitSceneTest : public testing_support::EngineTest {
  protected:
    engine::Camera* MakeCamera(float referenceFov) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        camera_ = go->AddComponent<engine::Camera>();
        auto* fit = go->AddComponent<CameraAspectFit>();
        fit->referenceFieldOfView = referenceFov;
        // Differs from the 60 degree reference, so a later reading tells whether the component
        // wrote to the camera or left it alone.
        camera_->fieldOfView = 45.f;  // what the scene gave it
        return camera_;
    }
    engine::InputDevice& input() { return engine_->Service<engine::InputDevice>(); }
    engine::Camera* camera_ = nullptr;
};

TEST_F(CameraAspectFitSceneTest, FollowsTheScreenWhenItChangesShape) {
    input().SetScreenSize(1080, 1920);
    engine::Camera* camera = MakeCamera(60.f);
    Step();
    EXPECT_NEAR(camera->fieldOfView, 60.f, 1e-3f);
    input().SetScreenSize(1080, 2340);
    Step();
    const float tall = camera->fieldOfView;
    EXPECT_NEAR(HalfTan(tall) * camera->aspect(), HalfTan(60.f) * kReferenceAspect, 1e-4f)
        << "the width of the reference stays";
    input().SetScreenSize(1280, 720);
    Step();
    // The angle is worked out from the reference each time, not from the camera's last value;
    // otherwise the wider angle of the tall screen would remain.
    EXPECT_NEAR(camera->fieldOfView, 60.f, 1e-3f);
}

TEST_F(CameraAspectFitSceneTest, AnUnusableReferenceLeavesTheCameraAndSaysSoOnce) {
    input().SetScreenSize(1080, 2340);
    engine::Camera* camera = MakeCamera(kNaN);
    // Three frames with the same bad reference must still log a single line.
    Step(3);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.f);
    EXPECT_EQ(CountLogged("[CameraAspectFit] unusable reference"), 1u);
}

}  // namespace
