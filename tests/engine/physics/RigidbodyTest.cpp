// Bodies under the fixed step: the integrator, forces, kinematic bodies,
// constraints, and resting on the ground.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "ContactRecorder.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {

using namespace physics_test;
using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;

// MakeBody adds no collider, so a body takes part in contacts only after the test gives it a
// shape. Tests of the integrator alone leave it without one.
class PhysicsRigidbody : public testing_support::EngineTest {
  protected:
    Rigidbody* MakeBody(const std::string& name, const glm::vec3& position, bool gravity = true) {
        GameObject* go = MakeObject(name, position);
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity = gravity;
        return body;
    }
    // Must equal the length of one fixed step, since the expected values are worked out from it.
    const float dt = 1.f / 60.f;
};

TEST_F(PhysicsRigidbody, FallsByTheSemiImplicitEulerStepThenRestsOnTheGround) {
    EXPECT_EQ(engine::Physics::gravity(), glm::vec3(0.f, -9.81f, 0.f));
    Rigidbody* ball = MakeBody("Ball", {0, 10, 0});
    AddSphere(ball->gameObject(), 0.5f);
    // Centred half a unit down with height 1, the box has its top face at y = 0, so a ball of
    // radius 0.5 rests with its centre at 0.5.
    GameObject* ground = MakeObject("Ground", {0, -0.5f, 0});
    AddBox(ground, {20, 1, 20});

    // v_n = n g dt and y_n = y_0 + g dt^2 n (n + 1) / 2: velocity first, then position.
    const int n = 30;
    // Half a second, while the ball is still in the air: the speed is 4.905 downwards and the
    // height about 8.73. Updating position before velocity would give n (n - 1) instead and end
    // about 0.08 higher.
    Step(n);
    const float g = -9.81f;
    EXPECT_NEAR(ball->velocity.y, g * dt * n, 1e-4f);
    EXPECT_NEAR(ball->position().y, 10.f + g * dt * dt * n * (n + 1) / 2.f, 1e-3f);

    // Long enough to land (about 1.4 s) and settle.
    Step(120);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.01f) << "resting on the top face, not sunk or bouncing";
    // The tolerance leaves room for one step of gravity, which is about 0.16.
    EXPECT_NEAR(ball->velocity.y, 0.f, 0.2f);
    const float restingY = ball->position().y;
    // Another second catches slow sinking or creeping that a single look at the height would miss.
    Step(60);
    EXPECT_NEAR(ball->position().y, restingY, 1e-3f) << "it stays put";
}

TEST_F(PhysicsRigidbody, GravityCanBeChanged) {
    // Points along Z so that any leftover pull along Y would show: the new vector replaces the old
    // one whole.
    engine::Physics::SetGravity({0, 0, 2});
    Rigidbody* body = MakeBody("Body", {0, 0, 0});
    Step(10);
    EXPECT_NEAR(body->velocity.z, 2.f * dt * 10, 1e-4f);
    EXPECT_FLOAT_EQ(body->velocity.y, 0.f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    // Force divides by mass and is scaled by the step: 6 / 2 / 60 = 0.05. Acceleration leaves out
    // the mass: 6 / 60 = 0.1. Impulse leaves out the step: 6 / 2 = 3. VelocityChange leaves out
    // both and gives 6.
    float expectedVelocityX;  // after one step, for 6 units along x on a body of mass 2
};

// PhysicsRigidbody already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PhysicsForceModes : public PhysicsRigidbody, public testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModes, ChangeVelocityByTheirOwnRule) {
    Rigidbody* body = MakeBody("Body", {0, 0, 0}, false);
    body->mass = 2.f;
    body->AddForce({6, 0, 0}, GetParam().mode);
    EXPECT_FLOAT_EQ(body->velocity.x, 0.f) << "applied by the next fixed step";
    Step();
    EXPECT_NEAR(body->velocity.x, GetParam().expectedVelocityX, 1e-5f);
    // The position has already moved by the full new velocity after one step, because velocity is
    // updated first.
    EXPECT_NEAR(body->position().x, GetParam().expectedVelocityX * dt, 1e-6f);
    Step();
    EXPECT_NEAR(body->velocity.x, GetParam().expectedVelocityX, 1e-5f) << "a force lasts one step only";
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, PhysicsForceModes,
                         testing::Values(ForceCase{"Force", ForceMode::Force, 6.f / 2.f / 60.f},
                                         ForceCase{"Acceleration", ForceMode::Acceleration, 6.f / 60.f},
                                         ForceCase{"Impulse", ForceMode::Impulse, 3.f},
                                         ForceCase{"VelocityChange", ForceMode::VelocityChange, 6.f}),
                         [](const testing::TestParamInfo<ForceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PhysicsRigidbody, KinematicBodyIgnoresGravityAndForcesButMovesWhenTold) {
    // Gravity is left on, so it is being kinematic that must hold the body still.
    Rigidbody* body = MakeBody("Kinematic", {0, 5, 0});
    body->isKinematic = true;
    body->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Step(30);
    EXPECT_EQ(body->position(), glm::vec3(0, 5, 0));
    body->MovePosition({1, 2, 3});
    EXPECT_EQ(body->position(), glm::vec3(0, 5, 0)) << "applied by the next fixed step";
    Step();
    // Exact equality: the body is put on the target itself, not moved there through a velocity.
    EXPECT_EQ(body->position(), glm::vec3(1, 2, 3));
    body->isKinematic = false;
    Step();
    // One step of gravity is all the velocity there may be. The push of 100 must be gone, and the
    // move from y = 5 to y = 2 must not count as a speed, which would be -180.
    EXPECT_NEAR(body->velocity.y, -9.81f * dt, 1e-5f) << "the stored force was dropped, gravity takes over";
}

// Boxes of width 1 with centres 0.9 apart overlap by 0.1. The kinematic one cannot give way, so
// the crate takes the whole 0.1 and ends at x = 1.
TEST_F(PhysicsRigidbody, KinematicBodyPushesADynamicOneOutOfTheWay) {
    Rigidbody* pusher = MakeBody("Pusher", {0, 0, 0}, false);
    pusher->isKinematic = true;
    AddBox(pusher->gameObject(), {1, 1, 1});
    Rigidbody* crate = MakeBody("Crate", {0.9f, 0, 0}, false);
    AddBox(crate->gameObject(), {1, 1, 1});
    Step();
    EXPECT_NEAR(crate->position().x, 1.f, 1e-4f);
    EXPECT_EQ(pusher->position(), glm::vec3(0.f));
}

// Each body's share follows its inverse mass, here 1 and 1/3, so the light one moves 1 / (1 + 1/3)
// = 3/4 of the depth. The light body first travels one step, about 0.017, which is why the depth
// is 0.317 and not 0.3. After the push the centres are exactly 1 apart, the sum of the radii.
TEST_F(PhysicsRigidbody, DynamicBodiesShareThePushByMass) {
    Rigidbody* light = MakeBody("Light", {0, 0, 0}, false);
    AddSphere(light->gameObject(), 0.5f);
    Rigidbody* heavy = MakeBody("Heavy", {0.7f, 0, 0}, false);
    heavy->mass = 3.f;
    AddSphere(heavy->gameObject(), 0.5f);
    light->velocity = {1, 0, 0};
    Step();
    // Depth 0.3 + the light body's step: the light body takes 3/4 of it.
    const float depth = 0.3f + dt;
    EXPECT_NEAR(light->position().x, dt - depth * 0.75f, 1e-4f);
    EXPECT_NEAR(heavy->position().x, 0.7f + depth * 0.25f, 1e-4f);
    // Momentum is kept and the approach stops: both move at the common speed.
    EXPECT_NEAR(light->velocity.x, 0.25f, 1e-4f);
    // The common speed is total momentum over total mass: 1 * 1 / (1 + 3) = 0.25.
    EXPECT_NEAR(heavy->velocity.x, 0.25f, 1e-4f);
}

TEST_F(PhysicsRigidbody, TriggersDoNotPushBodies) {
    // The ball starts inside the zone, which spans y from -0.5 to 0.5. Free fall for all ten
    // steps, ending at -1.635, shows that no contact response touched its velocity.
    Rigidbody* ball = MakeBody("Ball", {0, 0.2f, 0});
    AddSphere(ball->gameObject(), 0.5f);
    GameObject* zone = MakeObject("Zone", {0, 0, 0});
    AddBox(zone, {4, 1, 4}, true);
    Step(10);
    EXPECT_NEAR(ball->velocity.y, -9.81f * dt * 10, 1e-4f);
}

TEST_F(PhysicsRigidbody, ConstraintsFreezeTheChosenAxes) {
    // Gravity stays on, so the frozen Y axis has to hold against both gravity and the upward push,
    // while X and Z still move.
    Rigidbody* body = MakeBody("Body", {0, 0, 0});
    body->constraints =
        engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotationX;
    body->AddForce({1, 1, 1}, ForceMode::VelocityChange);
    body->AddTorque({2, 3, 0}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_FLOAT_EQ(body->position().y, 0.f);
    EXPECT_NEAR(body->position().x, 10 * dt, 1e-5f);
    EXPECT_NEAR(body->position().z, 10 * dt, 1e-5f);
    EXPECT_FLOAT_EQ(body->angularVelocity.x, 0.f);
    // A lower bound and not exactly 3, because angular drag is left at its default here.
    EXPECT_GT(body->angularVelocity.y, 2.9f);
}

TEST_F(PhysicsRigidbody, AngularVelocityIsRadiansPerSecondAndCapped) {
    Rigidbody* spinner = MakeBody("Spinner", {0, 0, 0}, false);
    // Any angular drag would leave the body short of the full quarter turn.
    spinner->angularDrag = 0.f;
    spinner->angularVelocity = {0, glm::half_pi<float>(), 0};
    Step(60);
    // A quarter turn about Y in one second takes +Z to +X.
    const glm::vec3 forward = spinner->transform()->forward();
    EXPECT_NEAR(forward.x, 1.f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.f, 1e-3f);

    Rigidbody* fast = MakeBody("Fast", {0, 0, 0}, false);
    // The torque asks for 20 radians per second. The limit is on the length of the vector, and the
    // check reads it from the body, so it holds for whatever the default is.
    fast->AddTorque({0, 0, 20}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(glm::length(fast->angularVelocity), fast->maxAngularVelocity, 1e-4f);
}

TEST_F(PhysicsRigidbody, DragSlowsWithoutReversing) {
    Rigidbody* body = MakeBody("Body", {0, 0, 0}, false);
    // Drag times step is 1000 / 60, about 16.7. A plain factor of 1 - 16.7 would throw the body
    // backwards at about -157, so the damping has to stay positive however large the drag is.
    body->drag = 1000.f;
    body->velocity = {10, 0, 0};
    Step();
    EXPECT_GT(body->velocity.x, 0.f);
    EXPECT_LT(body->velocity.x, 1.f);
}

TEST_F(PhysicsRigidbody, BadInputIsRefusedWithALogLine) {
    Rigidbody* body = MakeBody("Body", {0, 0, 0}, false);
    // The warning is looked for before any step has run. Mass 1 stands in for the bad value, so
    // the impulse of 4 becomes a velocity of 4.
    body->mass = 0.f;
    body->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Warning, "[Rigidbody] mass must be a positive number; using 1 on Body"));
    // Refused as a whole and at once: a NaN added to the stored force would spoil the good impulse
    // waiting there.
    body->AddForce({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "[Rigidbody.AddForce] ignored a force that is not a finite vector"));
    // Written straight into the field, past the checks in AddForce, so only the next step can
    // catch it. It has to do so before moving the body, or the position would become infinite too.
    body->velocity.y = std::numeric_limits<float>::infinity();
    Step();
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[Rigidbody] velocity was not finite; stopping Body"));
    EXPECT_NEAR(body->velocity.x, 4.f, 1e-5f) << "the good impulse still counts, with mass 1";
    EXPECT_TRUE(std::isfinite(body->position().y));
}

// The body has no collider of its own; the child's sphere must hold it up. Parenting is expected
// to keep the foot's world position, half a unit below the body, so when the foot rests at 0.5 the
// body stands at 1.
TEST_F(PhysicsRigidbody, BodyOnAParentMovesItsChildColliders) {
    Rigidbody* body = MakeBody("Body", {0, 3, 0});
    GameObject* foot = MakeObject("Foot", {0, 2.5f, 0});
    foot->transform()->SetParent(body->transform());
    AddSphere(foot, 0.5f);
    GameObject* ground = MakeObject("Ground", {0, -0.5f, 0});
    AddBox(ground, {20, 1, 20});
    Step(180);
    EXPECT_NEAR(foot->transform()->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(body->position().y, 1.f, 0.01f);
}

}  // namespace
