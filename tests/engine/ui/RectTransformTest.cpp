// Rectangle maths: anchors, pivot and size delta inside a parent, world
// corners through the hierarchy, and Transforms moved by other code.
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIFixture.h"

using engine::Rect;
using engine::RectTransform;

namespace {

// The parent is 200x100 and sits at the centre of the canvas, which is the screen point (540,
// 960). The expected numbers in the tests below that use parent_ follow from this.
class RectTransformTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        canvas_ = MakeCanvas();
        parent_ = MakeRect(canvas_, "Parent", {200.f, 100.f});
    }
    engine::Canvas* canvas_ = nullptr;
    RectTransform* parent_ = nullptr;
};

// The size is the parent's size times the anchor span, plus the size delta. The pivot lands at its
// own fraction of the anchor box, moved by the anchored position. For "half width from the left"
// the box is 100x100, so the size is 100x80 and the pivot is at (-100, 0).
TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        // Measured from the element's own pivot, not from the parent: a pivot of (0, 1) on a 40x30
        // element gives a rectangle starting at (0, -30).
        Rect rect;
        glm::vec2 pivotInParent;
    };
    // The parent spans (-100, -50) to (100, 50).
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20}, {-50, -25, 100, 50}, {10, 20}},
        {"stretched, inset", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0, 0}, {0, 0, 180, 90}, {-100, -50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {40, 30}, {5, -5}, {0, -30, 40, 30}, {-95, 45}},
        {"right edge, full height", {1, 0}, {1, 1}, {1, .5f}, {30, 0}, {0, 0}, {-30, -50, 30, 100}, {100, 0}},
        {"stretched, pivot centre",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {3, 4},
         {-100, -50, 200, 100},
         {3, 4}},
        {"half width from the left",
         {0, 0},
         {.5f, 1},
         {0, .5f},
         {0, -20},
         {0, 0},
         {0, -40, 100, 80},
         {-100, 0}},
    };
    // No frame is stepped here. The rectangle and pivot position must follow from the fields as
    // they stand at the moment of the call.
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(parent_, c.what, c.sizeDelta, c.anchoredPosition);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        EXPECT_EQ(rt->rect(), c.rect) << c.what;
        EXPECT_EQ(rt->localPivotPosition(), c.pivotInParent) << c.what;
    }
}

TEST_F(RectTransformTest, WorldCornersFollowParentsAndTheirScale) {
    RectTransform* rt = MakeRect(parent_, "Child", {40.f, 30.f}, {5.f, -5.f});
    // With anchor and pivot at the top-left, the child's pivot is (-100 + 5, 50 - 5) = (-95, 45)
    // from the parent's centre, or (445, 1005) on screen. The rectangle runs 40 to the right and
    // 30 down from there.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.f, 1.f};
    // The overlay canvas's world space is screen pixels: its centre is (540, 960).
    auto corners = rt->GetWorldCorners();
    EXPECT_EQ(corners[0], glm::vec3(445.f, 975.f, 0.f));   // bottom-left
    EXPECT_EQ(corners[2], glm::vec3(485.f, 1005.f, 0.f));  // top-right

    // The parent's scale doubles the child's offset as well as its size. The pivot moves to (-190,
    // 90) from the centre, and the bottom edge is 60 lower, at 30.
    parent_->transform()->SetLocalScale(glm::vec3(2.f, 2.f, 1.f));
    corners = rt->GetWorldCorners();
    EXPECT_EQ(corners[0], glm::vec3(540.f - 190.f, 960.f + 30.f, 0.f));
    EXPECT_EQ(rt->screenRect(), Rect(350.f, 990.f, 80.f, 60.f));
}

// Both axes give the same ratio, 1080 / 540 = 1920 / 960 = 2, so the result doesn't depend on how
// width and height are weighed. The canvas is then 540x960 in its own units, while screenRect
// still answers in screen pixels.
TEST_F(RectTransformTest, CanvasCoversTheScreenInScaledUnits) {
    auto* scaler = canvas_->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {540.f, 960.f};
    RectTransform* root = canvas_->gameObject()->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 2.f);
    EXPECT_EQ(root->rect().size(), glm::vec2(540.f, 960.f));
    RectTransform* full = MakeRect(canvas_, "Full", {0.f, 0.f});
    full->anchorMin = {0.f, 0.f};
    full->anchorMax = {1.f, 1.f};
    EXPECT_EQ(full->screenRect(), Rect(0.f, 0.f, 1080.f, 1920.f));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* rt = MakeRect(parent_, "Moved", {10.f, 10.f}, {1.f, 2.f});
    // The first sync writes the anchored position into the Transform. Once the two agree, a later
    // difference can only come from the Transform having been moved.
    rt->SyncTransforms();
    EXPECT_EQ(rt->transform()->localPosition(), glm::vec3(1.f, 2.f, 0.f));
    // A tween moves the Transform; the rectangle keeps up instead of snapping back.
    rt->transform()->SetLocalPosition({11.f, 2.f, 0.f});
    // The x of 11 is carried back into anchoredPosition. If the sync wrote the other way, the
    // Transform would return to x = 1 and the movement would be lost.
    rt->SyncTransforms();
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(11.f, 2.f));
    EXPECT_EQ(rt->transform()->localPosition(), glm::vec3(11.f, 2.f, 0.f));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForStretch) {
    RectTransform* rt = MakeRect(parent_, "Stretch", {0.f, 0.f});
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {0.5f, 1.f};
    // Axis 0 is the width. The anchors already span half of the parent's 200, so the size delta
    // has to supply the remaining 150 - 100 = 50.
    rt->SetSizeWithCurrentAnchors(0, 150.f);
    EXPECT_FLOAT_EQ(rt->rect().width, 150.f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 50.f);
}

TEST_F(RectTransformTest, FrameSyncPlacesEachLevelInsideItsParentsRectangle) {
    // Three stretched levels below the 200x100 parent, each sized from the one
    // above, then an element under a plain object, which nothing places.
    RectTransform* inset = MakeRect(parent_, "Inset", {-20.f, -10.f});
    // Inset is 180x90 with its pivot at the parent's lower left corner, (-100, -50), so its own
    // rectangle runs from (0, 0) to (180, 90). RightHalf takes x from 90 to 180 of that: its
    // centre is (135, 45), moved by (1, 2) to (136, 47).
    inset->anchorMin = {0.f, 0.f};
    inset->anchorMax = {1.f, 1.f};
    inset->pivot = {0.f, 0.f};
    RectTransform* rightHalf = MakeRect(inset, "RightHalf", {0.f, 0.f}, {1.f, 2.f});
    rightHalf->anchorMin = {0.5f, 0.f};
    rightHalf->anchorMax = {1.f, 1.f};
    RectTransform* corner = MakeRect(rightHalf, "Corner", {10.f, 10.f});
    // RightHalf is 90x90 around its centre, which puts its top-left corner, and so this pivot, at
    // (-45, 45).
    corner->anchorMin = corner->anchorMax = corner->pivot = {0.f, 1.f};
    // This object has no RectTransform, so it breaks the chain of rectangles between Corner and
    // Loose.
    engine::GameObject* plain = engine::GameObject::Create("Plain");
    plain->transform()->SetParent(corner->transform(), false);
    engine::GameObject* loose = engine::GameObject::Create("Loose");
    loose->transform()->SetParent(plain->transform(), false);
    RectTransform* unplaced = loose->AddComponent<RectTransform>();
    // Without a parent rectangle, this position has to come through the frame unchanged. The size
    // is never set either, so the 100x100 expected below is the component's default.
    loose->transform()->SetLocalPosition({7.f, 7.f, 0.f});

    Step();

    struct Case {
        RectTransform* element;
        glm::vec2 localPosition;
        glm::vec2 size;
    };
    const Case cases[] = {
        {inset, {-100.f, -50.f}, {180.f, 90.f}},
        {rightHalf, {136.f, 47.f}, {90.f, 90.f}},
        {corner, {-45.f, 45.f}, {10.f, 10.f}},
        {unplaced, {7.f, 7.f}, {100.f, 100.f}},
    };
    for (const Case& c : cases) {
        const std::string& name = c.element->gameObject()->name();
        EXPECT_EQ(glm::vec2(c.element->transform()->localPosition()), c.localPosition) << name;
        EXPECT_EQ(c.element->rect().size(), c.size) << name;
    }
    // The frame's walk and an element's own chain agree.
    for (RectTransform* placed : {inset, rightHalf, corner})
        EXPECT_EQ(glm::vec2(placed->transform()->localPosition()), placed->localPivotPosition())
            << placed->gameObject()->name();
}

// The width ratio and height ratio are worked out first, then the mode picks: match 0 takes the
// width, match 1 the height, Expand the smaller and Shrink the larger. Halfway between 1x and 4x
// is 2x, because the blend is made on logarithms; a plain average would give 2.5x.
TEST(CanvasScalerTest, FactorFromReferenceResolution) {
    struct Case {
        engine::ScreenMatchMode mode;
        glm::vec2 reference;
        float match;
        glm::vec2 screen;
        float expected;
    };
    using M = engine::ScreenMatchMode;
    const Case cases[] = {
        {M::MatchWidthOrHeight, {540, 960}, 0.f, {1080, 1920}, 2.f},
        {M::MatchWidthOrHeight, {1080, 960}, 0.f, {1080, 1920}, 1.f},
        {M::MatchWidthOrHeight, {1080, 960}, 1.f, {1080, 1920}, 2.f},
        {M::MatchWidthOrHeight, {1080, 480}, 0.5f, {1080, 1920}, 2.f},  // log blend of 1x and 4x
        {M::Expand, {1080, 960}, 0.f, {1080, 1920}, 1.f},
        {M::Shrink, {1080, 960}, 0.f, {1080, 1920}, 2.f},
    };
    for (const Case& c : cases) {
        // The scaler belongs to no object or canvas here. The calculation needs nothing but its
        // fields and the screen size passed in.
        engine::CanvasScaler scaler;
        scaler.screenMatchMode = c.mode;
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-5f);
    }
}

// A reference width of 0 allows no ratio, so the canvas falls back to a scale of 1. The factor is
// read twice on purpose: the second read must not add another log line.
TEST_F(RectTransformTest, UnusableScalerLogsOnceAndKeepsScaleOne) {
    auto* scaler = canvas_->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {0.f, 960.f};
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.f);
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.f);
    EXPECT_EQ(CountLogged("[CanvasScaler]"), 1u);
}

}  // namespace
