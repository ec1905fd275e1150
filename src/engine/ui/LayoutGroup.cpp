/*
 * Gives layout groups their common ground: membership in the rebuilder while enabled, the list of
 * children that count, and the arithmetic of padding and alignment. For a derived group,
 * RectChildren says whom to place, GetStartOffset where the block begins, and SetChildAlongAxis
 * writes one child's place. Positions are measured from the group's left or top edge and become
 * pivot-based anchored positions only in that last step.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::OnEnable() {
    LayoutRebuilder::Join(this);
}

void LayoutGroup::OnDisable() {
    LayoutRebuilder::Leave(this);
}

RectTransform* LayoutGroup::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        RectTransform* r = t->GetChild(i)->gameObject()->GetComponent<RectTransform>();
        // TakesPart also turns down null, so children without a RectTransform drop out here.
        if (LayoutUtility::TakesPart(r)) out.push_back(r);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so 5 %
    // 3 = 2 gives 1 across, and 5 / 3 = 1 gives 0.5 down.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rectTransform()->rect().size()[axis];
    // Width 200, padding 10 on both sides and a block of 100 leave 80; centred, the block starts
    // at 10 + 40 = 50. A negative surplus makes a centred block overhang evenly.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // The size must be set first, as the other overload reads it back from sizeDelta.
    child->sizeDelta[axis] = size;
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    // Children are anchored at the group's top-left corner; y grows downwards
    // in layout terms, so it is negated in the parent's space.
    child->anchorMin = glm::vec2(0.f, 1.f);
    child->anchorMax = glm::vec2(0.f, 1.f);
    const float size = child->sizeDelta[axis];
    // The pivot is placed, not the edge: pos 10, size 40 and pivot 0.5 give 30 on x and -30 on y.
    child->anchoredPosition[axis] =
        axis == 0 ? pos + size * child->pivot[axis] : -pos - size * (1.f - child->pivot[axis]);
}

}  // namespace engine

ENGINE_ENUM_NAMES(
    engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
    {engine::TextAnchor::UpperCenter, "UpperCenter"}, {engine::TextAnchor::UpperRight, "UpperRight"},
    {engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
    {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
    {engine::TextAnchor::LowerCenter, "LowerCenter"}, {engine::TextAnchor::LowerRight, "LowerRight"});

ENGINE_REGISTER_TYPE(engine::RectOffset, "engine::RectOffset") {
    type.Field("left", &engine::RectOffset::left)
        .Field("right", &engine::RectOffset::right)
        .Field("top", &engine::RectOffset::top)
        .Field("bottom", &engine::RectOffset::bottom);
}

ENGINE_REGISTER_TYPE(engine::LayoutGroup, "engine::LayoutGroup") {
    type.Field("padding", &engine::LayoutGroup::padding)
        .Field("childAlignment", &engine::LayoutGroup::childAlignment);
}
