// The engine makes its own services as it starts, in the order of FrameOrder.h,
// so the systems they add run in that order within each phase.
#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputDevice.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "engine/ui/EventSystem.h"
#include "engine/web/WebDelivery.h"
#include "support/EngineFixture.h"

namespace {

const std::vector<std::type_index> kCoreOrder{typeid(engine::InputDevice),  typeid(engine::WebDelivery),
                                              typeid(engine::DrawQueue),    typeid(engine::EventSystem),
                                              typeid(engine::PhysicsWorld), typeid(engine::AnimationSystem),
                                              typeid(engine::AudioSystem)};

class FrameOrderTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(FrameOrderTest, TouchingAServiceFirstDoesNotReorderThem) {
    // Game code that reaches the audio or the UI before the input no longer
    // decides the order: a second engine touched the other way round agrees.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine::AudioSystem::Current();
    engine::EventSystem::current();
    const auto& order = engine_->ServiceOrder();
    ASSERT_GE(order.size(), kCoreOrder.size());
    EXPECT_EQ(std::vector<std::type_index>(order.begin(),
                                           order.begin() + static_cast<std::ptrdiff_t>(kCoreOrder.size())),
              kCoreOrder);
}

TEST_F(FrameOrderTest, AGameInputSystemAddedBeforeTheInputIsTouchedSeesThisFramesInput) {
    bool sawPress = false;
    engine_->AddSystem(engine::FramePhase::Input,
                       [&] { sawPress = sawPress || engine_->Service<engine::InputDevice>().ButtonDown(0); });
    engine_->Service<engine::InputDevice>().PressPointer({10, 10});
    Step();
    EXPECT_TRUE(sawPress) << "the game system ran before the input poll";
}
