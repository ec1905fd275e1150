// The decorative behaviours: self-hiding effects, bobbing, steady turning.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/BounceMotion.h"
#include "run/InvisibleMe.h"
#include "run/RotateOverTime.h"
#include "support/EngineFixture.h"

// Each test puts one component on a fresh object, steps a counted number of 1/60 s frames and
// compares the result with the value worked out for that time.
class SmallBehavioursTest : public testing_support::EngineTest {};

TEST_F(SmallBehavioursTest, InvisibleMeHidesAfterItsTimeAndRestartsWhenShownAgain) {
    auto* go = engine::GameObject::Create("FX");
    auto* inv = go->AddComponent<Kestrun::InvisibleMe>();
    inv->deathtimer = 1.f;
    int frames = 0;
    while (go->activeSelf() && frames < 200) {
        Step();
        ++frames;
    }
    // Start runs in the first frame before its first Update, so 60 updates fit in 60 frames;
    // float accumulation of 1/60 may need one more.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    go->SetActive(true);
    // Checked before the next step: showing the object resets the timer at once.
    EXPECT_FLOAT_EQ(inv->timer, 0.f);
    Step(30);
    EXPECT_TRUE(go->activeSelf());
    // 61 frames since it was shown, one spare for rounding.
    Step(31);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SmallBehavioursTest, BounceMotionBobsAroundItsStartAndSpins) {
    auto* go = engine::GameObject::Create("Dia");
    go->transform()->SetLocalPosition({1, 2, 3});
    auto* b = go->AddComponent<Kestrun::BounceMotion>();
    b->bounceAmount = 0.5f;
    b->bounceSpeed = 2.f;
    b->rotationSpeed = 90.f;
    Step(30);
    // The bob follows the engine's scaled time, not the age of the object, so the time is read
    // back rather than taken as 0.5 s.
    const float t = static_cast<float>(engine::Time::ScaledTime());
    const glm::vec3 p = go->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, 1.f);
    EXPECT_NEAR(p.y, 2.f + 0.5f * std::sin(t * 2.f), 1e-5);
    // 90 degrees per second for half a second is 45.
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.f * 30 / 60.f, 1e-2);
}

TEST_F(SmallBehavioursTest, RotateOverTimeTurnsPerSecond) {
    auto* go = engine::GameObject::Create("Ring");
    // Degrees per second for each axis, so 60 frames turn it by 60 around z.
    go->AddComponent<Kestrun::RotateOverTime>()->rotationDirection = {0, 0, 60};
    Step(60);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 60.f, 1e-2);
}
