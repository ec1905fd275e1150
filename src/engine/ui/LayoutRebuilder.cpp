#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/Transform.h"
#include "engine/detail/LiveList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The engine's live layout controllers, as components.
struct LiveControllers {
    explicit LiveControllers(Engine&) {}
    LiveList<Component> list;
};

// Live layout controllers of the branch in pre-order (parents before children).
std::vector<ILayoutController*> Controllers(RectTransform* root) {
    std::vector<ILayoutController*> out;
    std::vector<ILayoutController*> placing;  // one object's controllers that do not size it
    root->transform()->VisitDepthFirst([&](Transform& t) {
        GameObject* go = t.gameObject();
        // The walk starts at an active root and stops at inactive objects, so the
        // object's own flag says whether it is active in the hierarchy.
        if (!(&t == root->transform() ? go->activeInHierarchy() : go->activeSelf())) return false;
        // An object's controllers of its own size come before the others.
        placing.clear();
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->ComponentAt(i);
            if (!c->isActiveAndEnabled()) continue;
            if (auto* lc = ComponentCast<ILayoutController>(c))
                (lc->controlsOwnSize() ? out : placing).push_back(lc);
        }
        out.insert(out.end(), placing.begin(), placing.end());
        return true;
    });
    return out;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    const auto controllers = Controllers(root);
    for (int axis = 0; axis < 2; ++axis) {
        // Sizes from the leaves up, so a group sees its children's totals...
        for (auto it = controllers.rbegin(); it != controllers.rend(); ++it)
            (*it)->CalculateLayoutInput(axis);
        // ...then placement from the top down, so a child is placed inside its final parent.
        for (ILayoutController* c : controllers) c->SetLayout(axis);
    }
}

void LayoutRebuilder::Join(Component* controller) {
    if (Engine* e = Engine::Current()) e->Service<LiveControllers>().list.Add(controller);
}

void LayoutRebuilder::Leave(const Component* controller) {
    if (Engine* e = Engine::Current())
        if (auto* live = e->FindService<LiveControllers>()) live->list.Remove(controller);
}

std::vector<const Canvas*> LayoutRebuilder::CanvasesWithControllers() {
    std::vector<const Canvas*> out;
    Engine* e = Engine::Current();
    auto* live = e ? e->FindService<LiveControllers>() : nullptr;
    if (!live) return out;
    live->list.ForEach([&](Component& controller) {
        if (!controller.isActiveAndEnabled()) return;
        // The branch of the top-most canvas holds it (a nested canvas is no root).
        const Canvas* top = nullptr;
        for (Transform* t = controller.transform(); t; t = t->parent())
            if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) top = c;
        if (top && std::find(out.begin(), out.end(), top) == out.end()) out.push_back(top);
    });
    return out;
}

}  // namespace engine
