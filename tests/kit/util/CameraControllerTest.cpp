// Keyed camera moves: at once, along a curve over time, and the fall-backs
// with their error lines.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Transform.h"
#include "kit/util/CameraController.h"
#include "support/EngineFixture.h"

namespace {

using Quillnest::Util::SimpleCC::CameraController;
using Quillnest::Util::SimpleCC::CameraInfo;

// Drives a CameraController against the scene's main camera and checks pose, field of view and
// error lines. SetUp builds the camera, two viewpoints and an inactive rig whose lists are filled
// before it wakes, so the tests start from a camera at the origin with a field of view of 60. A
// smooth move advances through Step, so its test counts frames, while an immediate move is read
// back right after the call.
class CameraControllerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camera = camObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 60;

        front = engine::GameObject::Create("Front")->transform();
        front->SetPosition({0, 2, -10});
        auto* closeObject = engine::GameObject::Create("Close");
        closeObject->transform()->SetPosition({10, 0, 0});
        // A yaw of 90 turns the forward axis to +x, which the immediate move test reads back.
        closeObject->transform()->SetEulerAngles({0, 90, 0});
        closeInfo = closeObject->AddComponent<CameraInfo>();
        closeInfo->_fieldOfView = 30;

        // Built inactive so the lists are in place before Awake reads them.
        auto* rig = engine::GameObject::Create("Rig");
        rig->SetActive(false);
        controller = rig->AddComponent<CameraController>();
        // The close entry lists the Unused transform but carries closeInfo, so a camera that ends
        // at (10, 0, 0) proves the info's object wins over the listed one. The front key is
        // entered twice, so the controller has to wake up with a duplicate key.
        controller->_cameraInfos = {{"front", front, nullptr},
                                    {"close", engine::GameObject::Create("Unused")->transform(), closeInfo},
                                    {"front", front, nullptr}};
        controller->_curveInfos = {{"linear", engine::AnimationCurve::Linear(0, 0, 1, 1)},
                                   {"empty", engine::AnimationCurve()}};
        rig->SetActive(true);
    }
    engine::Camera* camera;
    engine::Transform* front;
    CameraInfo* closeInfo;
    CameraController* controller;
};

TEST_F(CameraControllerTest, ImmediateMoveTakesTheViewpointPoseAndFieldOfView) {
    controller->CameraMoveToImmediate("front");
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 2, -10));
    EXPECT_EQ(camera->fieldOfView, 60) << "no info: field of view unchanged";
    controller->CameraMoveToImmediate("close");
    EXPECT_NEAR(glm::distance(camera->transform()->position(), glm::vec3(10, 0, 0)), 0, 1e-5)
        << "the info's own object is the viewpoint";
    EXPECT_NEAR(camera->transform()->forward().x, 1, 1e-5);
    EXPECT_EQ(camera->fieldOfView, 30);
    // front was listed with a null CameraInfo, so a non-null answer means the key is known, not
    // that it has the component.
    ASSERT_NE(controller->GetCameraInfo("front"), nullptr);
    EXPECT_EQ(controller->GetCameraInfo("nope"), nullptr);
}

TEST_F(CameraControllerTest, SmoothMoveFollowsTheCurveAndEndsExactly) {
    controller->CameraMoveTo("close", "linear", 1.f);
    EXPECT_TRUE(controller->IsMoving());
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0)) << "first step at t = 0";
    Step(30);
    // After 30 steps half of the one second has passed: x is halfway from 0 to 10, and the field
    // of view halfway from 60 to 30.
    EXPECT_NEAR(camera->transform()->position().x, 5, 0.2);
    EXPECT_NEAR(camera->fieldOfView, 45, 0.5);
    Step(29);
    EXPECT_TRUE(controller->IsMoving());
    // 59 steps have run so far, and three more pass the one-second mark. The comparisons that
    // follow are exact, so the move must finish on the target values themselves.
    Step(3);
    EXPECT_FALSE(controller->IsMoving());
    EXPECT_EQ(camera->transform()->position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(camera->fieldOfView, 30);
}

TEST_F(CameraControllerTest, ANewMoveReplacesTheRunningOneAndZeroDurationIsInstant) {
    controller->CameraMoveTo("close", "linear", 1.f);
    Step(10);
    controller->CameraMoveTo("front", "linear", 0.f);
    EXPECT_FALSE(controller->IsMoving());
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 2, -10));
    // 60 steps would carry the old move to its end at (10, 0, 0) if it still ran.
    Step(60);
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 2, -10)) << "the old move is gone";
}

TEST_F(CameraControllerTest, FailuresLogTheirLinesAndAMissingCurveMovesAtOnce) {
    controller->CameraMoveTo("close", "bouncy", 2.f);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error,
               "[SimpleCameraController.CameraMoveTo] 해당 키 의 커브 정보를 찾을 수 없습니다. 카메라를 즉시 "
               "이동시킵니다. curve: bouncy"));
    EXPECT_EQ(camera->fieldOfView, 30);
    EXPECT_FALSE(controller->IsMoving());
    controller->CameraMoveTo("front", "empty", 2.f);
    // The bouncy line above holds the same words, so two means one line for each call.
    EXPECT_EQ(CountLogged("커브 정보를 찾을 수 없습니다"), 2u) << "an entry without keys counts as missing";

    controller->CameraMoveTo("side", "linear", 1.f);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error,
               "[SimpleCameraController.CameraMoveTo] 해당 키 의 카메라 정보를 찾을 수 없습니다. key: side"));
    controller->CameraMoveToImmediate("side");
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error,
               "[Tindlewharf.SimpleCameraController.CameraMoveToImmediate] 해당 키 의 카메라 정보를 찾을 수 "
               "없습니다. side"));

    // The entry stays in the list while its viewpoint is destroyed, so the key is found and only
    // the Transform is missing. front dangles from here on and must not be used.
    engine::DestroyImmediate(front->gameObject());
    controller->CameraMoveTo("front", "linear", 1.f);
    EXPECT_TRUE(Logged(
        engine::LogLevel::Error,
        "[SimpleCameraController.CameraMoveTo] 해당 키 의 Transform 정보를 찾을 수 없습니다. camera: front"));
}

}  // namespace
