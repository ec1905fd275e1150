// The event system: which element the pointer hits, how presses become
// clicks and drags, and that the game does not see a press the UI took.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UITestDriver.h"

using engine::Button;

namespace {

// Game code's view of the pointer in its Update.
class PointerWatcher : public engine::Component {
  public:
    int pressesSeen = 0;
    // A press counts only in the frame it starts and only if the UI has not claimed it. The claim
    // has to be in place by the time Update runs, or presses on a button would be counted as well.
    void Update() override {
        auto& input = engine::Engine::Current()->Service<engine::InputDevice>();
        if (input.ButtonDown(0) && !input.pointerClaimed()) ++pressesSeen;
    }
};

class EventSystemTest : public testing_support::UITest {
  protected:
    // The base SetUp comes first, since creating the watcher's object needs the engine it
    // prepares.
    void SetUp() override {
        UITest::SetUp();
        watcher_ = engine::GameObject::Create("Game")->AddComponent<PointerWatcher>();
    }
    // The name of the object the top-most hit belongs to, or "".
    std::string HitAt(glm::vec2 screen) {
        // Brings the canvases up to date so that a test can change the hierarchy or a sorting
        // order and ask for the hit at once, without stepping a frame.
        engine::EventSystem::UpdateCanvases();
        engine::Graphic* g = engine::EventSystem::current()->RaycastTop(screen);
        return g ? g->gameObject()->name() : "";
    }
    PointerWatcher* watcher_ = nullptr;
};

TEST_F(EventSystemTest, PressedButtonClicksOnReleaseAndTheGameSeesNothing) {
    engine::Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(MakeRect(canvas, "Lobby", {400, 400}), "BTN_Play", {100, 50});
    int clicks = 0, downs = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    button->onPointerDown.Subscribe([&] { ++downs; });
    // Press and release go into separate frames so that the state between them can be checked. The
    // button spans 100x50 about the middle, so (10, 10) is well inside it.
    input().PressPointer(Screen({10, 10}));
    Step();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 0);  // a click needs the release
    input().ReleasePointer(Screen({10, 10}));
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(watcher_->pressesSeen, 0);
    // Outside every element the press belongs to the game.
    Tap(Screen({300, 300}));
    EXPECT_EQ(watcher_->pressesSeen, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressByPathRoutesLikeAFinger) {
    engine::Canvas* canvas = MakeCanvas();
    Button* play = MakeButton(MakeRect(canvas, "Lobby", {400, 400}), "BTN_Play", {100, 50}, {0, 100});
    int clicks = 0;
    play->onClick.Subscribe([&] { ++clicks; });
    // The path starts at the canvas's name. The click has been delivered by the time the call
    // returns, so no Step is needed before counting.
    EXPECT_TRUE(engine::ui::PressButton("Canvas/Lobby/BTN_Play"));
    EXPECT_EQ(clicks, 1);

    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case refused[] = {
        {"not interactable", [&] { play->interactable = false; }},
        {"group forbids it",
         [&] { canvas->gameObject()->AddComponent<engine::CanvasGroup>()->interactable = false; }},
        {"hidden", [&] { play->gameObject()->SetActive(false); }},
        {"covered by a later sibling",
         [&] {
             // The cover is made last under the same parent, so it is drawn over BTN_Play. At
             // 400x400 it hides the button entirely, which spans x -50..50 and y 75..125.
             MakeButton(play->transform()->parent()->GetComponent<engine::RectTransform>(), "Cover",
                        {400, 400});
         }},
    };
    for (const Case& c : refused) {
        c.arrange();
        EXPECT_FALSE(engine::ui::PressButton("Canvas/Lobby/BTN_Play")) << c.what;
        // The count stays at the 1 from the successful press, so a refusal must also leave the
        // listeners uncalled.
        EXPECT_EQ(clicks, 1) << c.what;
    }
    EXPECT_FALSE(engine::ui::PressButton("Canvas/Lobby/Nothing"));
    EXPECT_FALSE(engine::ui::PressButton("NoCanvas/BTN_Play"));
}

TEST_F(EventSystemTest, TopMostGraphicIsHitFirst) {
    engine::Canvas* low = MakeCanvas("Low", 0);
    MakeButton(low, "LowFirst", {200, 200});
    MakeButton(low, "LowSecond", {100, 100});  // later sibling: drawn over the first
    EXPECT_EQ(HitAt(Screen({0, 0})), "LowSecond");
    // LowSecond reaches only 50 from the middle and LowFirst reaches 100, so at (80, 80) the lower
    // one is exposed.
    EXPECT_EQ(HitAt(Screen({80, 80})), "LowFirst");  // only the first reaches there

    engine::Canvas* high = MakeCanvas("High", 5);
    high->sortingOrder = 5;
    auto* overlay = MakeButton(high, "HighOverlay", {50, 50});
    // A canvas made before, with a higher order, still wins.
    low->sortingOrder = -1;
    EXPECT_EQ(HitAt(Screen({0, 0})), "HighOverlay");
    // High now has -2 against Low's -1. The sorting order decides before the order of creation, so
    // the canvas made later falls behind.
    high->sortingOrder = -2;
    EXPECT_EQ(HitAt(Screen({0, 0})), "LowSecond");
    high->sortingOrder = 5;

    auto* group = overlay->gameObject()->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;  // lets the pointer through to what lies below
    EXPECT_EQ(HitAt(Screen({0, 0})), "LowSecond");
    // Blocking is restored first, so that the next hit depends on the graphic's own raycastTarget
    // flag alone.
    group->blocksRaycasts = true;
    overlay->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(HitAt(Screen({0, 0})), "LowSecond");
    EXPECT_EQ(HitAt(Screen({500, 500})), "");
}

TEST_F(EventSystemTest, NestedGroupsAndIgnoreParentGroups) {
    engine::Canvas* canvas = MakeCanvas();
    auto* panel = MakeRect(canvas, "Panel", {300, 300});
    MakeButton(canvas, "Below", {300, 300});
    // Below was made after Panel and would cover it. Moving Panel to the end puts Inner on top, so
    // a hit on Below can only come from the outer group letting the pointer through.
    panel->transform()->SetAsLastSibling();
    auto* outer = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    outer->blocksRaycasts = false;
    outer->alpha = 0.5f;
    Button* inner = MakeButton(panel, "Inner", {100, 100});
    EXPECT_EQ(HitAt(Screen({0, 0})), "Below");
    auto* own = inner->gameObject()->AddComponent<engine::CanvasGroup>();
    own->alpha = 0.5f;
    // Alphas multiply up the chain: 0.5 * 0.5 = 0.25. Once the inner group ignores its parents,
    // only its own 0.5 counts, and the outer group's blocksRaycasts no longer applies to Inner
    // either.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.25f);
    own->ignoreParentGroups = true;
    EXPECT_EQ(HitAt(Screen({0, 0})), "Inner");
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.5f);
}

TEST_F(EventSystemTest, ReleaseElsewhereOrDraggingGivesNoClick) {
    engine::Canvas* canvas = MakeCanvas();
    auto* view = MakeRect(canvas, "Scroll", {400, 400});
    view->gameObject()->AddComponent<engine::Image>();
    // The content is twice as wide as the view, which leaves room to scroll sideways.
    auto* content = MakeRect(view, "Content", {800, 400});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    Button* item = MakeButton(content, "Item", {100, 100});
    Button* other = MakeButton(canvas, "Other", {50, 50}, {300, 300});
    int clicks = 0;
    item->onClick.Subscribe([&] { ++clicks; });
    other->onClick.Subscribe([&] { ++clicks; });

    input().PressPointer(Screen({0, 0}));
    Step();
    // Neither button may click: Item got the press but not the release, and Other got the release
    // but not the press. Both add to the same counter.
    input().ReleasePointer(Screen({300, 300}));  // released over another button
    Step();
    EXPECT_EQ(clicks, 0);

    input().PressPointer(Screen({0, 0}));
    Step();
    // Item reaches 50 to each side, so the pointer is still over it at -30. It is the drag that
    // cancels the click here, not leaving the button.
    input().MovePointer(Screen({-30, 0}));  // beyond the drag threshold: the scroll view takes it
    Step();
    EXPECT_TRUE(scroll->isDragging());
    input().ReleasePointer(Screen({-30, 0}));
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(watcher_->pressesSeen, 0);
}

TEST_F(EventSystemTest, PointerOverUiIsReported) {
    engine::Canvas* canvas = MakeCanvas();
    MakeButton(canvas, "Button", {100, 100});
    Step();
    // Hovering is enough: no button is pressed, and the answer is read after the Step that handles
    // the move.
    input().MovePointer(Screen({0, 0}));
    Step();
    EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());
    input().MovePointer(Screen({400, 0}));
    Step();
    EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ListenerThatDestroysItsButtonIsSafe) {
    engine::Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "Once", {100, 100});
    // DestroyImmediate removes the button while its own onPointerDown is still being raised, so
    // the dispatch returns to an object that is gone. The release that completes the tap then has
    // no button left to click.
    button->onPointerDown.Subscribe([button] { engine::DestroyImmediate(button->gameObject()); });
    Tap(Screen({0, 0}));
    EXPECT_EQ(engine::ui::FindByPath("Canvas/Once"), nullptr);
}

}  // namespace

namespace {

// Takes presses and drags for its children and notes what the event data names.
class DragPanel : public engine::Component, public engine::IPointerDownHandler, public engine::IDragHandler {
  public:
    // Held as Refs, which read empty once their object is destroyed, where a raw pointer would
    // dangle.
    engine::Ref<engine::GameObject> enteredAtDown, pressedAtDown;
    bool enterEmptyDuringDrag = false;
    int drags = 0;
    void OnPointerDown(engine::PointerEventData& event) override {
        enteredAtDown = event.pointerEnter;
        pressedAtDown = event.pointerPress;
    }
    // Reads pointerEnter afresh on each drag, since the copy taken at the press cannot show what
    // the event carries later. The flag keeps the result of the latest drag.
    void OnDrag(engine::PointerEventData& event) override {
        ++drags;
        enterEmptyDuringDrag = !event.pointerEnter;
    }
};

}  // namespace

TEST_F(EventSystemTest, EventDataReadsEmptyOnceThePressedObjectIsDestroyed) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* panel = MakeRect(canvas, "Panel", {400, 400});
    auto* handler = panel->gameObject()->AddComponent<DragPanel>();
    engine::RectTransform* card = MakeRect(panel, "Card", {100, 100});
    // Card has the graphic but no handler and Panel the handler but no graphic. The pointer
    // therefore enters Card, while the press climbs to Panel, and the event names two different
    // objects.
    card->gameObject()->AddComponent<engine::Image>();
    input().PressPointer(Screen({0, 0}));
    Step();
    EXPECT_EQ(handler->enteredAtDown.Get(), card->gameObject());
    EXPECT_EQ(handler->pressedAtDown.Get(), panel->gameObject());
    // The card goes mid-press; the drag that follows still carries the press's data.
    engine::DestroyImmediate(card->gameObject());
    input().MovePointer(Screen({60, 0}));
    Step();
    // At least one, because the test does not depend on how many drag calls a single move causes.
    EXPECT_GE(handler->drags, 1);
    EXPECT_TRUE(handler->enterEmptyDuringDrag) << "the event data still names the destroyed card";
}
