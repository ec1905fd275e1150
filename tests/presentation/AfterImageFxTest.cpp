// After-images, stepped headless: captures land on schedule, each ghost is a
// world-space snapshot drawn for one frame at a time with a pooled material
// copy whose colour fades, and expired ghosts let their meshes go.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshPrimitives.h"
#include "presentation/AfterImageFx.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using Kestrun::Common::AfterImageFx;

// Drives AfterImageFx one fixed frame at a time and reads back its ghosts, its material pool and
// the queued draws. The fixture hands the component one rigid part and one skinned part but leaves
// the first Step to the test, since that Step runs Start and some settings must be in place before
// it. PlayCapture then begins a request, and a count of frames stands for elapsed time. The
// expected times are worked out from kFrame, so it has to equal the length of one Step: 15 frames
// are 0.25 s.
constexpr float kFrame = 1.f / 60.f;
const char* const kTint = "_TintColor";

class AfterImage : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        runner_ = engine::GameObject::Create("Runner");
        // The queued draws are expected to carry the runner's layer, so this number and the
        // draw.layer check in the default request test change together.
        runner_->SetLayer(5);
        // A body part 3 units to the right and an arm posed by a bone.
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform()->SetParent(runner_->transform(), false);
        body->transform()->SetLocalPosition({3, 0, 0});
        auto* filter = body->AddComponent<engine::MeshFilter>();
        filter->primitive = "Cube";

        engine::GameObject* arm = engine::GameObject::Create("Arm");
        arm->transform()->SetParent(runner_->transform(), false);
        bone_ = engine::GameObject::Create("Bone")->transform();
        bone_->SetParent(runner_->transform(), false);
        auto* skinned = arm->AddComponent<engine::SkinnedMeshRenderer>();
        skinned->sharedMesh = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Box());
        // One bone, an identity bind pose and bone index 0 for each vertex make the box follow the
        // bone rigidly: a bone at height 4 puts the box between 3.5 and 4.5. vertexBones needs one
        // entry per vertex, so it is sized from the mesh.
        skinned->bones = {bone_};
        skinned->bindposes = {glm::mat4(1.f)};
        skinned->vertexBones.assign(skinned->sharedMesh->vertexCount(), 0);

        material_ = std::make_shared<engine::Material>();
        material_->SetColor(kTint, Color(0.3f, 0.3f, 0.3f, 1.f));
        // No Step follows in SetUp, so Start has not run and a test can still swap the material or
        // the property name before its own first Step.
        fx_ = runner_->AddComponent<AfterImageFx>();
        fx_->_originalMat = material_;
        fx_->_matPropertyName = kTint;
        fx_->_meshFilterList = {filter};
        fx_->_skinnedRenderList = {skinned};
    }

    // This frame's draws of the effect (the only thing drawing here).
    static const std::vector<engine::DrawCommand>& Draws() { return engine::Graphics::QueuedDraws(); }

    engine::GameObject* runner_ = nullptr;
    engine::Transform* bone_ = nullptr;
    // Held by the test as well as the component, so a test can check that fading left this
    // material's colour alone.
    std::shared_ptr<engine::Material> material_;
    AfterImageFx* fx_ = nullptr;
};

TEST_F(AfterImage, DefaultRequestMakesThreeGhostsATenthApartThatFadeOutInHalfASecond) {
    Step();  // Start
    fx_->PlayCapture();
    // A ghost is seen again on each frame it lives, so captures are told apart by their creation
    // time and the set keeps one entry for each.
    std::set<float> captures;
    int framesWithDraws = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        for (const auto& ghost : fx_->ghosts()) captures.insert(ghost.CreatedAt);
        if (!Draws().empty()) ++framesWithDraws;
        for (const auto& draw : Draws()) {
            EXPECT_EQ(draw.matrix, glm::mat4(1.f)) << "ghost meshes are already in world space";
            EXPECT_EQ(draw.layer, 5);
        }
    }
    ASSERT_EQ(captures.size(), 3u);
    const std::vector<float> at(captures.begin(), captures.end());
    for (size_t i = 1; i < at.size(); ++i) {
        // A capture lands on the first frame past the interval, never early, so the gap may exceed
        // 0.1 s by up to one frame; the small extra term absorbs float rounding.
        EXPECT_GT(at[i] - at[i - 1], 0.1f);
        EXPECT_LT(at[i] - at[i - 1], 0.1f + kFrame + 1e-4f);
    }
    EXPECT_TRUE(fx_->ghosts().empty()) << "every ghost has expired after a second";
    EXPECT_FALSE(fx_->isCapturing());
    // From the first capture to the last ghost's end: about 0.23 s of spacing plus 0.5 s.
    EXPECT_NEAR(framesWithDraws * kFrame, (at.back() - at.front()) + 0.5f, 2 * kFrame);
}

TEST_F(AfterImage, ColourFadesFromBeginToFinishOverTheGhostsLife) {
    Step();
    fx_->_matPropertyBeginColor = Color(1, 1, 1, 1);
    fx_->_matPropertyFinishColor = Color(0, 0, 0, 0);
    fx_->PlayCapture(1, 0.f, 0.5f);
    struct Case {
        int frames;  // stepped since the capture
        float expectedAlpha;
    } cases[] = {{6, 1.f - 6 * kFrame / 0.5f}, {15, 0.5f}, {27, 1.f - 27 * kFrame / 0.5f}};
    int stepped = 0;
    for (const Case& c : cases) {
        // The case counts frames from the capture, so only the difference is stepped: 6, then 9,
        // then 12.
        Step(c.frames - stepped);
        stepped = c.frames;
        ASSERT_EQ(Draws().size(), 1u) << c.frames;
        const Color tint = Draws()[0].material->GetColor(kTint);
        EXPECT_NEAR(tint.a, c.expectedAlpha, 1e-3f) << c.frames;
        EXPECT_NEAR(tint.r, c.expectedAlpha, 1e-3f) << c.frames;
    }
    // 31 frames are about 0.517 s. Stopping at 30 would sit right on the half second, where float
    // rounding decides whether the ghost is still there.
    Step(31 - stepped);
    EXPECT_TRUE(Draws().empty()) << "past half a second the ghost is gone";
    EXPECT_EQ(material_->GetColor(kTint), Color(0.3f, 0.3f, 0.3f, 1.f)) << "the shared asset never fades";
}

TEST_F(AfterImage, MaterialWithoutThePropertyDrawsUnfadedUntilTheGhostExpires) {
    fx_->_matPropertyName = "_Missing";
    Step();
    fx_->PlayCapture(1, 0.f, 0.5f);
    // 29 frames are about 0.483 s, still inside the ghost's life; the two steps after the loop
    // carry it past 0.5 s.
    for (int frame = 0; frame < 29; ++frame) {
        Step();
        ASSERT_EQ(Draws().size(), 1u) << frame;
        EXPECT_FALSE(Draws()[0].material->HasProperty("_Missing"));
        EXPECT_EQ(Draws()[0].material->GetColor(kTint), Color(0.3f, 0.3f, 0.3f, 1.f));
    }
    Step(2);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(AfterImage, GhostIsAWorldSpaceSnapshotOfEveryCapturedPart) {
    runner_->transform()->SetPosition({0, 0, 10});
    bone_->SetLocalPosition({0, 4, 0});
    Step();
    fx_->PlayCapture(1, 0.f, 0.5f);
    ASSERT_EQ(fx_->ghosts().size(), 1u);
    const engine::Mesh& ghost = *fx_->ghosts()[0].Mesh;
    ASSERT_TRUE(ghost.IsValid());
    // Each box brings 24 vertices, four for each of its six faces, and the combined mesh holds
    // both parts.
    EXPECT_EQ(ghost.vertexCount(), 48u) << "the cube and the skinned box";
    const engine::Bounds b = ghost.bounds();
    // Both boxes are one unit wide, so each limit is a centre plus or minus 0.5: 3 + 0.5 across, 4
    // + 0.5 up and 10 - 0.5 in depth.
    EXPECT_FLOAT_EQ(b.max.x, 3.5f) << "the body part sits 3 to the right";
    EXPECT_FLOAT_EQ(b.max.y, 4.5f) << "the arm follows its bone up";
    EXPECT_FLOAT_EQ(b.min.z, 9.5f) << "all of it where the runner stands";

    // The runner runs on; the ghost stays where it was captured.
    runner_->transform()->SetPosition({0, 0, 20});
    bone_->SetLocalPosition({0, 0, 0});
    Step();
    // A ghost that followed the runner would now start at 19.5.
    EXPECT_FLOAT_EQ(fx_->ghosts()[0].Mesh->bounds().min.z, 9.5f);
}

TEST_F(AfterImage, SecondRequestRestartsTheCount) {
    Step();
    std::set<float> captures;
    auto note = [&] {
        for (const auto& ghost : fx_->ghosts()) captures.insert(ghost.CreatedAt);
    };
    fx_->PlayCapture();  // the first capture happens at once
    note();
    // Three frames are 0.05 s, less than the 0.1 s interval, so the first request has made just
    // one capture when the second replaces it.
    Step(3);
    EXPECT_TRUE(fx_->isCapturing());
    fx_->PlayCapture();  // stops the first request and starts counting afresh
    for (int frame = 0; frame < 30; ++frame) {
        // Noted before the step, so the capture made directly by PlayCapture is recorded too. Had
        // the first request kept running, its two remaining captures would bring the total to six.
        note();
        Step();
    }
    EXPECT_FALSE(fx_->isCapturing());
    EXPECT_EQ(captures.size(), 4u) << "one from the first request, three from the second";
}

TEST_F(AfterImage, MaterialCopiesAreReusedInTurn) {
    struct Case {
        int poolCount;
        size_t expectedPool;
        std::vector<int> copyOfGhost;  // which pool copy ghost i uses
    } cases[] = {
        {2, 2, {0, 1, 0}},
        {0, 1, {0, 0, 0}},  // a pool below one is taken as one
        {-4, 1, {0, 0, 0}},
        {32, 32, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        auto* fx = engine::GameObject::Create("Fx")->AddComponent<AfterImageFx>();
        fx->_originalMat = material_;
        // Set before the Step below, because the pool is already expected at its final size once
        // that Step has run.
        fx->_matPoolingCount = c.poolCount;
        Step();
        ASSERT_EQ(fx->materialPool().size(), c.expectedPool) << c.poolCount;
        for (const auto& copy : fx->materialPool()) EXPECT_NE(copy, material_) << "copies, never the asset";
        // With no interval the first capture comes at once and the others on the following frames,
        // so four steps are enough. The 5 s life keeps all three ghosts listed for the comparison.
        fx->PlayCapture(3, 0.f, 5.f);
        Step(4);
        ASSERT_EQ(fx->ghosts().size(), 3u) << c.poolCount;
        // Ghosts are listed in capture order and take copy i modulo the pool size: with two
        // copies, ghost 2 is back on copy 0.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(fx->ghosts()[i].Mat, fx->materialPool()[static_cast<size_t>(c.copyOfGhost[i])])
                << "pool " << c.poolCount << " ghost " << i;
    }
}

TEST_F(AfterImage, ExpiredGhostFreesItsMesh) {
    Step();
    fx_->PlayCapture(1, 0.f, 0.2f);
    ASSERT_EQ(fx_->ghosts().size(), 1u);
    // A weak pointer leaves the count alone, so the test itself does not keep the mesh alive.
    std::weak_ptr<engine::Mesh> mesh = fx_->ghosts()[0].Mesh;
    EXPECT_EQ(mesh.use_count(), 1) << "nothing else holds the combined mesh (baked parts were let go)";
    // 13 frames are about 0.217 s, one frame past the 0.2 s life.
    Step(13);
    EXPECT_TRUE(fx_->ghosts().empty());
    Step();  // this frame's draw queue let go too
    EXPECT_TRUE(mesh.expired());
}

TEST_F(AfterImage, NothingBeforeStart) {
    // A request made before Start is dropped rather than kept for later: the ten frames that
    // follow include Start and still produce no ghost.
    fx_->PlayCapture();
    EXPECT_FALSE(fx_->isCapturing());
    Step(10);
    EXPECT_TRUE(fx_->ghosts().empty());
    EXPECT_TRUE(Draws().empty());
}

// Timings a request cannot use: negative or not finite takes the component's
// own, and when that is unusable as well, a new component's.
struct TimingCase {
    const char* name;
    // The component's own settings, used in place of a requested value that is unusable.
    float ownInterval, ownLeftTime;
    float interval, leftTime;
    // The spacing is a lower bound, which the measured gap passes by less than a frame; the
    // lifetime has to match.
    float expectedSpacing, expectedLeftTime;
};

// ctest lists a case by its name rather than its bytes.
[[maybe_unused]] void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class AfterImageTiming : public AfterImage, public testing::WithParamInterface<TimingCase> {};

TEST_P(AfterImageTiming, UnusableTimingsFallBack) {
    const TimingCase& c = GetParam();
    fx_->_creationsInterval = c.ownInterval;
    fx_->_leftTime = c.ownLeftTime;
    Step();
    fx_->PlayCapture(2, c.interval, c.leftTime);
    // 12 frames are 0.2 s: long enough for a second capture 0.1 s after the first, yet short of
    // the shortest life listed, 0.3 s, so both ghosts can still be read.
    Step(12);
    EXPECT_FALSE(fx_->isCapturing()) << "both captures came";
    ASSERT_EQ(fx_->ghosts().size(), 2u);
    const float spacing = fx_->ghosts()[1].CreatedAt - fx_->ghosts()[0].CreatedAt;
    EXPECT_GT(spacing, c.expectedSpacing);
    EXPECT_LT(spacing, c.expectedSpacing + kFrame + 1e-4f);
    for (const auto& ghost : fx_->ghosts()) EXPECT_FLOAT_EQ(ghost.LeftTime, c.expectedLeftTime);
    // One more second outlasts the longest life listed, 0.75 s.
    Step(60);
    EXPECT_TRUE(fx_->ghosts().empty()) << "every ghost expires";
}

// Interval and lifetime fall back separately: NaNInterval takes the component's 0.08 but keeps the
// requested 0.4, while Negative takes both of the component's values, 0.1 and 0.75.
INSTANTIATE_TEST_SUITE_P(
    Requests, AfterImageTiming,
    testing::Values(TimingCase{"Kept", 0.1f, 0.5f, 0.05f, 0.3f, 0.05f, 0.3f},
                    TimingCase{"Negative", 0.1f, 0.75f, -1.f, -1.f, 0.1f, 0.75f},
                    TimingCase{"NaNInterval", 0.08f, 0.5f, kNaN, 0.4f, 0.08f, 0.4f},
                    TimingCase{"NaNLifetime", 0.1f, 0.6f, 0.05f, kNaN, 0.05f, 0.6f},
                    TimingCase{"InfiniteBoth", 0.1f, 0.5f, kInf, kInf, 0.1f, 0.5f},
                    TimingCase{"MinusInfinity", 0.1f, 0.5f, -kInf, -kInf, 0.1f, 0.5f},
                    TimingCase{"OwnUnusableToo", kNaN, kInf, kNaN, -1.f, AfterImageFx::kDefaultInterval,
                               AfterImageFx::kDefaultLeftTime}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST_F(AfterImage, GhostWithNoLifetimeShowsTheFinishColourNotNaN) {
    fx_->_matPropertyFinishColor = Color(0.2f, 0.4f, 0.6f, 0.f);
    Step();
    // Zero is a usable timing, not a reason to fall back. At age 0 with a life of 0, dividing age
    // by life would give 0/0, which is NaN, and the colour checks below would catch it.
    fx_->PlayCapture(2, 0.f, 0.f);
    // The first ghost expires on the next frame; the second is captured by the
    // routine inside a frame and drawn at age 0 in that same frame.
    for (int frame = 0; frame < 3 && Draws().empty(); ++frame) Step();
    ASSERT_EQ(Draws().size(), 1u);
    const Color tint = Draws()[0].material->GetColor(kTint);
    EXPECT_FALSE(std::isnan(tint.r));
    EXPECT_NEAR(tint.r, 0.2f, 1e-5f);
    EXPECT_NEAR(tint.b, 0.6f, 1e-5f);
    EXPECT_NEAR(tint.a, 0.f, 1e-5f);
}

TEST_F(AfterImage, WithoutAMaterialGhostsAreNotDrawnAndOneLineSaysWhy) {
    // Only the component's reference is dropped, and before Start, which is where the missing
    // material is reported.
    fx_->_originalMat.reset();
    Step();
    EXPECT_EQ(CountLogged("[AfterImageFx.Start]"), 1u);
    fx_->PlayCapture(3, 0.f, 0.5f);
    Step(5);
    EXPECT_TRUE(fx_->ghosts().empty()) << "no mesh is baked for a ghost that is never drawn";
    EXPECT_FALSE(fx_->isCapturing()) << "the captures are still counted off";
    EXPECT_TRUE(Draws().empty());
}

}  // namespace
