// The UI kit: views receiving their controls, the fast button's half-second
// guard, the rectangle match scaler, the spinner and element lookups.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UITestDriver.h"
#include "kit/ui/AssignHelper.h"
#include "kit/ui/FastButton.h"
#include "kit/ui/UIBase.h"
#include "kit/ui/UIComponentUtil.h"
#include "kit/ui/UISimpleRectMatchScaler.h"
#include "kit/ui/UISimpleRotation.h"

using Quillnest::UI::EMatchMode;

namespace {

// Exercises the UI kit's components on small hand-built hierarchies, mostly by stepping frames and
// reading transforms, logs or click counts. RecordingView stands in for a real view: UIBase hands
// it the button that was pressed and it keeps the name, so tests can see which view was told and
// how often. Objects are put together first and stepped afterwards, since the components do their
// work during the frame. Lookup and mounting are called directly and need no frames.
class RecordingView : public Quillnest::UIv2::UIBase {
  public:
    std::vector<std::string> pressed;
    void OnButtonEvent(engine::Button* button) override { pressed.push_back(button->name()); }
};

class UIKitTest : public testing_support::UITest {};

TEST_F(UIKitTest, ButtonsReachTheNearestView) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* outerRect = MakeRect(canvas, "Outer", {800, 800});
    engine::RectTransform* innerRect = MakeRect(outerRect, "Inner", {200, 200}, {0, 300});
    MakeButton(outerRect, "BTN_Outer", {100, 100});
    MakeButton(innerRect, "BTN_Inner", {100, 100});
    // The inner view is nested in the outer one, so BTN_Inner is below both. Its press must reach
    // the inner view alone, as the two lists at the end show.
    auto* inner = innerRect->gameObject()->AddComponent<RecordingView>();
    auto* outer = outerRect->gameObject()->AddComponent<RecordingView>();
    ASSERT_TRUE(engine::ui::PressButton("Canvas/Outer/BTN_Outer"));
    ASSERT_TRUE(engine::ui::PressButton("Canvas/Outer/Inner/BTN_Inner"));
    outer->WireChildren();  // wiring twice connects nothing twice
    ASSERT_TRUE(engine::ui::PressButton("Canvas/Outer/BTN_Outer"));
    // Two presses give two entries; a second connection made by WireChildren would have added a
    // third.
    EXPECT_EQ(outer->pressed, (std::vector<std::string>{"BTN_Outer", "BTN_Outer"}));
    EXPECT_EQ(inner->pressed, (std::vector<std::string>{"BTN_Inner"}));
}

TEST_F(UIKitTest, FastButtonFiresOnTouchDownAtMostTwiceASecond) {
    struct Case {
        int framesApart;
        int clicks;
    };
    // The guard of half a second is 30 frames, which lies between the two cases.
    const Case cases[] = {{18, 1}, {36, 2}};  // 0.3 s and 0.6 s at 60 frames per second
    for (const Case& c : cases) {
        // Resetting first destroys the old engine before the new one is built; assigning directly
        // would have both alive for a moment.
        engine_.reset();  // a fresh engine: real time starts over
        engine_ = std::make_unique<engine::Engine>();
        engine::Canvas* canvas = MakeCanvas();
        engine::RectTransform* rt = MakeRect(canvas, "BTN_Fast", {100, 100});
        rt->gameObject()->AddComponent<engine::Image>();
        auto* button = rt->gameObject()->AddComponent<Quillnest::UI::FastButton>();
        int clicks = 0;
        button->onClick.Subscribe([&] { ++clicks; });
        input().PressPointer(Screen({0, 0}));
        Step();
        EXPECT_EQ(clicks, 1) << "fires as the finger lands";
        input().ReleasePointer(Screen({0, 0}));
        // One frame has passed since the first press was handled, so stepping framesApart - 1 here
        // and one more after the second press puts the two exactly framesApart frames apart.
        Step(c.framesApart - 1);
        input().PressPointer(Screen({0, 0}));
        Step();
        input().ReleasePointer(Screen({0, 0}));
        Step();
        EXPECT_EQ(clicks, c.clicks) << c.framesApart;
    }
}

TEST_F(UIKitTest, RectMatchScalerFitsIntoTheParent) {
    struct Case {
        EMatchMode mode;
        glm::vec2 own;
        float scale;
    };
    // Against the 100 by 100 parent, 200 by 100 gives ratios of 0.5 and 1, and Expand takes the
    // smaller. Width and Height use one ratio and ignore the other side: 50 by 300 is doubled to
    // fit the width, although its height then becomes 600.
    const Case cases[] = {
        {EMatchMode::Expand, {200, 100}, 0.5f},     // the width overflows more
        {EMatchMode::Expand, {100, 300}, 1.f / 3},  // the height does
        {EMatchMode::Width, {50, 300}, 2.f},
        {EMatchMode::Height, {50, 400}, 0.25f},
    };
    engine::RectTransform* parent = MakeRect(MakeCanvas(), "Parent", {100, 100});
    for (const Case& c : cases) {
        engine::RectTransform* rt = MakeRect(parent, "Fit", c.own);
        // The mode is set between adding the component and the first Step, in time for the fit
        // made in that frame.
        rt->gameObject()->AddComponent<Quillnest::UI::UISimpleRectMatchScaler>()->_matchMode = c.mode;
        Step();
        EXPECT_NEAR(rt->transform()->localScale().x, c.scale, 1e-6f) << static_cast<int>(c.mode);
        EXPECT_EQ(rt->transform()->localScale().x, rt->transform()->localScale().y);
    }
}

TEST_F(UIKitTest, RectMatchScalerReportsWhatItCannotFit) {
    struct Case {
        const char* what;
        std::function<engine::GameObject*()> make;
        const char* message;
    };
    engine::RectTransform* parent = MakeRect(MakeCanvas(), "Parent", {100, 100});
    // Each case breaks one condition of the fit. "Alone" lacks both a parent and a rectangle, and
    // the missing parent must be reported.
    const Case cases[] = {
        {"zero width",
         [&] {
             return MakeRect(parent, "Flat", {0, 50})->gameObject();
         },
         "크기가 0"},
        {"zero height",
         [&] {
             return MakeRect(parent, "Flat", {50, 0})->gameObject();
         },
         "크기가 0"},
        {"no parent", [] { return engine::GameObject::Create("Alone"); },
         "부모를 찾을 수 없습니다. name: Alone"},
        {"parent without rectangle",
         [] {
             auto* child = engine::GameObject::Create("Child");
             child->AddComponent<engine::RectTransform>();
             child->transform()->SetParent(engine::GameObject::Create("Plain")->transform());
             return child;
         },
         "부모가 RectTransform 을 가지고 있지 않습니다. name: Child"},
        {"no own rectangle",
         [&] {
             auto* go = engine::GameObject::Create("Bare");
             go->transform()->SetParent(parent->transform());
             return go;
         },
         "이 오브젝트가 RectTransform 을 가지고 있지 않습니다. name: Bare"},
    };
    for (const Case& c : cases) {
        // Both zero-size cases expect the same text, so a line left over from the first would hide
        // a missing one in the second.
        logs_.clear();
        engine::GameObject* go = c.make();
        // The scale starts at exactly 1, so any change shows. Dividing the parent's 100 by a size
        // of 0 would otherwise leave an infinite scale.
        go->transform()->SetLocalScale(glm::vec3(1.f));
        go->AddComponent<Quillnest::UI::UISimpleRectMatchScaler>();
        Step();
        EXPECT_TRUE(Logged(engine::LogLevel::Error, c.message)) << c.what;
        EXPECT_EQ(go->transform()->localScale(), glm::vec3(1.f)) << c.what;
    }
}

TEST_F(UIKitTest, RotationWrapsIntoAFullTurn) {
    engine::GameObject* go = engine::GameObject::Create("Spinner");
    auto* spin = go->AddComponent<Quillnest::UI::UISimpleRotation>();
    spin->SetRotationSpeed(-90.f);
    spin->_rot = 5.f;
    // This steps the engine by 0.1 s instead of by a number of frames: 5 - 90 * 0.1 = -4, and
    // adding a full turn gives 356.
    engine_->Step(0.1);
    EXPECT_NEAR(spin->_rot, 356.f, 1e-3f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 356.f, 1e-2f);
}

TEST_F(UIKitTest, FindComponentLogsOnlyMissingObjects) {
    engine::RectTransform* root = MakeRect(MakeCanvas(), "View", {10, 10});
    MakeRect(root, "Child", {10, 10});
    using Quillnest::UIv2::UIComponentUtil;
    // "Child" exists but has no Image. That is an ordinary answer and logs nothing, unlike the
    // path "Nope" below, where the object itself is missing.
    EXPECT_EQ(UIComponentUtil::FindComponent<engine::Image>(root, "Child"), nullptr);
    EXPECT_TRUE(logs_.empty());
    EXPECT_NE(UIComponentUtil::FindComponent<engine::RectTransform>(root, "Child"), nullptr);
    EXPECT_EQ(UIComponentUtil::FindComponent<engine::Image>(root, "Nope"), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[UIv2.UIComponentUtil.FindComponent<Image>] 오브젝트를 찾지 못했습니다. path: Nope"));
    // The cast gives the null pointer a component type; a null start yields null as well.
    EXPECT_EQ(
        UIComponentUtil::FindComponent<engine::Image>(static_cast<engine::Component*>(nullptr), "Child"),
        nullptr);
    EXPECT_EQ(UIComponentUtil::FindChild(nullptr, "Child"), nullptr);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[UIv2.UIComponentUtil.FindChild] self 파라메터가 null 입니다."));
}

TEST_F(UIKitTest, AssignHelperHoldsOneViewWeakly) {
    auto* view = engine::GameObject::Create("View")->AddComponent<RecordingView>();
    // A null view is refused with false and an error line.
    EXPECT_FALSE(Quillnest::UIv2::AssignHelper::MountUI(nullptr));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Quillnest.UIv2.AssignHelper.MountUI]"));
    EXPECT_TRUE(Quillnest::UIv2::AssignHelper::MountUI(view));
    EXPECT_EQ(Quillnest::UIv2::AssignHelper::mountedScript(), view);
    // The helper does not keep the view alive, and after the destruction it must answer null
    // instead of a dangling pointer.
    engine::DestroyImmediate(view->gameObject());
    EXPECT_EQ(Quillnest::UIv2::AssignHelper::mountedScript(), nullptr);
}

}  // namespace
