// The shipped effect templates: each loads without a field problem, plays as
// soon as a pool switches it on, puts particles in the frame, switches itself
// off once done (which hands it back to its pool) and plays again when
// handed out again.
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/ObjectApi.h"
#include "engine/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFrame.h"
#include "support/EngineFixture.h"

namespace {

struct EffectCase {
    const char* name;
    float longestSeconds;  // it must be done by then
};

class ShippedEffects : public testing_support::EngineTest, public ::testing::WithParamInterface<EffectCase> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        camera_ = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    }

    // The most particles the frame carried while the effect played, and the
    // frames it took to switch itself off (-1: it never did).
    struct Run {
        size_t peak = 0;
        int framesToOff = -1;
    };
    Run PlayOut(engine::GameObject* fx, float limitSeconds) {
        Run run;
        const int limit = static_cast<int>(limitSeconds * 60.f) + 2;
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            size_t count = 0;
            for (const auto& batch : engine::RenderFrame::Collect(*camera_, 1.f).particles)
                count += batch.instances.size();
            run.peak = std::max(run.peak, count);
            if (!fx->activeSelf()) {
                run.framesToOff = frame;
                break;
            }
        }
        return run;
    }

    engine::Camera* camera_ = nullptr;
};

TEST_P(ShippedEffects, PlaysWhenSwitchedOnAndSwitchesItselfOffWhenDone) {
    const std::string path = std::string("Prefabs/Effects/") + GetParam().name;
    engine::GameObject* prototype = engine::Resources::LoadTemplate(path);
    ASSERT_NE(prototype, nullptr) << path;
    EXPECT_FALSE(Logged(engine::LogLevel::Warning, "")) << "a field the template sets is unknown or wrong";
    EXPECT_FALSE(Logged(engine::LogLevel::Error, ""));
    const auto* root = prototype->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(root, nullptr) << "the root carries the system that ends the effect";
    EXPECT_EQ(root->stopAction, engine::ParticleStopAction::Deactivate);

    // As a pool keeps it: made, switched off, later handed out.
    engine::GameObject* fx = engine::Instantiate(prototype);
    fx->SetActive(false);
    Step(3);
    for (int use = 0; use < 2; ++use) {
        fx->SetActive(true);
        const Run run = PlayOut(fx, GetParam().longestSeconds);
        EXPECT_GT(run.peak, 0u) << "use " << use << ": nothing was drawn";
        EXPECT_GT(run.framesToOff, 0)
            << "use " << use << ": still on after " << GetParam().longestSeconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Effects, ShippedEffects,
    ::testing::Values(EffectCase{"FX_slash_01", 1.f}, EffectCase{"FX_hit_01", 1.f},
                      EffectCase{"FX_hit_10", 1.5f}, EffectCase{"FX_hit_Ilsum", 1.f},
                      EffectCase{"FX_Ilsum", 1.f}, EffectCase{"FX_LightningStrike", 1.5f},
                      EffectCase{"FX_Lvup_Big", 2.f}, EffectCase{"FX_Lvup_Small", 1.5f},
                      EffectCase{"FX_FallEmo", 3.f}, EffectCase{"FX_Change", 2.f},
                      EffectCase{"FX_EndGameAttack", 2.5f}, EffectCase{"levelup_fx_01", 2.f},
                      EffectCase{"levelup_fx_02", 2.f}, EffectCase{"FX_IceSpread", 2.5f},
                      EffectCase{"FX_FireTornado", 2.f}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

}  // namespace
