// A label on a world canvas shows while it is ahead of the camera's near plane,
// and not once the camera has come that close or passed it (it would otherwise
// cover the screen or be drawn mirrored on it).
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "support/EngineFixture.h"

namespace {

class WorldCanvasBehindCameraTest : public testing_support::EngineTest {};

TEST_F(WorldCanvasBehindCameraTest, ALabelBehindOrWithinTheNearPlaneIsNotCollected) {
    auto* cam = engine::GameObject::Create("Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    auto* label = engine::GameObject::Create("Label");
    label->transform()->SetPosition({0, 0, 10});
    label->transform()->SetLocalScale(glm::vec3(0.01f));
    label->AddComponent<engine::RectTransform>()->sizeDelta = {300, 100};
    label->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    label->AddComponent<engine::Text>()->text = "Lv.3";
    struct Case {
        float z;
        bool seen;
    };
    const float nearPlane = cam->GetComponent<engine::Camera>()->nearClipPlane;
    for (const Case c : {Case{10.f, true}, Case{nearPlane + 0.05f, true}, Case{nearPlane * 0.5f, false},
                         Case{0.f, false}, Case{-10.f, false}}) {
        label->transform()->SetPosition({0, 0, c.z});
        EXPECT_EQ(engine::UiFrame::Collect().Find("Label") != nullptr, c.seen) << "z " << c.z;
    }
}

}  // namespace
