// A screen-space canvas on a 1080x1920 screen with helpers to build UI
// branches in code, and pointer injection through the input device.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace testing_support {

class UITest : public EngineTest {
  protected:
    engine::InputDevice& input() { return engine_->Service<engine::InputDevice>(); }

    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // A child rectangle anchored at its parent's centre, `size` big, at `position`.
    engine::RectTransform* MakeRect(engine::Component* parent, const std::string& name, glm::vec2 size,
                                    glm::vec2 position = glm::vec2(0.f)) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }

    engine::Button* MakeButton(engine::Component* parent, const std::string& name, glm::vec2 size,
                               glm::vec2 position = glm::vec2(0.f)) {
        engine::RectTransform* rt = MakeRect(parent, name, size, position);
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<engine::Button>();
    }

    // The screen point of a canvas-space point on the default 1080x1920 screen.
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540.f, 960.f); }

    void Tap(glm::vec2 screen) {
        input().PressPointer(screen);
        Step();
        input().ReleasePointer(screen);
        Step();
    }
};

}  // namespace testing_support
