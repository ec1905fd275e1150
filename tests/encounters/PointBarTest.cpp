// The end-game point bars: the multipliers along a row and their labels, the
// row the generator builds from the bar template, and a bar broken by the
// player (once, only by a living player) raising the run's best multiplier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encounters/DiaHelper.h"
#include "encounters/EndGame_PointBar.h"
#include "encounters/EndGame_PointBarGenerator.h"
#include "engine/ObjectApi.h"
#include "engine/physics/BoxCollider.h"
#include "run/StageFixture.h"

namespace stage_test {
namespace {

using Kestrun::EndGame_PointBar;
using Kestrun::EndGame_PointBarGenerator;

// The labels are indexed by bar without a bounds check, so each case needs at least count of them.
struct RowCase {
    const char* name;
    int count;
    float maxMult;
    std::vector<std::string> labels;
};

// Ten bars up to 4.5 rise by 3.5 / 9, about 0.389. The second bar is therefore 1.389, shown as
// x1.3, and the third 1.778, shown as x1.7: tenths are cut, not rounded. A single bar has no step
// to divide the rise into, so it takes the maximum.
const RowCase kRowCases[] = {
    {"TenUpToFourAndAHalf",
     10,
     4.5f,
     {"x1", "x1.3", "x1.7", "x2.1", "x2.5", "x2.9", "x3.3", "x3.7", "x4.1", "x4.5"}},
    {"FiveUpToThree", 5, 3.f, {"x1", "x1.5", "x2", "x2.5", "x3"}},
    // Tenths stored just below their decimal must not lose a tenth.
    {"ElevenUpToTwoInTenths",
     11,
     2.f,
     {"x1", "x1.1", "x1.2", "x1.3", "x1.4", "x1.5", "x1.6", "x1.7", "x1.8", "x1.9", "x2"}},
    {"SixUpToTwo", 6, 2.f, {"x1", "x1.2", "x1.4", "x1.6", "x1.8", "x2"}},
    {"OneBarIsWorthTheMaximum", 1, 4.5f, {"x4.5"}},
};

class PointBarRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(PointBarRowTest, MultipliersRiseEvenlyCutToOneDecimal) {
    const RowCase& c = GetParam();
    for (int i = 0; i < c.count; ++i) {
        const float m = EndGame_PointBarGenerator::MultiplierOf(i, c.count, c.maxMult);
        EXPECT_EQ(EndGame_PointBar::MultiplyLabel(m), c.labels[static_cast<size_t>(i)]) << "bar " << i;
        // This is compared without a tolerance: the last bar may reach the maximum but not pass
        // it, even by a rounding error.
        EXPECT_LE(m, c.maxMult);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PointBarRowTest, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& info) {
                             return std::string(info.param.name);
                         });

// The label does no cutting of its own, as 0.25 keeps both decimals. The cut to tenths therefore
// belongs to MultiplierOf. Only zeros after the decimal point are dropped, so 10 stays x10.
TEST(PointBarLabelTest, GeneralFormattingWithoutTrailingZeros) {
    EXPECT_EQ(EndGame_PointBar::MultiplyLabel(1.f), "x1");
    EXPECT_EQ(EndGame_PointBar::MultiplyLabel(1.1f), "x1.1");
    EXPECT_EQ(EndGame_PointBar::MultiplyLabel(10.f), "x10");
    EXPECT_EQ(EndGame_PointBar::MultiplyLabel(0.25f), "x0.25");
}

class PointBarTest : public StageTest {
  protected:
    // The refs tie the bar's fields to its children by name, so renaming a child here means
    // changing its ref as well. The cube needs a material because the colour checks read it from
    // there.
    static constexpr const char* kBar = R"({"name": "EndGame_PointBar", "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": true, "size": [8, 3, 1]}},
        {"type": "Kestrun::EndGame_PointBar", "fields": {"cube": {"ref": "Cube"},
            "multText_R": {"ref": "R", "component": "engine::Text"},
            "multText_L": {"ref": "L", "component": "engine::Text"},
            "confetti_R": {"ref": "CR"}, "confetti_L": {"ref": "CL"}}}],
      "children": [
        {"name": "Cube", "components": [{"type": "engine::MeshRenderer",
            "fields": {"materials": [{"asset": "Materials/Bar"}]}}]},
        {"name": "R", "components": [{"type": "engine::RectTransform"}, {"type": "engine::Text"}]},
        {"name": "L", "components": [{"type": "engine::RectTransform"}, {"type": "engine::Text"}]},
        {"name": "CR"}, {"name": "CL"}]})";

    void SetUp() override {
        StageTest::SetUp();
        AddText("Materials/Bar", R"({"shader": "Standard", "colors": {"_Color": "#808080"}})");
        if (withTemplate_) AddText(EndGame_PointBarGenerator::kBarTemplatePath, kBar);
        BuildStage();
        Step();
        StartRunning();
        // The count sits behind static functions and outlives a single fixture, so a leftover from
        // an earlier test could upset the exact checks for 4 and 0.
        Kestrun::DiaHelper::ClearEarnedDiaCount();
    }

    // A generator at `z` with a red-to-blue gradient; it builds on the next step.
    EndGame_PointBarGenerator* MakeRow(float z, int count, float interval = 10.f) {
        auto* go = engine::GameObject::Create("Bars");
        // The generator is kept inactive while its count, interval and gradient are set, so
        // activation does not meet half-filled fields.
        go->SetActive(false);
        go->transform()->SetPosition({0.f, 0.f, z});
        auto* gen = go->AddComponent<EndGame_PointBarGenerator>();
        gen->count = count;
        gen->barIntervalZ = interval;
        gen->gradient.SetKeys({{engine::Color::Red(), 0.f}, {engine::Color::Blue(), 1.f}}, {{1.f, 0.f}});
        // This child stands for something placed by hand under the generator, which building the
        // row has to clear away.
        engine::GameObject::Create("Placeholder")->transform()->SetParent(go->transform(), false);
        go->SetActive(true);
        return gen;
    }
    // Inactive children are included. The tests use the index in this list as the place in the
    // row, so the order found must be the order built.
    static std::vector<EndGame_PointBar*> BarsOf(EndGame_PointBarGenerator* gen) {
        std::vector<EndGame_PointBar*> out;
        for (auto* b : gen->gameObject()->GetComponentsInChildren<EndGame_PointBar>(true)) out.push_back(b);
        return out;
    }
    // SetUp reads this flag, so a derived fixture has to change it before calling the base SetUp.
    bool withTemplate_ = true;

    // This reads the colour on the cube's material, while curCubeColor is the bar's stored colour.
    // Comparing the two tells a flash from the bar's own look.
    static engine::Color CubeColor(EndGame_PointBar* bar) {
        return bar->cube->GetComponent<engine::MeshRenderer>()->materials().front()->color();
    }
};

TEST_F(PointBarTest, TheGeneratorReplacesWhatWasPlacedWithTheRowAlongItsGradient) {
    EndGame_PointBarGenerator* gen = MakeRow(500.f, 4, 12.f);
    Step(2);
    const auto bars = BarsOf(gen);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(gen->transform()->childCount(), 4u);  // the placeholder is gone
    // Four bars up to 4.5 rise by 3.5 / 3, giving 1, 2.167, 3.333 and 4.5 before the cut to
    // tenths.
    const std::vector<std::string> labels = {"x1", "x2.1", "x3.3", "x4.5"};
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_FLOAT_EQ(bars[i]->transform()->localPosition().z, 12.f * static_cast<float>(i));
        EXPECT_EQ(bars[i]->multText_R->text, labels[i]);
        EXPECT_EQ(bars[i]->multText_L->text, labels[i]);
        EXPECT_FALSE(bars[i]->used);
        EXPECT_FALSE(bars[i]->confetti_R->activeSelf());
    }
    // Colours at i / count: red first, never the gradient's end colour.
    EXPECT_FLOAT_EQ(CubeColor(bars[0]).r, 1.f);
    // The last of four bars samples the gradient at 3 / 4, so blue is 0.75 and not 1.
    EXPECT_FLOAT_EQ(bars[3]->curCubeColor.b, 0.75f);
    EXPECT_FLOAT_EQ(CubeColor(bars[3]).b, 0.75f);
}

TEST_F(PointBarTest, ARowOfNoBarsBuildsNothing) {
    EndGame_PointBarGenerator* none = MakeRow(500.f, 0);
    Step(2);
    // Zero children means the placeholder goes even when no bar takes its place.
    EXPECT_EQ(none->transform()->childCount(), 0u);
}

class PointBarWithoutTemplateTest : public PointBarTest {
  protected:
    void SetUp() override {
        withTemplate_ = false;
        PointBarTest::SetUp();
    }
};

TEST_F(PointBarWithoutTemplateTest, AMissingTemplateBuildsNoBarsAndIsReportedAtMostOnce) {
    EndGame_PointBarGenerator* a = MakeRow(600.f, 3);
    EndGame_PointBarGenerator* b = MakeRow(700.f, 3);
    Step(2);
    EXPECT_TRUE(BarsOf(a).empty());
    EXPECT_TRUE(BarsOf(b).empty());
    int reports = 0;
    for (const auto& e : logs_)
        if (e.message.find(EndGame_PointBarGenerator::kBarTemplatePath) != std::string::npos) ++reports;
    // Two generators miss the same template, yet the path may turn up in one message at most; none
    // is accepted too.
    EXPECT_LE(reports, 1);
    logs_.clear();
}

TEST_F(PointBarTest, RunningThroughBarsBreaksEachOnceAndKeepsTheBestMultiplier) {
    // With the default spacing of 10 the bars stand at z 5, 15, 25, 35 and so on. Stopping once
    // the player passes 36 is beyond the fourth bar and well short of the fifth at 45.
    EndGame_PointBarGenerator* gen = MakeRow(5.f, 10);
    Step(2);
    const auto bars = BarsOf(gen);
    ASSERT_EQ(bars.size(), 10u);
    // Through the first four bars (x1, x1.3, x1.7, x2.1).
    while (player->transform()->position().z < 36.f) Step();
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(bars[i]->used) << i;
    EXPECT_FALSE(bars[4]->used);
    EXPECT_FLOAT_EQ(Kestrun::DiaHelper::EndGameMultiplyValue(), bars[3]->multiply());
    // Each broken bar earns one diamond whatever its multiplier, so four bars give 4.
    EXPECT_EQ(Kestrun::DiaHelper::EarnedDiaCount(), 4);
    EXPECT_TRUE(bars[3]->confetti_R->activeSelf());
    EXPECT_TRUE(bars[3]->confetti_L->activeSelf());

    // Entering a broken bar again, or a lower one, changes nothing.
    auto* body = player->GetComponent<engine::BoxCollider>();
    bars[3]->OnTriggerEnter(body);
    bars[0]->OnTriggerEnter(body);
    EXPECT_EQ(Kestrun::DiaHelper::EarnedDiaCount(), 4);
    EXPECT_FLOAT_EQ(Kestrun::DiaHelper::EndGameMultiplyValue(), bars[3]->multiply());
}

TEST_F(PointBarTest, OnlyALivingPlayerBreaksABar) {
    EndGame_PointBarGenerator* gen = MakeRow(500.f, 3);
    Step(2);
    // The last bar carries the highest multiplier, so a wrongly accepted hit would show in the
    // final check as something other than 1.
    EndGame_PointBar* bar = BarsOf(gen)[2];
    // Something else entering: a flying enemy body.
    Kestrun::Enemy* other = MakeEnemy(1, 900.f);
    bar->OnTriggerEnter(other->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(bar->used);
    // The flag is cleared before Die, and the assert then confirms the death. Without that, the
    // next hit would be tested with a living player.
    player->isNotDie = false;
    player->Die();
    ASSERT_TRUE(player->isDead());
    bar->OnTriggerEnter(player->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(bar->used);
    EXPECT_FALSE(bar->confetti_R->activeSelf());
    EXPECT_EQ(Kestrun::DiaHelper::EarnedDiaCount(), 0);
    EXPECT_FLOAT_EQ(Kestrun::DiaHelper::EndGameMultiplyValue(), 1.f);
}

TEST_F(PointBarTest, ABrokenBarFlashesWhiteAndFadesBackInHalfASecond) {
    EndGame_PointBarGenerator* gen = MakeRow(500.f, 2);
    Step(2);
    EndGame_PointBar* bar = BarsOf(gen)[0];
    // The first bar samples the gradient at 0, which is pure red with no green. Green therefore
    // measures how much white is mixed in: high just after the hit, and back to 0 at the end.
    const engine::Color own = bar->curCubeColor;
    bar->OnTriggerEnter(player->GetComponent<engine::BoxCollider>());
    Step();
    const engine::Color early = CubeColor(bar);
    EXPECT_GT(early.g, 0.8f);  // near white, the own colour is pure red
    Step(15);
    const engine::Color mid = CubeColor(bar);
    EXPECT_LT(mid.g, early.g);
    EXPECT_GT(mid.g, own.g);
    // The three samples fall 1, 16 and 46 frames after the hit, about 0.02, 0.27 and 0.77 s. The
    // last is past the half second, so the own colour must be back exactly.
    Step(30);
    EXPECT_FLOAT_EQ(CubeColor(bar).g, own.g);
    EXPECT_FLOAT_EQ(CubeColor(bar).r, own.r);
}

}  // namespace
}  // namespace stage_test
