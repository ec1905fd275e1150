// The frame's layout pass visits only canvases that hold a live layout
// controller; wherever a controller is live under a root canvas (added late,
// re-enabled, re-activated, moved to another canvas, on a nested canvas) the
// next frame still lays it out, and a controller that is not live is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/ObjectApi.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIFixture.h"

using engine::RectTransform;

namespace {

// What a case may change: the two canvases and the group's rectangle.
struct Stage {
    engine::Canvas* canvas;
    engine::Canvas* other;
    RectTransform* group;
    std::function<engine::HorizontalLayoutGroup*()> addGroup;
};

struct PassCase {
    const char* name;
    // Changes the stage after a first frame without any controller.
    std::function<void(Stage&)> arrange;
    bool laidOut;
};

class LayoutPassTest : public testing_support::UITest, public ::testing::WithParamInterface<PassCase> {
  protected:
    void SetUp() override {
        UITest::SetUp();
        canvas_ = MakeCanvas("Canvas");
        other_ = MakeCanvas("Other");
        group_ = MakeRect(canvas_, "Group", {200.f, 40.f});
        child_ = MakeRect(group_, "Child", {30.f, 20.f});
    }
    engine::HorizontalLayoutGroup* AddGroup() {
        auto* g = group_->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        g->padding = {10, 0, 0, 0};
        g->childControlWidth = g->childControlHeight = false;
        g->childForceExpandWidth = g->childForceExpandHeight = false;
        return g;
    }
    // Where the group puts the child: 10 of padding, then its half width.
    bool ChildLaidOut() const { return child_->anchoredPosition.x == 25.f; }

    engine::Canvas* canvas_ = nullptr;
    engine::Canvas* other_ = nullptr;
    RectTransform* group_ = nullptr;
    RectTransform* child_ = nullptr;
};

TEST_P(LayoutPassTest, TheNextFrameLaysOutExactlyTheLiveControllers) {
    Step();
    Stage stage{canvas_, other_, group_, [this] { return AddGroup(); }};
    GetParam().arrange(stage);
    child_->anchoredPosition = {0.f, 0.f};
    Step();
    EXPECT_EQ(ChildLaidOut(), GetParam().laidOut) << child_->anchoredPosition.x;
}

INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutPassTest,
    ::testing::Values(PassCase{"AddedAfterTheFirstFrame", [](Stage& s) { s.addGroup(); }, true},
                      PassCase{"Disabled", [](Stage& s) { s.addGroup()->SetEnabled(false); }, false},
                      PassCase{"DisabledThenEnabled",
                               [](Stage& s) {
                                   auto* g = s.addGroup();
                                   g->SetEnabled(false);
                                   g->SetEnabled(true);
                               },
                               true},
                      PassCase{"OnAnInactiveObject",
                               [](Stage& s) {
                                   s.addGroup();
                                   s.group->gameObject()->SetActive(false);
                               },
                               false},
                      PassCase{"OnAnObjectActivatedAgain",
                               [](Stage& s) {
                                   s.addGroup();
                                   s.group->gameObject()->SetActive(false);
                                   s.group->gameObject()->SetActive(true);
                               },
                               true},
                      PassCase{"MovedToAnotherCanvas",
                               [](Stage& s) {
                                   s.addGroup();
                                   s.group->transform()->SetParent(s.other->transform(), false);
                               },
                               true},
                      PassCase{"OnANestedCanvas",
                               [](Stage& s) {
                                   s.addGroup();
                                   s.group->gameObject()->AddComponent<engine::Canvas>();
                               },
                               true},
                      PassCase{"UnderADisabledRootCanvas",
                               [](Stage& s) {
                                   s.addGroup();
                                   s.canvas->SetEnabled(false);
                               },
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every registered component that is a layout controller joins the pass while
// live: one that did not would silently never be laid out by the frame.
class LayoutControllersJoin : public testing_support::UITest {};

TEST_F(LayoutControllersJoin, EveryRegisteredControllerTypeJoinsWhileLive) {
    int controllers = 0;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        if (!type->IsComponent() || !type->CanCreate()) continue;
        engine::Canvas* canvas = MakeCanvas("Holder");
        engine::RectTransform* holder = MakeRect(canvas, "Holder", {10.f, 10.f});
        engine::Component* c = holder->gameObject()->AddComponent(*type);
        if (!c || !engine::ComponentCast<engine::ILayoutController>(c)) {
            engine::Destroy(canvas->gameObject());
            continue;
        }
        ++controllers;
        const auto joined = engine::LayoutRebuilder::CanvasesWithControllers();
        EXPECT_EQ(std::count(joined.begin(), joined.end(), canvas), 1) << type->name();
        c->SetEnabled(false);
        const auto left = engine::LayoutRebuilder::CanvasesWithControllers();
        EXPECT_EQ(std::count(left.begin(), left.end(), canvas), 0) << type->name();
        engine::Destroy(canvas->gameObject());
        Step();
    }
    EXPECT_GE(controllers, 3);  // the fitter and the horizontal and vertical groups at least
}

}  // namespace
