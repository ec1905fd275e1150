// Enter, stay and exit: when they are delivered, to whom and in what order, and
// that handlers may destroy what they touch.
#include <gtest/gtest.h>

#include "ContactRecorder.h"
#include "engine/Layers.h"
#include "engine/ObjectApi.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

using namespace physics_test;
using engine::GameObject;

// Holds the two-object scene that most contact tests start from. The parameterised classes below
// derive from it to reuse the scene with their own cases.
class PhysicsContacts : public testing_support::EngineTest {
  protected:
    // A kinematic trigger sphere ("Probe") and a static box ("Wall") two units
    // apart; MoveProbe puts the probe inside or outside the wall.
    void BuildProbeAndWall(bool probeTrigger = true) {
        // The sphere reaches z = -1.5 and the wall starts at z = -0.5, so nothing touches until
        // MoveProbe is called.
        probe = MakeObject("Probe", {0, 0, -2});
        probeBody = AddKinematicBody(probe);
        // Added before the wall's collider, which gives the probe the lower registration id. The
        // expected journals rely on it: the probe's line comes before the wall's.
        probeCollider = AddSphere(probe, 0.5f, probeTrigger);
        probeRecorder = AddRecorder(probe, journal, "probe");
        wall = MakeObject("Wall", {0, 0, 0});
        wallCollider = AddBox(wall, {1, 1, 1});
        wallRecorder = AddRecorder(wall, journal, "wall");
    }
    // Only moves the transform. Contacts are worked out during the next Step, so a test sees no
    // event before that.
    void MoveProbe(const glm::vec3& p) { probe->transform()->SetPosition(p); }

    // All recorders of a test write to this one journal, which makes the order between different
    // objects checkable, not just the count on each.
    Journal journal;
    // Plain pointers to engine objects. Once a test has destroyed an object, its pointer must not
    // be used until BuildProbeAndWall has assigned it again.
    GameObject* probe = nullptr;
    GameObject* wall = nullptr;
    engine::Rigidbody* probeBody = nullptr;
    engine::SphereCollider* probeCollider = nullptr;
    engine::BoxCollider* wallCollider = nullptr;
    ContactRecorder* probeRecorder = nullptr;
    ContactRecorder* wallRecorder = nullptr;
};

TEST_F(PhysicsContacts, TriggerEntersStaysEachStepAndExits) {
    BuildProbeAndWall();
    Step(2);
    EXPECT_TRUE(journal.empty());

    MoveProbe({0, 0, 0.2f});
    Step();
    EXPECT_EQ(journal, (Journal{"probe TriggerEnter Wall", "wall TriggerEnter Probe"}));

    // The enter step delivers no stay of its own, so five further steps give exactly five stays on
    // each side.
    Step(5);
    EXPECT_EQ(probeRecorder->Count("TriggerStay"), 5u);
    EXPECT_EQ(wallRecorder->Count("TriggerStay"), 5u);

    journal.clear();
    // The sphere now starts at z = 2.5, well beyond the wall's end at 0.5. The step that finds
    // them apart sends the exit and no further stay.
    MoveProbe({0, 0, 3});
    Step();
    EXPECT_EQ(journal, (Journal{"probe TriggerExit Wall", "wall TriggerExit Probe"}));
    Step(3);
    EXPECT_EQ(journal.size(), 2u) << "nothing after the exit";
    EXPECT_EQ(engine_->Service<engine::PhysicsWorld>().contactCount(), 0u);
}

TEST_F(PhysicsContacts, NeedsABodyOnAtLeastOneSide) {
    // Two static colliders never meet, however deep they overlap.
    GameObject* a = MakeObject("A", {0, 0, 0});
    // The box is a trigger and the sphere is solid; one trigger in the pair is enough to make it a
    // trigger contact. Only this object has a recorder, so the journal gets one line and not two.
    AddBox(a, {2, 2, 2}, true);
    AddRecorder(a, journal, "a");
    GameObject* b = MakeObject("B", {0.5f, 0, 0});
    AddSphere(b, 1.f);
    Step(3);
    EXPECT_TRUE(journal.empty());
    // A kinematic body on one side is enough.
    AddKinematicBody(b);
    Step();
    EXPECT_EQ(journal, (Journal{"a TriggerEnter B"}));
}

struct LayerCase {
    const char* name;
    const char* probeLayer;
    const char* wallLayer;
    // Says whether the Ally and Enemy pair is ignored, whatever layers the two objects of the case
    // are on. That lets a case show that switching off this pair leaves others alone, including
    // Enemy with Enemy.
    bool ignoreAllyEnemy;
    bool contact;
};

class PhysicsLayerMatrix : public PhysicsContacts, public testing::WithParamInterface<LayerCase> {};

TEST_P(PhysicsLayerMatrix, ContactsFollowTheMatrixForTriggersAndSolids) {
    const LayerCase& c = GetParam();
    const int ally = engine::Layers::NameToLayer("Ally"), enemy = engine::Layers::NameToLayer("Enemy");
    ASSERT_GE(ally, 0);
    ASSERT_GE(enemy, 0);
    engine::Physics::IgnoreLayerCollision(ally, enemy, c.ignoreAllyEnemy);
    // Asked with the layers the other way round from the call above.
    EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(enemy, ally), c.ignoreAllyEnemy)
        << "the matrix is symmetric";

    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        // Destroying the first round's probe while it touches the wall can still write an exit, so
        // the journal is emptied before the next round.
        journal.clear();
        BuildProbeAndWall(trigger);
        // Layers are set after the colliders were added, so the filter has to use the layer the
        // object has at the time of the step.
        probe->SetLayer(engine::Layers::NameToLayer(c.probeLayer));
        wall->SetLayer(engine::Layers::NameToLayer(c.wallLayer));
        MoveProbe({0, 0, 0.3f});
        Step();
        const std::string enter = trigger ? "TriggerEnter" : "CollisionEnter";
        EXPECT_EQ(probeRecorder->Count(enter), c.contact ? 1u : 0u);
        EXPECT_EQ(wallRecorder->Count(enter), c.contact ? 1u : 0u);
        // Both objects must go before the second round, or the first pair would still overlap the
        // new one and add contacts to its counts.
        engine::DestroyImmediate(probe);
        engine::DestroyImmediate(wall);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsLayers, PhysicsLayerMatrix,
                         testing::Values(LayerCase{"AllyEnemyAllowed", "Ally", "Enemy", false, true},
                                         LayerCase{"AllyEnemyIgnored", "Ally", "Enemy", true, false},
                                         LayerCase{"EnemyAllyIgnored", "Enemy", "Ally", true, false},
                                         LayerCase{"OtherPairUnaffected", "Ally", "Ground", true, true},
                                         LayerCase{"SameLayer", "Enemy", "Enemy", true, true}),
                         [](const testing::TestParamInfo<LayerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PhysicsContacts, LayerMatrixRefusesLayersOutOfRange) {
    engine::Physics::IgnoreLayerCollision(-1, 3);
    engine::Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[Physics.IgnoreLayerCollision] layer must be between 0 and 31"));
    // Both refused calls named layer 3, so its whole row is scanned to show that neither changed a
    // bit of the matrix.
    for (int layer = 0; layer < 32; ++layer) EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(3, layer));
}

TEST_F(PhysicsContacts, DisabledColliderOrInactiveObjectMakesNoContact) {
    BuildProbeAndWall();
    wallCollider->SetEnabled(false);
    MoveProbe({0, 0, 0});
    Step(2);
    EXPECT_TRUE(journal.empty());
    wallCollider->SetEnabled(true);
    // The collider is enabled again, but its object goes inactive before any step runs. Either
    // switch alone must be enough to prevent the contact.
    wall->SetActive(false);
    Step(2);
    EXPECT_TRUE(journal.empty());
    wall->SetActive(true);
    Step();
    // Switching the wall off and on does not move it ahead of the probe: the order of delivery is
    // the same as in a fresh scene.
    EXPECT_EQ(journal, (Journal{"probe TriggerEnter Wall", "wall TriggerEnter Probe"}));
}

struct LeaveCase {
    const char* name;
    // A plain function pointer, which the lambdas below can convert to because they capture
    // nothing. Each receives both the object and its collider and uses the one it needs.
    void (*leave)(GameObject* wall, engine::Collider* wallCollider);
};

class PhysicsContactLeave : public PhysicsContacts, public testing::WithParamInterface<LeaveCase> {};

// The party that stays hears the exit at once; the one going away does not.
TEST_P(PhysicsContactLeave, ExitReachesTheOtherPartyAtOnce) {
    BuildProbeAndWall();
    MoveProbe({0, 0, 0});
    Step();
    journal.clear();
    GetParam().leave(wall, wallCollider);
    // No Step has run since the call, so the exit was delivered from inside it. The wall's own
    // line is absent because the wall is the party that left.
    EXPECT_EQ(journal, (Journal{"probe TriggerExit Wall"}));
    Step(2);
    EXPECT_EQ(journal.size(), 1u) << "no second exit, no new enter";
    EXPECT_EQ(engine_->Service<engine::PhysicsWorld>().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWays, PhysicsContactLeave,
    testing::Values(
        LeaveCase{"ColliderDisabled", [](GameObject*, engine::Collider* c) { c->SetEnabled(false); }},
        LeaveCase{"ObjectDeactivated", [](GameObject* w, engine::Collider*) { w->SetActive(false); }},
        LeaveCase{"ObjectDestroyedNow",
                  [](GameObject* w, engine::Collider*) { engine::DestroyImmediate(w); }},
        LeaveCase{"ColliderDestroyedNow",
                  [](GameObject*, engine::Collider* c) { engine::DestroyImmediate(c); }}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, SwitchingTriggerToSolidExitsOneKindAndEntersTheOther) {
    BuildProbeAndWall(true);
    MoveProbe({0, 0, 0.3f});
    Step();
    journal.clear();
    // Nothing is sent when the flag is set. The next step finds the same pair still overlapping
    // but of another kind, and closes the trigger contact on both sides before it opens the
    // collision.
    probeCollider->isTrigger = false;
    Step();
    EXPECT_EQ(journal, (Journal{"probe TriggerExit Wall", "wall TriggerExit Probe",
                                "probe CollisionEnter Wall", "wall CollisionEnter Probe"}));
}

// Order: pairs by collider registration id; in a pair the lower id's side first;
// a side is its collider's object in component order, then the body's object.
TEST_F(PhysicsContacts, DeliversToBothObjectsOfEachSideInAFixedOrder) {
    // The moving side is split over two objects: the body sits on the parent and the collider on
    // the child. Its recorders are added alternately, so the journal can tell the order of objects
    // from the order of creation: body1 was added first, yet it hears after hand1 and hand2.
    GameObject* body = MakeObject("Body", {0, 0, 0});
    AddRecorder(body, journal, "body1");
    AddKinematicBody(body);
    GameObject* hand = MakeObject("Hand", {0, 0, 0});
    hand->transform()->SetParent(body->transform());
    AddRecorder(hand, journal, "hand1");
    AddSphere(hand, 0.5f, true);  // registered first: the lowest id
    AddRecorder(hand, journal, "hand2");
    AddRecorder(body, journal, "body2");

    GameObject* gem = MakeObject("Gem", {0.3f, 0, 0});
    // One recorder before the collider and one after it, to show that both hear the contact and
    // that they do so in component order.
    AddRecorder(gem, journal, "gem1");
    AddBox(gem, {1, 1, 1});
    AddRecorder(gem, journal, "gem2");
    GameObject* coin = MakeObject("Coin", {-0.3f, 0, 0});
    // The coin spans x from -0.6 to 0 and the gem from -0.2 to 0.8, so these two do overlap. Only
    // the lack of a body keeps them from forming a pair.
    AddSphere(coin, 0.3f);
    AddRecorder(coin, journal, "coin");

    Step();
    EXPECT_EQ(journal, (Journal{
                           // pair (Hand, Gem)
                           "hand1 TriggerEnter Gem", "hand2 TriggerEnter Gem", "body1 TriggerEnter Gem",
                           "body2 TriggerEnter Gem", "gem1 TriggerEnter Hand", "gem2 TriggerEnter Hand",
                           // pair (Hand, Coin)
                           "hand1 TriggerEnter Coin", "hand2 TriggerEnter Coin", "body1 TriggerEnter Coin",
                           "body2 TriggerEnter Coin", "coin TriggerEnter Hand",
                           // Gem and Coin are both static: no pair
                       }));
}

TEST_F(PhysicsContacts, DisabledComponentsAreSkippedButTheRestStillHear) {
    BuildProbeAndWall();
    // Placed on the same object as the recorder that gets disabled, so the skip is shown to apply
    // to one component and not to the whole object.
    ContactRecorder* second = AddRecorder(wall, journal, "wall2");
    wallRecorder->SetEnabled(false);
    MoveProbe({0, 0, 0});
    Step();
    EXPECT_EQ(journal, (Journal{"probe TriggerEnter Wall", "wall2 TriggerEnter Probe"}));
    EXPECT_EQ(second->Count("TriggerEnter"), 1u);
}

TEST_F(PhysicsContacts, DestroyingOnEnterIsSafeAndEndsTheContact) {
    BuildProbeAndWall();
    // A second wall overlapping the probe too, so a later pair is pending while
    // the first handler destroys things.
    GameObject* wall2 = MakeObject("Wall2", {0, 0, 0.2f});
    AddBox(wall2, {1, 1, 1});
    AddRecorder(wall2, journal, "wall2");
    // Runs in the middle of delivery, while the contact that triggered it is still being handed
    // out and the pair with Wall2 is waiting its turn.
    probeRecorder->onTriggerEnter = [&](engine::Collider* other) {
        engine::DestroyImmediate(other->gameObject());
    };
    MoveProbe({0, 0, 0});
    Step();
    // Each destroyed wall leaves at once: the probe hears its exit inside its own
    // enter, and the wall's side of the enter is never delivered.
    EXPECT_EQ(journal, (Journal{"probe TriggerEnter Wall", "probe TriggerExit Wall",
                                "probe TriggerEnter Wall2", "probe TriggerExit Wall2"}));
    // Further steps must find nothing left of the two contacts. The single remaining collider is
    // the probe's.
    Step(2);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(engine_->Service<engine::PhysicsWorld>().contactCount(), 0u);
    EXPECT_EQ(engine_->Service<engine::PhysicsWorld>().colliderCount(), 1u);
}

TEST_F(PhysicsContacts, DestroyingSelfOrOtherAtEndOfFrameIsSafe) {
    BuildProbeAndWall();
    AddRecorder(probe, journal, "probe2");
    probeRecorder->onTriggerEnter = [&](engine::Collider* other) {
        engine::Destroy(other->gameObject());
        // Queued after the wall, and that order decides who hears an exit: the wall is gone before
        // the probe leaves, so it gets none. With the calls swapped, the probe would be the first
        // to go.
        engine::Destroy(probe);
    };
    MoveProbe({0, 0, 0});
    Step();
    // Destroy waits for the end of the frame: this step's delivery completes,
    // then the wall goes first and the probe, still there, hears it leave.
    EXPECT_EQ(journal,
              (Journal{"probe TriggerEnter Wall", "probe2 TriggerEnter Wall", "wall TriggerEnter Probe",
                       "probe TriggerExit Wall", "probe2 TriggerExit Wall"}));
    Step(2);
    EXPECT_EQ(engine_->Service<engine::PhysicsWorld>().colliderCount(), 0u);
}

TEST_F(PhysicsContacts, DestroyingTheReceiverMidDeliverySkipsOnlyIt) {
    BuildProbeAndWall();
    ContactRecorder* second = AddRecorder(probe, journal, "probe2");
    // The first recorder removes the second one on the same object before its turn comes. Delivery
    // must notice that the receiver is gone, skip it and still go on to the wall's side.
    probeRecorder->onTriggerEnter = [&](engine::Collider*) { engine::DestroyImmediate(second); };
    MoveProbe({0, 0, 0});
    Step();
    EXPECT_EQ(journal, (Journal{"probe TriggerEnter Wall", "wall TriggerEnter Probe"}));
}

// The same impact is checked from both sides: each party gets the other's object and body, with
// velocity and normal reversed in sign.
TEST_F(PhysicsContacts, CollisionCarriesTheOtherPartyAndTheImpact) {
    GameObject* ground = MakeObject("Ground", {0, -0.5f, 0});
    AddBox(ground, {10, 1, 10});
    ContactRecorder* groundRec = AddRecorder(ground, journal, "ground");
    // The ball's underside is at y = -0.05 and the ground's top at 0, so they already overlap by
    // 0.05 and the first step reports the collision with a negative separation.
    GameObject* ball = MakeObject("Ball", {0, 0.45f, 0});
    auto* body = ball->AddComponent<engine::Rigidbody>();
    // Without gravity the speed at impact stays at the 3 units set below, so the relative velocity
    // can be checked exactly.
    body->useGravity = false;
    body->velocity = {0, -3, 0};
    AddSphere(ball, 0.5f);
    ContactRecorder* ballRec = AddRecorder(ball, journal, "ball");
    Step();
    ASSERT_EQ(ballRec->collisions.size(), 1u);
    ASSERT_EQ(groundRec->collisions.size(), 1u);
    const engine::Collision& seenByBall = ballRec->collisions[0];
    EXPECT_EQ(seenByBall.gameObject, ground);
    // The ground has a collider but no body, so this is null while gameObject is still filled in.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    // The ground's velocity 0 minus the ball's -3 gives +3. From the ground's side it is -3 minus
    // 0, hence -3 further down.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 3.f, 1e-4f)
        << "other minus own, before the contact stopped it";
    ASSERT_EQ(seenByBall.contactCount(), 1u);
    EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1.f, 1e-4f) << "points from the ground towards the ball";
    EXPECT_LT(seenByBall.contacts[0].separation, 0.f);

    const engine::Collision& seenByGround = groundRec->collisions[0];
    EXPECT_EQ(seenByGround.gameObject, ball);
    EXPECT_EQ(seenByGround.rigidbody, body);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -3.f, 1e-4f);
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.f, 1e-4f);
    // The reported velocity and the body's velocity differ on purpose: the collision keeps the
    // value from before the response, while the body has already been stopped.
    EXPECT_NEAR(body->velocity.y, 0.f, 1e-5f) << "the velocity into the ground is cancelled";
}

}  // namespace
