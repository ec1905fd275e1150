// Camera projections between world and screen, and which camera is main.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

namespace {

// Places cameras in an otherwise empty world and compares their conversions with numbers worked
// out by hand. Screen points carry pixels in x and y and the depth in front of the camera in z,
// which is what lets a screen point be turned back into a single world point. The first test works
// on the choice of Camera::main() alone, changing tags and enabled states between calls.
class CameraTest : public testing_support::EngineTest {};

// An untagged camera serves as main while no live tagged one exists. At the end the tagged camera
// is disabled and the other one's object is inactive, so neither qualifies and main() is null.
TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    auto* first = engine::GameObject::Create("First")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), first);
    auto* tagged = engine::GameObject::Create("Tagged")->AddComponent<engine::Camera>();
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

TEST_F(CameraTest, PointsRoundTripBetweenWorldAndScreen) {
    auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({1.f, 2.f, -10.f});
    cam->transform()->SetEulerAngles({10.f, 30.f, 0.f});
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        // A point straight ahead must land mid-screen whatever the rotation, with its distance of
        // 7 as the depth.
        const glm::vec3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.f;
        const glm::vec3 centre = cam->WorldToScreenPoint(ahead);
        EXPECT_NEAR(centre.x, 540.f, 1e-2f);  // the default screen is 1080x1920
        EXPECT_NEAR(centre.y, 960.f, 1e-2f);
        EXPECT_NEAR(centre.z, 7.f, 1e-3f);
        const glm::vec3 screen(100.f, 1500.f, 12.f);
        const glm::vec3 world = cam->ScreenToWorldPoint(screen);
        const glm::vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-3f);
        const engine::Ray ray = cam->ScreenPointToRay(screen);
        // Only x and y are compared, because 20 along a slanted ray is not a view depth of 20.
        const glm::vec3 onRay = cam->WorldToScreenPoint(ray.GetPoint(20.f));
        EXPECT_NEAR(onRay.x, screen.x, 1e-2f);
        EXPECT_NEAR(onRay.y, screen.y, 1e-2f);
    }
}

TEST_F(CameraTest, RightAndUpOnScreenAreRightAndUpInTheWorld) {
    auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    const glm::vec3 right = cam->WorldToScreenPoint({1.f, 0.f, 5.f});
    const glm::vec3 up = cam->WorldToScreenPoint({0.f, 1.f, 5.f});
    EXPECT_GT(right.x, 540.f);
    EXPECT_GT(up.y, 960.f);
    // A vertical field of view of 90 degrees spans ±z vertically at distance z.
    cam->fieldOfView = 90.f;
    // Half of 90 degrees is 45, whose tangent is 1, so at depth 5 the top edge lies at y = 5,
    // which is 1 in viewport terms.
    EXPECT_NEAR(cam->WorldToViewportPoint({0.f, 5.f, 5.f}).y, 1.f, 1e-4f);
}

}  // namespace
