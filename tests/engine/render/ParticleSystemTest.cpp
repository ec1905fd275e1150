// The particle simulation, headless: emission by bursts and rate, lifetimes,
// motion, colour and size over life, stop and clear, the two simulation
// spaces, seeded replay, a frozen clock, the stop action that hands a pooled
// effect back, and the frame's particle batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFrame.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::ParticleSystem;

// Runs particle systems frame by frame without drawing and checks particle counts, motion, looks
// and life cycle. A typical test builds a system with MakeSystem, changes its fields, queues
// bursts, calls Play and advances the clock with Step, where one step is a sixtieth of a second.
// Defaults of no speed and a ten second life mean that a change in count or position comes from
// the setting under test. Particles appear during a step, not in Play itself, so tests of motion
// step 61 frames to get one full second after birth.
class Particles : public testing_support::EngineTest {
  protected:
    // A system that waits to be played, with particles that live long and do
    // not move unless a case says so.
    ParticleSystem* MakeSystem(const std::string& name = "Fx", engine::Transform* parent = nullptr) {
        // Made inactive, so that the default play on enable does not start it.
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent, false);
        auto* ps = go->AddComponent<ParticleSystem>();
        // Must be set before SetActive(true) below, since enabling the object is what reads it.
        ps->playOnEnable = false;
        ps->startLifetime = {10.f, 10.f};
        ps->startSpeed = {0.f, 0.f};
        ps->duration = 1.f;
        go->SetActive(true);
        return ps;
    }
    // The entry holds time first and count second, the reverse of the parameters here, which lets
    // the time default to 0.
    static void Burst(ParticleSystem* ps, int count, float at = 0.f) { ps->bursts.push_back({at, count}); }
};

// Frame 21 is at 0.35 s, before the second burst; frame 36 is at 0.6 s, after it. The bursts ask
// for 10 + 100 = 110 particles, so the cap of 64 cuts the second one short instead of refusing it.
TEST_F(Particles, ABurstEmitsItsCountAtItsTimeUpToTheCap) {
    ParticleSystem* ps = MakeSystem();
    Burst(ps, 10);
    Burst(ps, 100, 0.5f);
    ps->maxParticles = 64;
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 10u) << "the burst at 0 fires on the first step";
    Step(20);  // a third of a second
    EXPECT_EQ(ps->particleCount(), 10u) << "the second burst is not due yet";
    Step(15);
    EXPECT_EQ(ps->particleCount(), 64u) << "the cap holds";
}

TEST_F(Particles, TheRateEmitsPerSecondWhilePlayingAndNotAfterTheCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 30.f;
    // Far above the expected 30, so that the end of the cycle, not the cap, is what limits the
    // count.
    ps->maxParticles = 1000;
    ps->Play();
    Step(90);  // 1.5 s: the cycle of 1 s ends half way
    // 30 per second over a 1 s cycle gives 30; the tolerance of one allows for rounding at the
    // cycle's edge.
    EXPECT_NEAR(static_cast<int>(ps->particleCount()), 30, 1);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, ALoopingSystemFiresItsBurstsEveryCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->loop = true;
    ps->duration = 0.5f;
    Burst(ps, 5);
    ps->Play();
    Step(61);  // just over two cycles: bursts at 0, 0.5, 1.0
    // Three bursts of 5. The ten second lifetime keeps the first ones alive, so the count adds up
    // over the cycles.
    EXPECT_EQ(ps->particleCount(), 15u);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = {0.5f, 0.5f};
    // Playing ends long before the particles do, so IsAlive at frame 28 depends on the living
    // particles alone.
    ps->duration = 0.1f;
    Burst(ps, 10);
    ps->Play();
    Step(28);
    EXPECT_EQ(ps->particleCount(), 10u);
    EXPECT_TRUE(ps->IsAlive());
    // Frame 28 is at 0.47 s and frame 32 at 0.53 s, either side of the 0.5 s lifetime.
    Step(4);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, GravityPullsDownAndSpeedCarriesAlongTheDirection) {
    ParticleSystem* falling = MakeSystem("Falling");
    falling->gravity = 10.f;
    Burst(falling, 1);
    ParticleSystem* flying = MakeSystem("Flying");
    flying->startSpeed = {4.f, 4.f};
    // No spread, so the whole speed goes along the direction and x can be checked tightly.
    flying->coneAngle = 0.f;
    flying->direction = {1, 0, 0};
    Burst(flying, 1);
    falling->Play();
    flying->Play();
    Step(61);  // born on the first step, then one second of motion
    ASSERT_EQ(falling->particleCount(), 1u);
    const glm::vec3 fell = falling->particles()[0].position;
    // 0.5 * 10 * 1 * 1 = 5 units. The tolerance leaves room for the error of integrating in steps
    // of a sixtieth of a second.
    EXPECT_NEAR(fell.y, -5.f, 0.15f) << "half g t squared";
    EXPECT_NEAR(fell.x, 0.f, 1e-5f);
    const glm::vec3 flew = flying->particles()[0].position;
    EXPECT_NEAR(flew.x, 4.f, 1e-3f);
    EXPECT_NEAR(flew.y, 0.f, 1e-5f);
}

// The turn and the scale would both show if gravity were applied in local axes: a local fall of 5
// would be doubled to 10 and turned onto world x. The expected result is the same 5 units down as
// for an unturned object.
TEST_F(Particles, GravityPullsWorldDownEvenForLocalParticlesOfATurnedObject) {
    ParticleSystem* ps = MakeSystem();
    ps->simulationSpace = engine::ParticleSpace::Local;
    ps->transform()->SetLocalEulerAngles({0, 0, 90});
    ps->transform()->SetLocalScale({2, 2, 2});
    ps->gravity = 10.f;
    Burst(ps, 1);
    ps->Play();
    Step(61);
    ASSERT_EQ(ps->particleCount(), 1u);
    const glm::vec3 fell = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(fell.y, -5.f, 0.15f);
    EXPECT_NEAR(fell.x, 0.f, 1e-4f);
}

TEST_F(Particles, DragSlowsParticlesDown) {
    ParticleSystem* ps = MakeSystem();
    ps->startSpeed = {10.f, 10.f};
    ps->coneAngle = 0.f;
    ps->drag = 2.f;
    Burst(ps, 1);
    ps->Play();
    Step(61);
    ASSERT_EQ(ps->particleCount(), 1u);
    // Drag is an exponential decay: after one second at drag 2 the speed is 10 * e^-2, about 1.35.
    EXPECT_NEAR(glm::length(ps->particles()[0].velocity), 10.f * std::exp(-2.f), 0.05f);
}

TEST_F(Particles, ColourAndSizeFollowTheirCurvesOverLife) {
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = {1.f, 1.f};
    ps->startSize = {0.5f, 0.5f};
    ps->startColors = {Color(1.f, 0.5f, 0.f, 1.f)};
    // Colour and alpha have separate keys: white fades to black while alpha runs from 1 to 0.
    ps->colorOverLife.SetKeys({{Color::White(), 0.f}, {Color::Black(), 1.f}}, {{1.f, 0.f}, {0.f, 1.f}});
    ps->sizeOverLife = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 3.f);
    Burst(ps, 1);
    ps->Play();
    Step(31);  // half a life after the birth step
    engine::ParticleBatch batch;
    ASSERT_TRUE(ps->FillBatch(batch));
    ASSERT_EQ(batch.instances.size(), 1u);
    const engine::ParticleInstance& p = batch.instances[0];
    EXPECT_NEAR(p.size, 1.f, 0.02f) << "0.5 times the curve's 2 at half life";
    // At half life the gradient gives 0.5, which multiplies the start colour: red 1 * 0.5 = 0.5,
    // green 0.5 * 0.5 = 0.25, blue 0, alpha 0.5.
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.g, 0.25f, 0.02f);
    EXPECT_NEAR(p.color.b, 0.f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
}

TEST_F(Particles, StopEndsEmissionButKeepsTheLivingAndClearRemovesThem) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 60.f;
    // Looping rules out the end of the cycle as the reason emission ceases, leaving Stop as the
    // cause.
    ps->loop = true;
    ps->Play();
    Step(30);
    const size_t before = ps->particleCount();
    // Half a second at 60 per second gives about 30; the bound is loose because the exact count is
    // not the point here.
    EXPECT_GT(before, 25u);
    ps->Stop();
    Step(30);
    EXPECT_EQ(ps->particleCount(), before) << "no new particles, none lost";
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, AFrozenClockFreezesTheParticles) {
    ParticleSystem* ps = MakeSystem();
    ps->startSpeed = {3.f, 3.f};
    ps->gravity = 9.f;
    ps->rateOverTime = 20.f;
    ps->Play();
    Step(10);
    // A copy, not a reference, because the live vector is compared with it after more steps.
    const std::vector<engine::Particle> before = ps->particles();
    const float time = ps->time();
    // The steps below still run, but with no game time passing, so emission, motion and ageing
    // must all stand still.
    engine::Time::SetTimeScale(0.f);
    Step(30);
    ASSERT_EQ(ps->particleCount(), before.size());
    EXPECT_FLOAT_EQ(ps->time(), time);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps->particles()[i].position, before[i].position);
        EXPECT_FLOAT_EQ(ps->particles()[i].age, before[i].age);
    }
}

struct SpaceCase {
    const char* name;
    engine::ParticleSpace space;
    float expectedShift;  // how far the particle moves in the world when its parent moves 10
};

class ParticleSpaces : public Particles, public ::testing::WithParamInterface<SpaceCase> {};

// The particle has no speed, so a shift in the world can come only from the parent. Moving the
// parent by 10 carries a local particle along by 10 and leaves a world particle where it was born.
TEST_P(ParticleSpaces, MovingTheParentMovesOnlyLocalParticles) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    ParticleSystem* ps = MakeSystem("Fx", parent->transform());
    ps->transform()->SetLocalPosition({0, 1, 0});
    ps->simulationSpace = GetParam().space;
    Burst(ps, 1);
    ps->Play();
    Step();
    ASSERT_EQ(ps->particleCount(), 1u);
    const glm::vec3 before = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(before.y, 1.f, 1e-5f) << "born at the emitter";
    parent->transform()->SetPosition({10, 0, 0});
    Step();
    const glm::vec3 after = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(after.x - before.x, GetParam().expectedShift, 1e-4f);
}

// The lambda uses the case name as the test's suffix, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Spaces, ParticleSpaces,
                         ::testing::Values(SpaceCase{"World", engine::ParticleSpace::World, 0.f},
                                           SpaceCase{"Local", engine::ParticleSpace::Local, 10.f}),
                         [](const ::testing::TestParamInfo<SpaceCase>& info) { return info.param.name; });

class ParticleSeeds : public Particles {
  protected:
    // The particle positions after a few frames of a fresh engine seeded `seed`.
    std::vector<glm::vec3> RunWithSeed(uint32_t seed) {
        // The old engine is destroyed first; a plain assignment would build the new one while the
        // old one still lived. The seed is set before the engine and the system are made, so each
        // run starts from the same random state.
        engine_.reset();
        engine::Random::InitState(seed);
        engine_ = std::make_unique<engine::Engine>();
        ParticleSystem* ps = MakeSystem();
        // The speed range, the cone and the sphere give the seed something to vary; with
        // MakeSystem's fixed speed of zero, different seeds could look alike.
        ps->startSpeed = {1.f, 5.f};
        ps->coneAngle = 60.f;
        ps->emitShape = engine::ParticleEmitShape::Sphere;
        ps->radius = 0.5f;
        Burst(ps, 20);
        ps->Play();
        Step(5);
        std::vector<glm::vec3> out;
        for (const engine::Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    }
    void TearDown() override {
        // The random state is global and outlives the engine, so the seed goes back to the default
        // for the tests that follow.
        engine::Random::InitState(engine::RandomSource::kDefaultSeed);
        Particles::TearDown();
    }
};

TEST_F(ParticleSeeds, TheSameSeedReplaysTheSameParticles) {
    const auto first = RunWithSeed(42), again = RunWithSeed(42), other = RunWithSeed(43);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(ParticleSeeds, EffectsDrawNoNumbersFromTheGameStream) {
    engine::Random::InitState(7);
    // The first value of a separate source with the same seed. The global stream must still return
    // this first value after ten frames of emission, which shows that nothing was drawn from it in
    // between.
    const float expected = engine::RandomSource(7).Value();
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 100.f;
    ps->Play();
    Step(10);
    ASSERT_GT(ps->particleCount(), 0u);
    EXPECT_FLOAT_EQ(engine::Random::Value(), expected);
}

// The root's particles are gone after about 0.2 s and the child's after about 1 s. Frame 30, at
// 0.5 s, falls between the two, and frame 75, at 1.25 s, after both, so the root must wait for its
// child before it switches off.
TEST_F(Particles, TheDeactivateStopActionWaitsForChildSystemsAndPlaysAgainWhenReused) {
    ParticleSystem* root = MakeSystem("Effect");
    root->startLifetime = {0.2f, 0.2f};
    root->duration = 0.1f;
    root->stopAction = engine::ParticleStopAction::Deactivate;
    root->playOnEnable = true;
    Burst(root, 3);
    ParticleSystem* child = MakeSystem("Sparks", root->transform());
    child->startLifetime = {1.f, 1.f};
    child->duration = 0.1f;
    child->playOnEnable = true;
    Burst(child, 4);
    // Both objects are already active when playOnEnable is set, so the first run needs explicit
    // calls. The second run starts through activation alone.
    root->Play();
    child->Play();
    Step(30);
    EXPECT_TRUE(root->gameObject()->activeSelf()) << "the child's sparks still live";
    EXPECT_EQ(root->particleCount(), 0u);
    Step(45);
    EXPECT_FALSE(root->gameObject()->activeSelf()) << "everything finished: back to the pool";

    root->gameObject()->SetActive(true);  // a pool hands it out again
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    Step();
    // The counts equal one burst each, so the bursts fire again on reuse and nothing is left from
    // the first run.
    EXPECT_EQ(root->particleCount(), 3u);
    EXPECT_EQ(child->particleCount(), 4u);
}

TEST_F(Particles, ASystemNeverPlayedDoesNotSwitchItselfOff) {
    ParticleSystem* ps = MakeSystem();
    ps->stopAction = engine::ParticleStopAction::Deactivate;
    // 1.5 s is longer than the 1 s duration, so elapsed time alone must not trigger the stop
    // action.
    Step(90);
    EXPECT_TRUE(ps->gameObject()->activeSelf());
}

TEST_F(Particles, TheFrameCarriesOneBatchPerLiveSystemInWorldPlaces) {
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    ParticleSystem* quads = MakeSystem("Quads");
    quads->transform()->SetPosition({2, 0, 5});
    quads->simulationSpace = engine::ParticleSpace::Local;
    quads->blend = engine::ParticleBlend::Alpha;
    Burst(quads, 7);
    ParticleSystem* cubes = MakeSystem("Cubes");
    cubes->renderMode = engine::ParticleRenderMode::Mesh;
    cubes->meshPrimitive = "Sphere";
    Burst(cubes, 3);
    ParticleSystem* idle = MakeSystem("Idle");  // never played: nothing to draw
    (void)idle;
    ParticleSystem* hidden = MakeSystem("Hidden");
    Burst(hidden, 5);
    quads->Play();
    cubes->Play();
    hidden->Play();
    Step();
    // Disabled after the step, so it holds living particles and is still left out of the frame.
    hidden->SetEnabled(false);

    const engine::RenderFrame frame = engine::RenderFrame::Collect(*camera, 1.f);
    // Only the quads and the cubes remain, and their batches come in the order the systems were
    // made.
    ASSERT_EQ(frame.particles.size(), 2u);
    const engine::ParticleBatch& q = frame.particles[0];
    EXPECT_EQ(q.instances.size(), 7u);
    EXPECT_EQ(q.blend, engine::ParticleBlend::Alpha);
    // Quads carry no mesh in their batch; a mesh pointer is present for the Mesh render mode.
    EXPECT_EQ(q.mesh, nullptr);
    EXPECT_EQ(q.instances[0].position, glm::vec3(2, 0, 5)) << "local particles come out in the world";
    const engine::ParticleBatch& c = frame.particles[1];
    EXPECT_EQ(c.instances.size(), 3u);
    ASSERT_NE(c.mesh, nullptr);
    EXPECT_GT(c.mesh->vertexCount(), 0u);
}

}  // namespace
