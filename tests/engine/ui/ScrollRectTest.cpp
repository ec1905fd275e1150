// Scroll views: normalised positions, gliding with inertia, edges, and drags
// through the event system.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFixture.h"

using engine::RectTransform;

namespace {

class ScrollRectTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        RectTransform* view = MakeRect(MakeCanvas(), "Scroll", {100.f, 100.f});
        view->gameObject()->AddComponent<engine::Image>();
        view->gameObject()->AddComponent<engine::RectMask2D>();
        content_ = MakeRect(view, "Content", {300.f, 100.f});
        content_->anchorMin = content_->anchorMax = {0.f, 0.5f};
        content_->pivot = {0.f, 0.5f};
        scroll_ = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll_->content = content_;
        scroll_->vertical = false;
        scroll_->movementType = engine::MovementType::Clamped;
    }
    RectTransform* content_ = nullptr;
    engine::ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheHiddenPart) {
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 0.f);
    const struct {
        float normalized, contentX;
    } cases[] = {{0.5f, -100.f}, {1.f, -200.f}, {0.25f, -50.f}, {0.f, 0.f}};
    for (const auto& c : cases) {
        scroll_->SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_NEAR(content_->anchoredPosition.x, c.contentX, 1e-3f);
        EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), c.normalized, 1e-5f);
    }
    // Content that fits the view has nothing hidden.
    content_->sizeDelta.x = 80.f;
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 0.f);
}

TEST_F(ScrollRectTest, InertiaDecaysByTheRatePerSecond) {
    content_->sizeDelta.x = 5000.f;
    scroll_->velocity = {-600.f, 0.f};
    std::vector<glm::vec2> values;
    scroll_->onValueChanged.Subscribe([&](glm::vec2 v) { values.push_back(v); });
    Step(60);
    // One second at 0.135 per second keeps 13.5% of the speed.
    EXPECT_NEAR(scroll_->velocity.x, -600.f * 0.135f, 1.f);
    // The distance is the integral of the decaying speed.
    const float expected = -600.f * (1.f - 0.135f) / -std::log(0.135f);
    EXPECT_NEAR(content_->anchoredPosition.x, expected, 8.f);
    EXPECT_FALSE(values.empty());
    Step(240);
    EXPECT_EQ(scroll_->velocity.x, 0.f);  // slow enough to stop
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdgeAndElasticSpringsBack) {
    scroll_->velocity = {-100000.f, 0.f};
    Step(60);
    EXPECT_NEAR(content_->anchoredPosition.x, -200.f, 1e-3f);
    scroll_->movementType = engine::MovementType::Elastic;
    content_->anchoredPosition.x = 40.f;  // pulled past the left edge
    Step(60);
    EXPECT_NEAR(content_->anchoredPosition.x, 0.f, 0.5f);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAndFlingsOnRelease) {
    int begins = 0, ends = 0;
    scroll_->onBeginDrag.Subscribe([&] { ++begins; });
    scroll_->onEndDrag.Subscribe([&] { ++ends; });
    glm::vec2 p = Screen({40.f, 0.f});
    input().PressPointer(p);
    Step();
    for (int i = 0; i < 4; ++i) {
        p.x -= 15.f;
        input().MovePointer(p);
        Step();
        EXPECT_TRUE(scroll_->isDragging());
    }
    EXPECT_EQ(begins, 1);
    // The drag follows the pointer from where it began (past the 10-pixel threshold).
    EXPECT_NEAR(content_->anchoredPosition.x, -45.f, 1e-3f);
    input().ReleasePointer(p);
    Step();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(scroll_->isDragging());
    EXPECT_LT(scroll_->velocity.x, 0.f);  // keeps gliding the way it was dragged
    scroll_->StopMovement();
    EXPECT_EQ(scroll_->velocity, glm::vec2(0.f));
}

TEST_F(ScrollRectTest, ContentOutsideTheViewportCannotBeHit) {
    engine::Button* item =
        MakeButton(content_, "Item", {50.f, 50.f}, {100.f, 0.f});  // beyond the view's right
    Step();
    const engine::Rect where = item->GetComponent<RectTransform>()->screenRect();
    ASSERT_GT(where.xMin(), Screen({50.f, 0.f}).x);
    EXPECT_EQ(engine::EventSystem::current()->RaycastTop(where.center()), nullptr);
    scroll_->SetHorizontalNormalizedPosition(1.f);  // scrolled into view, it is hit
    Step();
    const engine::Graphic* hit = engine::EventSystem::current()->RaycastTop(
        item->GetComponent<RectTransform>()->screenRect().center());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), item->gameObject());
}

}  // namespace
