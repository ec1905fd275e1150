// The ragdoll: a running skin's body is kinematic and touches nothing; once
// enabled it falls under gravity, takes the death impulse, tumbles and comes
// to rest on the ground, the same way on every run.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "presentation/CharacterModelSupport.h"
#include "presentation/CharacterSkin.h"

namespace {

using Kestrun::Common::CharacterSkin;

struct Pose {
    glm::vec3 position;
    glm::vec3 velocity;
};

class Ragdoll : public character_test::CharacterModelTest {
  protected:
    void SetUp() override {
        CharacterModelTest::SetUp();
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>()->size = {40.f, 1.f, 40.f};
    }
    // A skin standing 2 units above the ground, ragdolled with `impulse`,
    // left for `seconds`.
    Pose Fall(const glm::vec3& impulse, int seconds) {
        CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_06");
        EXPECT_NE(skin, nullptr);
        if (!skin) return {};
        skin->transform()->SetPosition({0.f, 2.f, 0.f});
        skin->EnableRagdoll(true);
        skin->AddForceToRagdoll(impulse);
        Step(60 * seconds);
        auto* body = skin->_ragdollRigidbodys.front().Get();
        Pose pose{skin->_hipsTransform->position(), body->velocity};
        engine::Destroy(skin->gameObject());
        Step();
        return pose;
    }
};

TEST_F(Ragdoll, ARunningSkinsBodyIsKinematicAndStaysPut) {
    CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_01");
    skin->transform()->SetPosition({0.f, 3.f, 0.f});
    const glm::vec3 start = skin->_hipsTransform->position();
    skin->AddForceToRagdoll({0.f, 300.f, 0.f});  // ignored while off
    Step(60);
    EXPECT_EQ(skin->_hipsTransform->position(), start);
    auto* body = skin->_ragdollRigidbodys.front().Get();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_FALSE(body->gameObject()->GetComponent<engine::CapsuleCollider>()->enabled());
}

TEST_F(Ragdoll, EnablingTwiceAppliesTheChangeOnce) {
    CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_01");
    auto* body = skin->_ragdollRigidbodys.front().Get();
    skin->EnableRagdoll(true);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_TRUE(body->gameObject()->GetComponent<engine::CapsuleCollider>()->enabled());
    body->useGravity = false;  // a second enable must not touch the body again
    skin->EnableRagdoll(true);
    EXPECT_FALSE(body->useGravity);
    skin->EnableRagdoll(false);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->gameObject()->GetComponent<engine::CapsuleCollider>()->enabled());
}

TEST_F(Ragdoll, ADefeatedSkinHopsFallsAndComesToRestOnTheGround) {
    CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_03");
    skin->transform()->SetPosition({0.f, 0.f, 0.f});
    skin->EnableRagdoll(true);
    skin->AddForceToRagdoll({30.f, 300.f, 110.f});
    auto* body = skin->_ragdollRigidbodys.front().Get();
    Step(10);
    EXPECT_GT(body->velocity.y, 0.f);  // the impulse lifts it first
    float highest = 0.f;
    for (int i = 0; i < 60 * 6; ++i) {
        Step();
        highest = std::max(highest, skin->_hipsTransform->position().y);
    }
    EXPECT_GT(highest, 1.5f);
    EXPECT_GT(skin->_hipsTransform->position().z, 0.5f);  // pushed forward
    EXPECT_LT(glm::length(body->velocity), 0.05f);
    // At rest lying on the ground: the hips are down near the capsule's radius.
    EXPECT_LT(skin->_hipsTransform->position().y, 1.0f);
    EXPECT_GT(skin->_hipsTransform->position().y, 0.f);
    // Lying on its back with the arms thrown out.
    const glm::vec3 up = skin->_hipsTransform->rotation() * glm::vec3(0.f, 1.f, 0.f);
    EXPECT_LT(std::abs(up.y), 0.3f);
    const glm::vec3 arm =
        skin->_handRightTf->position() - skin->_hipsTransform->Find("ShoulderR")->position();
    EXPECT_LT(std::abs(glm::dot(glm::normalize(arm), up)), 0.5f);
    EXPECT_TRUE(logs_.empty());
}

TEST_F(Ragdoll, TheFallIsTheSameOnEveryRun) {
    const Pose first = Fall({0.f, -200.f, 50.f}, 5);
    const Pose second = Fall({0.f, -200.f, 50.f}, 5);
    EXPECT_EQ(first.position, second.position);
    EXPECT_EQ(first.velocity, second.velocity);
    EXPECT_LT(glm::length(first.velocity), 0.05f);
    EXPECT_GT(first.position.y, 0.f);
    EXPECT_LT(first.position.y, 1.0f);
}

}  // namespace
