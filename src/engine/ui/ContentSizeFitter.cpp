/*
 * Sets its own rectangle to the minimum or preferred size that its content reports. It belongs to
 * the layout rebuilder while enabled, and SetLayout handles one axis per call, with 0 as the
 * horizontal one.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/Reflect.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::Join(this);
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::Leave(this);
}

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // An unconstrained axis is left untouched, so the fitter can drive the height alone while
    // something else decides the width.
    if (!rt || mode == FitMode::Unconstrained) return;
    const LayoutSizes s = LayoutUtility::GetSizes(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? s.min : s.preferred);
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FitMode, {engine::FitMode::Unconstrained, "Unconstrained"},
                  {engine::FitMode::MinSize, "MinSize"}, {engine::FitMode::PreferredSize, "PreferredSize"});

ENGINE_REGISTER_TYPE(engine::ContentSizeFitter, "engine::ContentSizeFitter") {
    type.Field("horizontalFit", &engine::ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &engine::ContentSizeFitter::verticalFit);
}
