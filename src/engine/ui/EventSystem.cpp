/*
 * Runs the UI's share of a frame in two steps: pointer routing in the input phase and canvas
 * layout in the late update phase. A press is a small state machine: BeginPress picks the down,
 * click and drag handlers, MovePress decides when the press turns into a drag, and EndPress
 * delivers the closing events and clears the state. These steps share one event data object, so
 * they must run in that order. Press drives the same steps from code instead of from the input
 * device.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The first live component implementing I on `object` or above it.
template <class I>
Component* FindHandler(GameObject* object) {
    // The nearest object wins, and on one object the component order decides. The result is a
    // Component, not an I, so it can be kept in a Ref and compared with other handlers; callers
    // cast it back.
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->ComponentAt(i);
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c)) return c;
        }
    }
    return nullptr;
}

// The handler I on exactly this object (a drag's begin and end go where the drag goes).
template <class I>
I* HandlerOn(Component* anchor) {
    // Accepting null lets callers pass a handler that was not found or is gone.
    if (!anchor) return nullptr;
    GameObject* go = anchor->gameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        if (c->isActiveAndEnabled())
            if (I* h = dynamic_cast<I*>(c)) return h;
    }
    return nullptr;
}

// Masks above a graphic clip it: outside their rectangles it cannot be hit.
bool InsideMasks(const Graphic& g, glm::vec2 screenPoint) {
    // Starts at the parent, so a mask on the graphic's own object does not clip it.
    for (Transform* t = g.transform()->parent(); t; t = t->parent()) {
        const RectMask2D* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        glm::vec2 local;
        // One failing mask is enough to reject the point. A point that cannot be brought into the
        // mask's local space counts as outside.
        if (!rt || !rt->ScreenPointToLocalPoint(screenPoint, local) || !rt->rect().Contains(local))
            return false;
    }
    return true;
}

// Nested canvases are left out because RaycastTop reaches their graphics through the children of
// the root.
std::vector<Canvas*> RootCanvasesTopFirst() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::ActiveCanvases())
        if (c->isRootCanvas() && c->gameObject()->activeInHierarchy()) roots.push_back(c);
    // Later-enabled canvases of equal order sit on top of earlier ones.
    std::reverse(roots.begin(), roots.end());
    // The sort must be stable to keep the reversed order among equals. Canvases enabled as A (0),
    // B (5), C (0) are reversed to C, B, A and end as B, C, A.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return roots;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    engine.Service<InputDevice>();  // its poll must run before this system reads it
    inputSystem_ = engine.AddSystem(FramePhase::Input, [this] { Process(); });
    layoutSystem_ = engine.AddSystem(FramePhase::LateUpdate, [] { UpdateCanvases(); });
}

EventSystem::~EventSystem() {
    // The input callback captures this object, so it must not outlive it.
    engine_.RemoveSystem(inputSystem_);
    engine_.RemoveSystem(layoutSystem_);
}

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? &e->Service<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
    EventSystem* es = current();
    if (!es) return false;
    // The first question in a frame casts and later ones reuse the answer. Process fills the same
    // cache, so a frame with a press needs no second cast.
    if (es->overFrame_ != Time::FrameCount()) {
        es->overFrame_ = Time::FrameCount();
        es->pointerOver_ = es->RaycastTop(es->engine_.Service<InputDevice>().pointerPosition()) != nullptr;
    }
    return es->pointerOver_;
}

Graphic* EventSystem::RaycastTop(glm::vec2 screenPoint) const {
    for (Canvas* canvas : RootCanvasesTopFirst()) {
        std::vector<Graphic*> graphics = canvas->gameObject()->GetComponentsInChildren<Graphic>();
        // Pre-order puts later siblings (drawn over earlier ones) later: test from the back.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            // The walks up the hierarchy come after the plain flag tests, which reject a graphic
            // at less cost.
            if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
            if (!g->Raycast(screenPoint) || !InsideMasks(*g, screenPoint)) continue;
            return g;
        }
    }
    return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    // Stored before the callbacks, so a handler that asks for the current selection already sees
    // the new one.
    selected_ = object;
    if (old)
        if (auto* h = dynamic_cast<IDeselectHandler*>(FindHandler<IDeselectHandler>(old))) h->OnDeselect();
    if (object)
        if (auto* h = dynamic_cast<ISelectHandler*>(FindHandler<ISelectHandler>(object))) h->OnSelect();
}

void EventSystem::Process() {
    InputDevice& input = engine_.Service<InputDevice>();
    const glm::vec2 position = input.pointerPosition();
    const bool down = input.ButtonDown(0);
    const bool up = input.ButtonUp(0);
    // With no press starting, ending or lasting there is nothing to route, and the raycast is
    // saved.
    if (!down && !up && !pressing_) return;
    GameObject* hit = nullptr;
    if (Graphic* g = RaycastTop(position)) hit = g->gameObject();
    overFrame_ = Time::FrameCount();
    pointerOver_ = hit != nullptr;
    if (down) BeginPress(hit, position);
    // A press that hit no graphic leaves this false, so the pointer stays unclaimed and the game
    // can use it.
    if (!pressing_) return;
    input.ClaimPointer();
    // Runs before EndPress even on the release frame: over a drag handler, a pointer that jumps 50
    // pixels and lifts in one frame becomes a drag, not a click.
    MovePress(position);
    if (up) EndPress(hit, position);
}

bool EventSystem::Press(glm::vec2 screenPoint) {
    // Layout comes first so that the hit test works on current rectangles, without waiting for the
    // late update phase.
    UpdateCanvases();
    Graphic* g = RaycastTop(screenPoint);
    if (!g) return false;
    BeginPress(g->gameObject(), screenPoint);
    // The down handler may have ended this press already, for instance by calling Press itself; a
    // second release must not follow.
    if (!pressing_) return true;
    Graphic* still = RaycastTop(screenPoint);  // the down handler may have changed the screen
    EndPress(still ? still->gameObject() : nullptr, screenPoint);
    return true;
}

void EventSystem::BeginPress(GameObject* hit, glm::vec2 position) {
    pressing_ = false;
    dragging_ = false;
    clickCancelled_ = false;
    downHandler_ = clickHandler_ = dragHandler_ = nullptr;
    if (!hit) {
        SetSelectedGameObject(nullptr);  // a press on the game ends any edit
        return;
    }
    pressing_ = true;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;
    data_.pointerEnter = hit;
    downHandler_ = FindHandler<IPointerDownHandler>(hit);
    clickHandler_ = FindHandler<IPointerClickHandler>(hit);
    dragHandler_ = FindHandler<IDragHandler>(hit);
    // The down handler's object counts as the pressed one, and the click handler's stands in when
    // there is none. Selection thus goes to the control rather than to the label that was hit, and
    // is cleared when neither exists.
    Component* press = downHandler_ ? downHandler_.Get() : clickHandler_.Get();
    data_.pointerPress = press ? press->gameObject() : nullptr;
    SetSelectedGameObject(data_.pointerPress);
    if (Component* h = downHandler_.Get()) dynamic_cast<IPointerDownHandler*>(h)->OnPointerDown(data_);
    // Sent at the press itself, before it is known whether the pointer will move far enough to
    // drag.
    if (auto* init = HandlerOn<IInitializePotentialDragHandler>(dragHandler_.Get()))
        init->OnInitializePotentialDrag(data_);
}

void EventSystem::MovePress(glm::vec2 position) {
    // Must be taken before the stored position is overwritten on the next line.
    data_.delta = position - data_.position;
    data_.position = position;
    Component* drag = dragHandler_.Get();
    if (!drag) return;
    // Distance is measured from the press, not from the last frame, so slow movement adds up: at 4
    // pixels a frame in one direction, a threshold of 10 is passed on the third frame.
    if (!dragging_ && glm::length(position - data_.pressPosition) >= dragThreshold) {
        dragging_ = data_.dragging = true;
        // A drag takes the press away from a button under it: it gets its up, never a click.
        if (Component* press = downHandler_.Get(); press && press->gameObject() != drag->gameObject()) {
            if (auto* upHandler = HandlerOn<IPointerUpHandler>(press)) upHandler->OnPointerUp(data_);
            clickCancelled_ = true;
        }
        // Covers a click handler with no down handler beside it. When click and drag sit on the
        // same object nothing is cancelled here, but EndPress still withholds the click because a
        // drag is running.
        if (clickHandler_ && clickHandler_->gameObject() != drag->gameObject()) clickCancelled_ = true;
        if (auto* begin = HandlerOn<IBeginDragHandler>(drag)) begin->OnBeginDrag(data_);
    }
    // A pointer at rest sends no drag events. The handler is fetched again because the callbacks
    // above may have changed it.
    if (dragging_ && data_.delta != glm::vec2(0.f))
        if (Component* d = dragHandler_.Get()) dynamic_cast<IDragHandler*>(d)->OnDrag(data_);
}

void EventSystem::EndPress(GameObject* hit, glm::vec2 position) {
    data_.position = position;
    data_.pointerEnter = hit;
    if (!clickCancelled_)
        if (auto* upHandler = HandlerOn<IPointerUpHandler>(downHandler_.Get())) upHandler->OnPointerUp(data_);
    // A click is a press and a release over the same control.
    Component* click = clickHandler_.Get();
    // The handler is looked up again from the release point, so pressing a button's label and
    // releasing on its icon still clicks if both lead to the same component. Releasing over
    // nothing finds null and gives no click.
    if (click && !clickCancelled_ && !dragging_ && FindHandler<IPointerClickHandler>(hit) == click)
        dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(data_);
    if (dragging_)
        if (auto* end = HandlerOn<IEndDragHandler>(dragHandler_.Get())) end->OnEndDrag(data_);
    pressing_ = dragging_ = false;
    data_.dragging = false;
    downHandler_ = clickHandler_ = dragHandler_ = nullptr;
}

void EventSystem::UpdateCanvases() {
    // A branch without a live layout controller has nothing to lay out.
    const std::vector<const Canvas*> withControllers = LayoutRebuilder::CanvasesWithControllers();
    // The list is returned by value, so canvases enabled or disabled during layout do not disturb
    // this loop.
    for (Canvas* c : Canvas::ActiveCanvases()) {
        if (!c->gameObject()->activeInHierarchy() || !c->isRootCanvas()) continue;
        RectTransform* rt = c->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        if (std::find(withControllers.begin(), withControllers.end(), c) != withControllers.end())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        // Also runs for canvases that had nothing to lay out; for the others it follows the
        // rebuild, so it starts from the new sizes.
        RectTransform::SyncRootCanvas(rt, *c);
    }
}

}  // namespace engine
