// The snapping scroll view on a real canvas: measuring items, moving to an
// item at once or over time, settling after a slow release or a slowing
// glide, the drag lock, and the view's own moves never starting a settle.
#include "kit/scroll/SnapItemNormals.h"
#include "kit/scroll/SnapScrollView.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/UIFixture.h"

namespace Quillnest::UI {
namespace {

using engine::RectTransform;

constexpr float kViewWidth = 100.f;
constexpr float kItemWidth = 60.f;
constexpr float kSpacing = 10.f;  // less than the padding of 20, as card layouts have it

// A 100-wide view whose content is a padded row of 60-wide items 10 apart,
// sized to fit by the layout: each item can sit in the middle of the view.
class SnapScrollViewTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        RectTransform* viewRect = MakeRect(MakeCanvas(), "Scroll", {kViewWidth, 100.f});
        viewRect->gameObject()->AddComponent<engine::Image>();
        content = MakeRect(viewRect, "Content", {0.f, 100.f});
        content->anchorMin = content->anchorMax = {0.f, 0.5f};
        content->pivot = {0.f, 0.5f};
        layout = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->padding.left = layout->padding.right = 20;
        layout->spacing = kSpacing;
        layout->childControlWidth = layout->childForceExpandWidth = false;
        content->gameObject()->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
            engine::FitMode::PreferredSize;
        view = viewRect->gameObject()->AddComponent<SnapScrollView>();
        view->content = content;
        view->vertical = false;
        view->HLG_Contents = layout;
        view->_curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        view->_snapLimitVelocity = 200.f;
        view->_snapLimitDuration = 0.2f;  // 12 frames
        for (int i = 0; i < 5; ++i) AddItem();
        view->RTF_Item = items.front();
        view->OnBeginScrollEvent.Subscribe([this] { ++begins; });
        view->OnEndedScrollEvent.Subscribe([this] { ++ends; });
        view->OnChangeItemIndexEvent.Subscribe([this](int32_t index) { indexEvents.push_back(index); });
        Step(1);
        view->Init();
        view->ResetItemNormals();
    }

    RectTransform* AddItem() {
        items.push_back(MakeRect(content, "Item" + std::to_string(items.size()), {kItemWidth, 100.f}));
        return items.back();
    }

    float Position() { return view->horizontalNormalizedPosition(); }

    // Presses in the view, drags by `perFrame` pixels for `frames` frames (the
    // first step passes the drag threshold), waits `holdFrames` with the finger
    // still, then releases.
    void Drag(float perFrame, int frames, int holdFrames) {
        glm::vec2 p = Screen({0.f, 0.f});
        input().PressPointer(p);
        Step();
        for (int i = 0; i < frames; ++i) {
            p.x += perFrame;
            input().MovePointer(p);
            Step();
        }
        Step(holdFrames);
        input().ReleasePointer(p);
        Step();
    }

    RectTransform* content = nullptr;
    engine::HorizontalLayoutGroup* layout = nullptr;
    SnapScrollView* view = nullptr;
    std::vector<RectTransform*> items;
    int begins = 0, ends = 0;
    std::vector<int32_t> indexEvents;
};

TEST_F(SnapScrollViewTest, InitMeasuresTheItemsAndTheNormalsFollowTheFilledContent) {
    EXPECT_TRUE(view->IsInited());
    EXPECT_FLOAT_EQ(view->ItemWidth(), kItemWidth);
    EXPECT_FLOAT_EQ(view->Padding(), (kViewWidth - kItemWidth) * 0.5f);
    EXPECT_FLOAT_EQ(view->Spacing(), kSpacing);
    // Five items, one per entry: none past the end, though the spacing is
    // smaller than the padding.
    EXPECT_EQ(view->ItemNormals(), (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f}));
    for (int i = 0; i < 3; ++i) AddItem();
    view->ResetItemNormals();
    ASSERT_EQ(view->TotalItemCount(), 8);
    for (int32_t i = 0; i < 8; ++i) EXPECT_NEAR(view->ItemNormals()[static_cast<size_t>(i)], i / 7.f, 1e-6f);
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SnapScrollViewTest, ItemsThatFitTheViewAllSitAtZero) {
    layout->padding.left = layout->padding.right = 0;
    for (size_t i = 1; i < items.size(); ++i) items[i]->gameObject()->SetActive(false);
    items[0]->sizeDelta.x = 30.f;
    view->ResetItemNormals();
    ASSERT_GT(view->TotalItemCount(), 0);
    for (float normal : view->ItemNormals()) EXPECT_EQ(normal, 0.f);
    view->GoItemPos(0, true);
    EXPECT_TRUE(std::isfinite(Position()));
}

TEST_F(SnapScrollViewTest, MissingItemOrContentIsOneLineAndNoItems) {
    auto* bare = view->gameObject()->AddComponent<SnapScrollView>();
    bare->content = content;
    bare->ResetItemNormals();  // initialises itself first
    EXPECT_TRUE(bare->IsInited());
    EXPECT_EQ(CountLogged("[SnapScrollView.Init] 아이템의 RectTransform이 지정되지 않았습니다."), 1u);
    // A zero item width must not step through the content forever.
    EXPECT_EQ(CountLogged("[SnapScrollView.ResetItemNormals] 아이템 위치를 계산할 수 없습니다."), 1u);
    EXPECT_EQ(bare->TotalItemCount(), 0);

    bare->content = nullptr;
    bare->ResetItemNormals();
    EXPECT_EQ(CountLogged("[SnapScrollView.ResetItemNormals] 콘텐츠가 지정되지 않았습니다."), 1u);
    EXPECT_EQ(bare->TotalItemCount(), 0);
}

TEST_F(SnapScrollViewTest, ImmediateGoItemPosJumpsAnnouncesOnceAndStartsNoSettle) {
    view->GoItemPos(3, true);
    EXPECT_FLOAT_EQ(Position(), 0.75f);
    EXPECT_EQ(view->ItemIndex(), 3);
    view->GoItemPos(3, true);
    EXPECT_EQ(indexEvents, (std::vector<int32_t>{3}));
    // The jump is reported back as a scroll; it must not be settled again.
    Step(60);
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(Position(), 0.75f);

    for (int32_t bad : {-1, view->TotalItemCount(), 99}) {
        SCOPED_TRACE(bad);
        logs_.clear();
        view->GoItemPos(bad, true);
        view->GoItemPos(bad, false);
        Step(20);
        EXPECT_EQ(CountLogged("[SnapScrollView.GoItemPos] 해당 인덱스의 아이템이 없습니다. index: " +
                              std::to_string(bad)),
                  2u);
        EXPECT_EQ(view->ItemIndex(), 3);
        EXPECT_FLOAT_EQ(Position(), 0.75f);
    }
    EXPECT_EQ(indexEvents.size(), 1u);
}

TEST_F(SnapScrollViewTest, AnimatedGoItemPosCountsAsADragSoNoSettleCompetes) {
    view->GoItemPos(3, false);
    EXPECT_EQ(Position(), 0.f);  // the move goes on from the next frame
    for (int frame = 1; frame < 15; ++frame) {
        Step();
        ASSERT_FALSE(view->IsSnapping()) << "frame " << frame;
        EXPECT_NEAR(Position(), 0.75f * frame / 15.f, 1e-4f) << "frame " << frame;
        EXPECT_EQ(view->ItemIndex(), 0) << "the index changes when the move arrives";
    }
    Step();
    EXPECT_FLOAT_EQ(Position(), 0.75f);
    EXPECT_EQ(indexEvents, (std::vector<int32_t>{3}));
    EXPECT_FALSE(view->IsMovingToItem());
    Step(60);
    EXPECT_FALSE(view->IsSnapping());
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(Position(), 0.75f);
}

TEST_F(SnapScrollViewTest, GoItemPosTakesOverFromASettleAndFromAnEarlierMove) {
    view->SetHorizontalNormalizedPosition(0.6f);  // free scrolling that came to rest
    Step();
    ASSERT_TRUE(view->IsSnapping());
    view->GoItemPos(4, false);
    EXPECT_FALSE(view->IsSnapping());
    Step(5);
    view->GoItemPos(1, false);
    Step(60);
    EXPECT_FLOAT_EQ(Position(), 0.25f);
    EXPECT_EQ(view->ItemIndex(), 1);
    EXPECT_EQ(ends, 0);  // the settle was cut short, not finished
}

TEST_F(SnapScrollViewTest, SettleFromHalfwayGoesToTheFirstOfTheTwoItemsAndEndsOnce) {
    view->GoItemPos(4, true);
    Step();
    view->SetHorizontalNormalizedPosition(0.625f);  // halfway between items 2 and 3
    Step();
    ASSERT_TRUE(view->IsSnapping());
    EXPECT_EQ(view->ItemIndex(), 2) << "the index is taken when the settle starts";
    Step(5);
    EXPECT_NEAR(Position(), 0.625f - 0.125f * 5.f / 12.f, 1e-4f);
    Step(7);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_FALSE(view->IsSnapping());
    EXPECT_EQ(ends, 1);
    // The settle's own last move is no scroll to settle again.
    Step(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(indexEvents, (std::vector<int32_t>{4, 2}));
}

TEST_F(SnapScrollViewTest, SlowReleaseSettlesAtOnceAndAFastOneAfterTheGlideSlows) {
    struct Case {
        const char* name;
        float perFrame;
        int holdFrames;
        bool settlesOnRelease;
    };
    const Case cases[] = {
        {"held still before letting go", -30.f, 40, true},
        {"flung", -30.f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->GoItemPos(0, true);
        Step();
        begins = ends = 0;
        Drag(c.perFrame, 3, c.holdFrames);
        const float released = Position();
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(view->IsSnapping(), c.settlesOnRelease);
        if (!c.settlesOnRelease) {
            EXPECT_GT(std::abs(view->velocity.x), view->_snapLimitVelocity);
            while (!view->IsSnapping() && std::abs(view->velocity.x) > 1.f) Step();
            ASSERT_TRUE(view->IsSnapping()) << "a glide slowed down settles";
            EXPECT_LE(std::abs(view->velocity.x), view->_snapLimitVelocity);
            EXPECT_GT(Position(), released + 0.1f) << "it glided on before settling";
        }
        // The item nearest to where the settle began, taken at once.
        const int32_t item = NearestItemIndex(view->ItemNormals(), Position());
        EXPECT_EQ(view->ItemIndex(), item);
        Step(60);
        EXPECT_EQ(view->ItemIndex(), item);
        EXPECT_FLOAT_EQ(Position(), view->ItemNormals()[static_cast<size_t>(item)]);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(SnapScrollViewTest, DragLockIgnoresDragsAndLeavesARunningSettleAlone) {
    view->SetHorizontalNormalizedPosition(0.6f);
    Step();
    ASSERT_TRUE(view->IsSnapping());
    view->DragLock = true;
    const glm::vec2 before = content->anchoredPosition;
    glm::vec2 p = Screen({0.f, 0.f});
    input().PressPointer(p);
    Step();
    p.x -= 30.f;
    input().MovePointer(p);
    // The settle is still moving the content; only the finger is ignored.
    EXPECT_NE(content->anchoredPosition, before);
    Step();
    EXPECT_EQ(begins, 0);
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->IsSnapping());
    input().ReleasePointer(p);
    Step(20);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(ends, 1);
}

TEST_F(SnapScrollViewTest, ADragUnderWayWhenTheLockIsSetStillEndsAndSettles) {
    glm::vec2 p = Screen({0.f, 0.f});
    input().PressPointer(p);
    Step();
    p.x -= 30.f;
    input().MovePointer(p);
    Step();
    ASSERT_TRUE(view->isDragging());
    view->DragLock = true;
    Step(40);
    input().ReleasePointer(p);
    Step();
    EXPECT_FALSE(view->isDragging()) << "a lock set mid-drag must not leave the view held";
    EXPECT_TRUE(view->IsSnapping());
    Step(20);
    EXPECT_FLOAT_EQ(Position(), view->ItemNormals()[static_cast<size_t>(view->ItemIndex())]);
    EXPECT_EQ(ends, 1);
}

TEST_F(SnapScrollViewTest, TheFingerTakesOverFromAMoveToAnItem) {
    view->GoItemPos(4, false);
    Step(5);
    Drag(-30.f, 2, 40);
    EXPECT_FALSE(view->IsMovingToItem());
    EXPECT_TRUE(view->IsSnapping());
    Step(60);
    EXPECT_NE(view->ItemIndex(), 4) << "the cancelled move must not arrive later";
    EXPECT_FLOAT_EQ(Position(), view->ItemNormals()[static_cast<size_t>(view->ItemIndex())]);
}

TEST_F(SnapScrollViewTest, SwitchedOffMidMoveTheViewStillSettlesLater) {
    view->GoItemPos(4, false);
    Step(5);
    view->gameObject()->SetActive(false);
    Step();
    view->gameObject()->SetActive(true);
    Step();
    view->SetHorizontalNormalizedPosition(0.3f);
    Step();
    EXPECT_TRUE(view->IsSnapping()) << "the stopped move must not keep counting as a drag";
    Step(20);
    EXPECT_FLOAT_EQ(Position(), 0.25f);
    EXPECT_EQ(view->ItemIndex(), 1);
}

// Disabling just the view component (its object stays active) must stop its
// moves: a disabled view that kept moving would do so with nothing tracking it.
TEST_F(SnapScrollViewTest, DisablingTheViewStopsASettleAndAMoveToAnItem) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> moving;
    };
    const Case cases[] = {
        {"settle", [&] { view->SetHorizontalNormalizedPosition(0.3f); }, [&] { return view->IsSnapping(); }},
        {"move to an item", [&] { view->GoItemPos(4, false); }, [&] { return view->IsMovingToItem(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetEnabled(true);
        view->GoItemPos(0, true);
        Step(2);
        c.start();
        Step(3);
        ASSERT_TRUE(c.moving());
        const int endsBefore = ends;
        const size_t indexEventsBefore = indexEvents.size();
        view->SetEnabled(false);
        EXPECT_FALSE(view->IsSnapping());
        EXPECT_FALSE(view->IsMovingToItem());
        const float stoppedAt = Position();
        Step(30);
        EXPECT_FLOAT_EQ(Position(), stoppedAt) << "the content moved while the view was disabled";
        EXPECT_EQ(ends, endsBefore);
        EXPECT_EQ(indexEvents.size(), indexEventsBefore);
    }
}

}  // namespace
}  // namespace Quillnest::UI
