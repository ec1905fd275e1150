// Shared pieces of the animator tests: an engine per test, controllers and
// clips from in-memory text, and a component that writes down the events it
// receives (and may act on one).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "support/EngineFixture.h"

namespace anim_test {

struct Received {
    std::string receiver;
    std::string name;
    std::string state;
    int layer;
    float normalizedTime;
    int frame;
    std::optional<float> number;
    std::optional<std::string> text;
};

class EventJournal : public engine::Component {
  public:
    std::string label = "journal";
    std::vector<Received>* out = nullptr;
    std::function<void(const engine::AnimationEvent&)> onEvent;

    void OnAnimationEvent(const engine::AnimationEvent& e) override;
};

class AnimatorFixture : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        for (const std::string& path : memoryPaths_) engine::Resources::RemoveMemoryText(path);
        EngineTest::TearDown();
    }

    void AddText(const std::string& path, const std::string& text) {
        engine::Resources::AddMemoryText(path, text);
        memoryPaths_.push_back(path);
    }

    // An object "Hero" with an animator playing `controllerJson` and a journal.
    engine::Animator* MakeAnimator(const std::string& controllerJson,
                                   const std::string& path = "Animators/Test") {
        AddText(path, controllerJson);
        hero = engine::GameObject::Create("Hero");
        animator = hero->AddComponent<engine::Animator>();
        animator->controller = engine::Resources::Load<engine::AnimatorController>(path);
        journal = hero->AddComponent<EventJournal>();
        journal->out = &received;
        return animator;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Received& r : received) names.push_back(r.name);
        return names;
    }

    engine::GameObject* hero = nullptr;
    engine::Animator* animator = nullptr;
    EventJournal* journal = nullptr;
    std::vector<Received> received;

  private:
    std::vector<std::string> memoryPaths_;
};

}  // namespace anim_test
