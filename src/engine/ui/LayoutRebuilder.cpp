#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Live layout controllers of the branch in pre-order (parents before children).
std::vector<ILayoutController*> Controllers(RectTransform* root) {
    std::vector<ILayoutController*> out;
    root->transform()->VisitDepthFirst([&](Transform& t) {
        GameObject* go = t.gameObject();
        if (!go->activeInHierarchy()) return false;
        for (bool ownSize : {true, false}) {
            for (size_t i = 0; i < go->ComponentCount(); ++i) {
                Component* c = go->ComponentAt(i);
                if (!c->isActiveAndEnabled()) continue;
                auto* lc = dynamic_cast<ILayoutController*>(c);
                if (lc && lc->controlsOwnSize() == ownSize) out.push_back(lc);
            }
        }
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

}  // namespace engine
