// Constant spin about the chosen local axes.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "kit/util/SimpleRotation.h"
#include "support/EngineFixture.h"

namespace {

using Quillnest::Util::SimpleRotation;

// Sets axes and speeds on the component, steps a known number of frames and compares the
// accumulated angle with speed times elapsed time. An axis turns only when it is both chosen and
// given a speed, and the angle builds on the pose the object already had.
class SimpleRotationTest : public testing_support::EngineTest {};

TEST_F(SimpleRotationTest, OnlyTheChosenAxisTurns) {
    auto* spin = engine::GameObject::Create("Coin")->AddComponent<SimpleRotation>();
    spin->_y = true;
    spin->_speedY = 90;
    spin->_speedX = 500;  // its axis is not chosen
    spin->_speedZ = -30;
    Step(60);
    EXPECT_TRUE(spin->_enableRot);
    // 60 frames make one second here, so 90 degrees per second gives 90.
    EXPECT_NEAR(spin->_rot.y, 90, 1e-2);
    EXPECT_EQ(spin->_rot.x, 0);
    const glm::vec3 forward = spin->transform()->forward();
    // A quarter turn about y carries the forward direction from +z to +x.
    EXPECT_NEAR(forward.x, 1, 1e-3);
    EXPECT_NEAR(forward.z, 0, 1e-3);
}

TEST_F(SimpleRotationTest, AnglesGrowWithoutWrappingFromTheStartingPose) {
    auto* go = engine::GameObject::Create("Wheel");
    go->transform()->SetLocalEulerAngles({0, 0, 10});
    auto* spin = go->AddComponent<SimpleRotation>();
    spin->_z = true;
    spin->_speedZ = 360;
    Step(90);
    // 90 frames are 1.5 seconds, and 1.5 * 360 = 540 on top of the initial 10 gives 550; a wrapped
    // angle would read 190.
    EXPECT_NEAR(spin->_rot.z, 10 + 540, 0.1) << "starts from the object's own angle";
}

TEST_F(SimpleRotationTest, NothingChosenOrNoSpeedTurnsNothing) {
    auto* noAxis = engine::GameObject::Create("A")->AddComponent<SimpleRotation>();
    noAxis->_speedY = 90;
    auto* noSpeed = engine::GameObject::Create("B")->AddComponent<SimpleRotation>();
    noSpeed->_x = noSpeed->_y = true;
    Step(10);
    EXPECT_FALSE(noAxis->_enableRot);
    EXPECT_FALSE(noSpeed->_enableRot);
    // The glm constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(noAxis->transform()->localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
