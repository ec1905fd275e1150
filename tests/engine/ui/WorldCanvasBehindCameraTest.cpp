// A label on a world canvas shows while it is ahead of the camera and not once
// the camera has passed it (it would otherwise be drawn mirrored on screen).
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

TEST_F(WorldCanvasBehindCameraTest, ALabelBehindTheCameraIsNotCollected) {
    auto* cam = engine::GameObject::Create("Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    auto* label = engine::GameObject::Create("Label");
    label->transform()->SetPosition({0, 0, 10});
    label->transform()->SetLocalScale(glm::vec3(0.01f));
    label->AddComponent<engine::RectTransform>()->sizeDelta = {300, 100};
    label->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    label->AddComponent<engine::Text>()->text = "Lv.3";
    EXPECT_NE(engine::UiFrame::Collect().Find("Label"), nullptr);
    label->transform()->SetPosition({0, 0, -10});
    EXPECT_EQ(engine::UiFrame::Collect().Find("Label"), nullptr);
}

}  // namespace
