// Horizontal and vertical layout groups: padding, spacing, alignment, child
// size control and expansion, nested groups and size fitters.
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"

using engine::RectTransform;
using engine::TextAnchor;

namespace {

// Puts a layout group on a 200x40 rectangle in the middle of a canvas, adds children of known size
// and checks where they end up. Most tests run the layout at once through LayoutRebuilder; the
// last leaves it to the frame. AddGroup starts with size control and expansion switched off, so a
// test turns on just what it is about. Expected numbers come from adding padding, child sizes and
// spacing by hand.
class LayoutGroupTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        group_ = MakeRect(MakeCanvas(), "Group", {200.f, 40.f});
    }
    template <class G>
    G* AddGroup() {
        auto* g = group_->gameObject()->AddComponent<G>();
        // The first value is the left padding and the third the top, which is where the 10 and the
        // 5 in the expected positions come from. The different values reveal a mix-up of the axes.
        g->padding = {10, 0, 5, 0};
        g->spacing = 4.f;
        g->childControlWidth = g->childControlHeight = false;
        g->childForceExpandWidth = g->childForceExpandHeight = false;
        return g;
    }
    RectTransform* group_ = nullptr;
};

TEST_F(LayoutGroupTest, HorizontalRowByAlignment) {
    // Across, 200 - 94 leaves 106 free: centred alignment shifts the row by 53, to 63, and right
    // alignment by 106, to 116. B follows 34 after A, its width plus the spacing. Down, 40 - 5 -
    // 20 leaves 15 free, so the top is 5, 12.5 or 20.
    struct Case {
        TextAnchor alignment;
        float firstLeft, secondLeft, top;  // in layout terms: from the group's top-left
    };
    // Children 30 and 50 wide, 20 tall: 94 of the 200 used (10 padding, 4 spacing).
    const Case cases[] = {
        {TextAnchor::UpperLeft, 10, 44, 5},
        {TextAnchor::MiddleCenter, 63, 97, 12.5f},
        {TextAnchor::LowerRight, 116, 150, 20},
    };
    auto* g = AddGroup<engine::HorizontalLayoutGroup>();
    RectTransform* a = MakeRect(group_, "A", {30.f, 20.f});
    RectTransform* b = MakeRect(group_, "B", {50.f, 20.f});
    for (const Case& c : cases) {
        g->childAlignment = c.alignment;
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
        // Anchored at the top-left with a centred pivot.
        EXPECT_FLOAT_EQ(a->anchoredPosition.x, c.firstLeft + 15.f) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(b->anchoredPosition.x, c.secondLeft + 25.f) << static_cast<int>(c.alignment);
        // Layout counts downwards from the top while anchored positions grow upwards, hence the
        // minus sign; the 10 is half the child's height.
        EXPECT_FLOAT_EQ(a->anchoredPosition.y, -(c.top + 10.f)) << static_cast<int>(c.alignment);
        // Where that lands in the group's own space (it spans -100..100, -20..20).
        EXPECT_FLOAT_EQ(a->localPivotPosition().x, -100.f + c.firstLeft + 15.f);
    }
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    AddGroup<engine::HorizontalLayoutGroup>();
    MakeRect(group_, "Hidden", {30.f, 20.f})->gameObject()->SetActive(false);
    MakeRect(group_, "Ignored", {30.f, 20.f})
        ->gameObject()
        ->AddComponent<engine::LayoutElement>()
        ->ignoreLayout = true;
    RectTransform* shown = MakeRect(group_, "Shown", {30.f, 20.f});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
    // 10 of padding plus half of 30, as if Shown were the only child. The two skipped children
    // must not add their spacing either.
    EXPECT_FLOAT_EQ(shown->anchoredPosition.x, 25.f);
}

TEST_F(LayoutGroupTest, VerticalControlsAndExpandsChildren) {
    group_->sizeDelta = {100.f, 200.f};
    auto* g = AddGroup<engine::VerticalLayoutGroup>();
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = true;
    // Both children start at size zero, so any size they end up with was given by the group.
    RectTransform* fixed = MakeRect(group_, "Fixed", {0.f, 0.f});
    auto* e = fixed->gameObject()->AddComponent<engine::LayoutElement>();
    e->preferredHeight = 50.f;
    RectTransform* flexible = MakeRect(group_, "Flexible", {0.f, 0.f});
    // The only child with a flexible height, so it takes all that is left. Expansion in height
    // stays off, which keeps Fixed at its preferred 50.
    flexible->gameObject()->AddComponent<engine::LayoutElement>()->flexibleHeight = 1.f;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
    // Width: the 90 inside the padding. Height: 50 for the first, the rest of 195 - 4 for the other.
    EXPECT_EQ(fixed->rect().size(), glm::vec2(90.f, 50.f));
    EXPECT_EQ(flexible->rect().size(), glm::vec2(90.f, 141.f));
    // The centre lies below the padding, the first child, the spacing and half of 141, at -129.5.
    EXPECT_FLOAT_EQ(flexible->anchoredPosition.y, -(5.f + 50.f + 4.f + 70.5f));
}

TEST_F(LayoutGroupTest, FitterSizesToANestedGroupOfTexts) {
    auto* g = AddGroup<engine::HorizontalLayoutGroup>();
    // Lets the group give each text its preferred width; the rectangles are made 0 wide. The
    // fitter on the same object then shrinks the group from 200 to the sum the group asks for.
    g->childControlWidth = true;
    group_->gameObject()->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::FitMode::PreferredSize;
    for (const char* s : {"가나", "abc"}) {
        auto* t = MakeRect(group_, s, {0.f, 20.f})->gameObject()->AddComponent<engine::Text>();
        t->text = s;
        t->fontSize = 10.f;
    }
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
    // 10 padding + 20 + 4 + 15.6
    EXPECT_NEAR(group_->rect().width, 49.6f, 1e-4f);
    // Child 1 is "abc", the second text added.
    EXPECT_NEAR(group_->transform()->GetChild(1)->gameObject()->GetComponent<RectTransform>()->rect().width,
                15.6f, 1e-4f);
}

TEST_F(LayoutGroupTest, CanvasesAreLaidOutEveryFrame) {
    AddGroup<engine::HorizontalLayoutGroup>();
    RectTransform* a = MakeRect(group_, "A", {30.f, 20.f});
    // No rebuild is asked for: the frame itself has to place A at 10 + 15 = 25 and carry that into
    // the Transform, which gives 465 pixels below.
    Step();
    EXPECT_FLOAT_EQ(a->anchoredPosition.x, 25.f);
    // The Transform holds the laid-out place too: screen pixels on an overlay canvas.
    EXPECT_FLOAT_EQ(a->transform()->position().x, 540.f - 100.f + 25.f);
}

}  // namespace
