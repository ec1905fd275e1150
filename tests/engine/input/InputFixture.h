// An engine per test with its input device at hand, and a component that
// records what game code saw in its Update, so tests can check the frame the
// game actually observes rather than the state left behind afterwards.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "support/EngineFixture.h"

namespace engine_input_test {

struct PointerSample {
    bool down = false, held = false, up = false;
    glm::vec3 position{0.f};
};

class PointerProbe : public engine::Component {
  public:
    void Update() override {
        samples.push_back({engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButton(0),
                           engine::Input::GetMouseButtonUp(0), engine::Input::mousePosition()});
    }
    std::vector<PointerSample> samples;
};

class InputTest : public testing_support::EngineTest {
  protected:
    engine::InputDevice& device() { return engine_->Service<engine::InputDevice>(); }

    PointerProbe* AddProbe() { return engine::GameObject::Create("Probe")->AddComponent<PointerProbe>(); }
};

}  // namespace engine_input_test
