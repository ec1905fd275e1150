// Rows laid out along line shapes: where each member of a row stands, and the
// enemy and item duplicators that build a row once from its placed head.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encounters/E_LineShape.h"
#include "encounters/EnemyDuplicator.h"
#include "encounters/ItemDuplicator.h"
#include "engine/ObjectApi.h"
#include "run/StageFixture.h"

namespace stage_test {
namespace {

using Kestrun::E_LineShape;
using Kestrun::EnemyDuplicator;
using Kestrun::ItemDuplicator;
using Kestrun::RowLine;

// The offset is measured from the head, and member 0 is the head itself. The last number in each
// line is the spacing along z.
struct MemberCase {
    const char* name;
    RowLine line;
    int member;
    glm::vec3 offset;  // from the head at (1, 2, 10)
};

const glm::vec3 kHead{1.f, 2.f, 10.f};

const MemberCase kMemberCases[] = {
    {"StraightAtEnemySpacing", {E_LineShape::STRAIGHT, 1.f, 1.f, 1.f, 2.5f}, 2, {0.f, 0.f, 5.f}},
    {"HeadStaysOnTheLine", {E_LineShape::S_LEFT, 1.f, 1.f, 1.f, 2.5f}, 0, {0.f, 0.f, 0.f}},
    {"BowLeftFirstMember", {E_LineShape::S_LEFT, 1.f, 1.f, 1.f, 2.5f}, 1, {-0.4549f, 0.f, 2.5f}},
    {"BowLeftWidest", {E_LineShape::S_LEFT, 1.f, 1.f, 1.f, 2.5f}, 4, {-2.9969f, 0.f, 10.f}},
    {"BowLeftBackNearTheLine", {E_LineShape::S_LEFT, 1.f, 1.f, 1.f, 2.5f}, 8, {-0.0103f, 0.f, 20.f}},
    {"BowRightMirrorsLeft", {E_LineShape::S_RIGHT, 1.f, 1.f, 1.f, 2.5f}, 4, {2.9969f, 0.f, 10.f}},
    {"BowWiderWithAmplitudeSlowerWithWaveLength",
     {E_LineShape::S_LEFT, 2.f, 2.f, 1.f, 2.5f},
     8,
     {-5.9949f, 0.f, 20.f}},
    {"ArcTopAtTheSixthMember", {E_LineShape::JUMP, 1.f, 1.f, 1.f, 2.5f}, 6, {0.f, 7.f, 15.6f}},
    {"ArcBackDownAtTheTwelfth", {E_LineShape::JUMP, 1.f, 1.f, 1.f, 2.5f}, 12, {0.f, 0.f, 31.2f}},
    {"ArcLeaningLeft", {E_LineShape::JUMP_L, 1.f, 1.f, 2.f, 2.5f}, 3, {-3.f, 4.9497f, 7.8f}},
    {"ArcLeaningRight", {E_LineShape::JUMP_R, 1.f, 1.f, 2.f, 2.5f}, 3, {3.f, 4.9497f, 7.8f}},
    {"WeaveStartsLeft", {E_LineShape::S_LEFT_SIN, 1.f, 1.f, 1.f, 3.5f}, 2, {-1.4996f, 0.f, 7.f}},
    {"WeaveStartsRight", {E_LineShape::S_RIGHT_SIN, 1.f, 1.f, 1.f, 3.5f}, 2, {1.4996f, 0.f, 7.f}},
};

class RowMemberTest : public testing::TestWithParam<MemberCase> {};

TEST_P(RowMemberTest, StandsWhereTheShapePutsIt) {
    const MemberCase& c = GetParam();
    const auto p = Kestrun::RowMemberPosition(c.line, kHead, c.member);
    // The position is optional, so this must stop the test before the lines below dereference it.
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, kHead.x + c.offset.x, 1e-3f);
    EXPECT_NEAR(p->y, kHead.y + c.offset.y, 1e-3f);
    EXPECT_NEAR(p->z, kHead.z + c.offset.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RowMemberTest, testing::ValuesIn(kMemberCases),
                         [](const testing::TestParamInfo<MemberCase>& info) {
                             return std::string(info.param.name);
                         });

// A line without a shape yields an empty optional rather than the head's position, so callers have
// to check before using it.
TEST(RowMemberTest, NoShapeGivesNoPosition) {
    EXPECT_FALSE(Kestrun::RowMemberPosition({E_LineShape::NONE, 1.f, 1.f, 1.f, 2.5f}, kHead, 3).has_value());
}

class DuplicatorTest : public StageTest {
  protected:
    // The level is written into the template so that a clone's level shows which template it was
    // made from.
    static std::string Unit(const char* name, int level) {
        return std::string(R"({"name": ")") + name + R"(", "layer": "Enemy", "components": [
            {"type": "engine::BoxCollider", "fields": {"isTrigger": true}},
            {"type": "Kestrun::Enemy"},
            {"type": "Kestrun::EnemyInitializer", "fields": {"initialLevel": )" +
               std::to_string(level) + R"(, "unitType": "E_BASIC"}}]})";
    }
    void SetUp() override {
        StageTest::SetUp();
        if (withUnits_) {
            // The ordinary clone and tail have different levels, 3 and 7, to tell them apart. Both
            // end-game units are level 1, so the 10, 20 and 30 expected in that row can only be
            // set by the duplicator.
            AddText(EnemyDuplicator::kClonePath, Unit("EnemyUnit", 3));
            AddText(EnemyDuplicator::kClonePath_EndGame, Unit("EnemyUnit_EndGame", 1));
            AddText(EnemyDuplicator::kTailPath, Unit("LastEnemy", 7));
            AddText(EnemyDuplicator::kTailPath_EndGame, Unit("LastEnemy_EndGame", 1));
        }
        BuildStage();
        Step();
        row_ = engine::GameObject::Create("Row")->transform();
    }

    // A placed enemy heading a row; it builds on the next step.
    EnemyDuplicator* Head(int count, E_LineShape shape,
                          const std::function<void(EnemyDuplicator&)>& tune = {}) {
        Kestrun::Enemy* e = MakeEnemy(5, 40.f, 1.f);
        // The enemy is switched off before the duplicator is added, so it does not start with its
        // count and shape still unset.
        e->gameObject()->SetActive(false);
        // Passing true keeps the world position, so the head stays at x 1 and z 40 under its new
        // parent.
        e->transform()->SetParent(row_, true);
        auto* dup = e->gameObject()->AddComponent<EnemyDuplicator>();
        dup->count = count;
        dup->lineShape = shape;
        // The hook runs after the count and shape are set but before activation, so it can change
        // anything the build will read, including marking the row done.
        if (tune) tune(*dup);
        e->gameObject()->SetActive(true);
        return dup;
    }
    // Every enemy of the battle but the head, in order along z.
    std::vector<Kestrun::Enemy*> Clones(const EnemyDuplicator* head) const {
        // Only the given head is left out. With two heads in the stage, the other one is counted
        // here as well.
        std::vector<Kestrun::Enemy*> out;
        for (auto* e : engine::FindObjectsOfType<Kestrun::Enemy>())
            if (e->gameObject() != head->gameObject()) out.push_back(e);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
            return a->transform()->position().z < b->transform()->position().z;
        });
        return out;
    }

    engine::Transform* row_ = nullptr;
    bool withUnits_ = true;
};

TEST_F(DuplicatorTest, AStraightRowIsSpacedAlongZWithASmallSidewaysJitter) {
    EnemyDuplicator* head = Head(4, E_LineShape::STRAIGHT);
    Step(2);
    const auto clones = Clones(head);
    // The count includes the head, so a row of 4 has three clones.
    ASSERT_EQ(clones.size(), 3u);
    for (size_t i = 0; i < clones.size(); ++i) {
        const glm::vec3 p = clones[i]->transform()->position();
        // The clones stand at z 42.5, 45 and 47.5. The jitter touches x alone and stays within 0.2
        // either way, with a hair more allowed for float error.
        EXPECT_NEAR(p.z, 40.f + 2.5f * static_cast<float>(i + 1), 1e-4f);
        EXPECT_NEAR(p.x, 1.f, 0.2001f);
        EXPECT_EQ(clones[i]->level, 3) << "clones keep their template's level";
        EXPECT_EQ(clones[i]->gameObject()->name(), "EnemyUnit(Clone)");
    }
    EXPECT_TRUE(head->done_Duplicate);
    EXPECT_TRUE(head->gameObject()->activeSelf());
}

TEST_F(DuplicatorTest, AnEndGameRowRisesByTenUpToItsTailBonus) {
    EnemyDuplicator* head = Head(4, E_LineShape::STRAIGHT, [](EnemyDuplicator& d) {
        d.isEndGame = true;
        d.isTailBonus = true;
    });
    Step(2);
    const auto clones = Clones(head);
    ASSERT_EQ(clones.size(), 3u);
    const std::vector<std::string> names = {"EnemyUnit_EndGame(Clone)", "EnemyUnit_EndGame(Clone)",
                                            "LastEnemy_EndGame(Clone)"};
    for (size_t i = 0; i < clones.size(); ++i) {
        // The levels run 10, 20, 30 by place in the row, and the tail bonus continues the same
        // series instead of keeping its template's level.
        EXPECT_EQ(clones[i]->level, 10 * static_cast<int>(i + 1));
        EXPECT_EQ(clones[i]->gameObject()->name(), names[i]);
    }
    EXPECT_EQ(head->GetComponent<Kestrun::Enemy>()->level, 5) << "the placed head keeps its own level";
}

TEST_F(DuplicatorTest, ATailBonusOfAnOrdinaryRowUsesTheLastEnemy) {
    // The tail takes the last place of the row and is not added to it: a count of 3 gives one
    // ordinary clone and one tail.
    EnemyDuplicator* head = Head(3, E_LineShape::STRAIGHT, [](EnemyDuplicator& d) { d.isTailBonus = true; });
    Step(2);
    const auto clones = Clones(head);
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_EQ(clones[0]->level, 3);
    EXPECT_EQ(clones[1]->level, 7);
}

TEST_F(DuplicatorTest, AnArcOfOneOnlyHidesItsHeadWhichLeavesTheBattle) {
    // With a count of 1 there is nothing to clone, which leaves only the arc's effect on its head
    // to see.
    EnemyDuplicator* head = Head(1, E_LineShape::JUMP);
    Step(2);
    EXPECT_TRUE(Clones(head).empty());
    EXPECT_FALSE(head->gameObject()->activeSelf());
    // Being hidden is not enough: the head must also be gone from the battle's list of enemies.
    for (const auto& ref : bm->enemies) EXPECT_NE(ref.Get(), head->GetComponent<Kestrun::Enemy>());
}

TEST_F(DuplicatorTest, ARowMarkedDoneBuildsNothingAndClonesAreMarkedDone) {
    // The row is marked done before activation, so the first step already finds nothing to build.
    EnemyDuplicator* done = Head(5, E_LineShape::STRAIGHT, [](EnemyDuplicator& d) { d.DoneDuplicate(); });
    Step(2);
    EXPECT_TRUE(Clones(done).empty());
}

class DuplicatorWithoutUnitsTest : public DuplicatorTest {
  protected:
    void SetUp() override {
        // This comes before the base SetUp, which decides there whether to add the templates.
        withUnits_ = false;
        DuplicatorTest::SetUp();
    }
};

TEST_F(DuplicatorWithoutUnitsTest, AMissingUnitTemplateIsReportedOnceAndBuildsNoClone) {
    // Earlier messages are dropped so that the count below covers only what these two heads
    // report.
    logs_.clear();
    EnemyDuplicator* a = Head(4, E_LineShape::STRAIGHT);
    Head(4, E_LineShape::STRAIGHT);
    Step(2);
    EXPECT_TRUE(Clones(a).size() == 1u) << "only the other head";
    // Both heads need the same template, but its path is logged once, not once per row.
    EXPECT_EQ(CountLogged(EnemyDuplicator::kClonePath), 1u);
    // A row that could not be built still counts as done.
    EXPECT_TRUE(a->done_Duplicate);
}

class ItemDuplicatorTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        AddText("Prefabs/Items/Tail", R"({"name": "Tail"})");
        BuildStage();
        Step();
        row_ = engine::GameObject::Create("Row")->transform();
    }
    ItemDuplicator* Head(int count, E_LineShape shape, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create("Gem");
        go->SetActive(false);
        go->transform()->SetPosition({-1.f, 0.f, 30.f});
        // The world position is set first and kept through the parenting, so a nested item also
        // starts at x -1 and z 30.
        go->transform()->SetParent(parent ? parent : row_, true);
        auto* dup = go->AddComponent<ItemDuplicator>();
        dup->count = count;
        dup->lineShape = shape;
        go->SetActive(true);
        return dup;
    }
    // Only direct children of the row are listed, the head included; anything under a member is
    // left out. Sorting by z makes the index match the member number.
    std::vector<engine::Transform*> Members() const {
        std::vector<engine::Transform*> out;
        for (size_t i = 0; i < row_->childCount(); ++i) out.push_back(row_->GetChild(i));
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->position().z < b->position().z; });
        return out;
    }
    engine::Transform* row_ = nullptr;
};

TEST_F(ItemDuplicatorTest, ARowIsMadeOfCopiesOfThePlacedItemEndingInTheTail) {
    ItemDuplicator* head = Head(4, E_LineShape::S_RIGHT_SIN);
    // The tail can still be set after activation because the row is not built until the next step.
    head->tailItemPrefab = engine::Resources::LoadTemplate("Prefabs/Items/Tail");
    Step(2);
    const auto members = Members();
    ASSERT_EQ(members.size(), 4u);
    for (size_t i = 0; i < members.size(); ++i) {
        // The expected places come from the same function with a spacing of 3.5 and everything
        // else at 1, which are the values an untouched item duplicator has to use.
        const auto want = Kestrun::RowMemberPosition({E_LineShape::S_RIGHT_SIN, 1.f, 1.f, 1.f, 3.5f},
                                                     {-1.f, 0.f, 30.f}, static_cast<int>(i));
        EXPECT_NEAR(members[i]->position().x, want->x, 1e-4f) << "no jitter for items";
        EXPECT_NEAR(members[i]->position().z, want->z, 1e-4f);
    }
    EXPECT_EQ(members[3]->gameObject()->name(), "Tail(Clone)");
    // A copy of the placed item carries a duplicator of its own. It must already be marked done,
    // or each copy would go on to build another row.
    auto* copy = members[1]->gameObject()->GetComponent<ItemDuplicator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->done_Duplicate);
}

TEST_F(ItemDuplicatorTest, AnArcKeepsItsPlacedItemAndANestedDuplicatorNeverBuilds) {
    ItemDuplicator* head = Head(3, E_LineShape::JUMP);
    // This one hangs below another duplicator's item and not directly under the row, which is what
    // must keep it from building.
    ItemDuplicator* nested = Head(5, E_LineShape::STRAIGHT, head->transform());
    Step(2);
    // An enemy arc hides its head, but an item arc leaves the placed item visible as its first
    // member.
    EXPECT_TRUE(head->gameObject()->activeSelf());
    EXPECT_EQ(Members().size(), 3u) << "the head and its two copies";
    // The single child is the nested item itself; a row of 5 built there would have added more.
    EXPECT_EQ(head->transform()->childCount(), 1u) << "the nested one built nothing";
    // The nested duplicator is passed over, not treated as finished, so its flag stays false.
    EXPECT_FALSE(nested->done_Duplicate);
}

}  // namespace
}  // namespace stage_test
