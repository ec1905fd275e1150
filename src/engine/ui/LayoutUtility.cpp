/*
 * Decides whether an element counts in its parent's layout and which sizes it offers. GetSizes
 * takes the largest request among the element's groups and graphics, then lets an enabled
 * LayoutElement override each value. Group totals are only read here, so a nested group must have
 * run CalculateLayoutInput for that axis beforehand.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool LayoutUtility::TakesPart(const RectTransform* rect) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
    const LayoutElement* e = rect->gameObject()->GetComponent<LayoutElement>();
    return !(e && e->enabled() && e->ignoreLayout);
}

LayoutSizes LayoutUtility::GetSizes(const RectTransform* rect, int axis) {
    LayoutSizes s;
    if (!rect || (axis != 0 && axis != 1)) return s;
    const GameObject* go = rect->gameObject();
    for (const LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
        if (!g->isActiveAndEnabled()) continue;
        const LayoutSizes& t = g->totalSizes(axis);
        s.min = std::max(s.min, t.min);
        s.preferred = std::max(s.preferred, t.preferred);
        s.flexible = std::max(s.flexible, t.flexible);
    }
    for (const Graphic* gr : go->GetComponents<Graphic>()) {
        if (!gr->isActiveAndEnabled()) continue;
        s.preferred = std::max(s.preferred, gr->preferredSize()[axis]);
    }
    if (const LayoutElement* e = go->GetComponent<LayoutElement>(); e && e->enabled()) {
        const float min = axis == 0 ? e->minWidth : e->minHeight;
        const float pref = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float flex = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // Zero is a real override; only a negative value leaves the merged size alone.
        if (min >= 0.f) s.min = min;
        if (pref >= 0.f) s.preferred = pref;
        if (flex >= 0.f) s.flexible = flex;
    }
    // Done last, since an override may part the two: min 50 with preferred 30 ends as 50 and 50.
    s.preferred = std::max(s.min, s.preferred);
    return s;
}

}  // namespace engine
