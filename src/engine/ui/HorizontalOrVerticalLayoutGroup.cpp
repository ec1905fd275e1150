/*
 * Lines children up in a row or a column. CalculateLayoutInput gathers the children's sizes into
 * per-axis totals, and SetLayout shares out the group's real size using them, so the calculation
 * must come first for an axis. Along the main axis children follow one another; across it each is
 * fitted by itself. Both passes get child sizes from ChildSizes, so measuring and placing use the
 * same rules.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (!control) {
        // An uncontrolled child keeps its own size; equal minimum and preferred values mean it is
        // never planned smaller.
        s.min = s.preferred = child->sizeDelta[axis];
    } else {
        s = LayoutUtility::GetSizes(child, axis);
    }
    // Raises the weight to at least 1 so the child takes part in sharing spare room; a weight of 3
    // stays 3.
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // True for the axis across the line: a vertical group gives true for axis 0 and false for axis
    // 1.
    const bool alongOther = isVertical() != (axis == 1);
    LayoutSizes total{pad, pad, 0.f};
    const auto children = RectChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes c = ChildSizes(children[i], axis);
        if (alongOther) {
            total.min = std::max(c.min + pad, total.min);
            total.preferred = std::max(c.preferred + pad, total.preferred);
            total.flexible = std::max(c.flexible, total.flexible);
        } else {
            // Gaps go between children only: three children with a spacing of 10 add 20.
            const float gap = i + 1 < children.size() ? spacing : 0.f;
            total.min += c.min + gap;
            total.preferred += c.preferred + gap;
            total.flexible += c.flexible;
        }
    }
    // Keeps the difference of the two totals, by which SetLayout divides, from going negative.
    total.preferred = std::max(total.min, total.preferred);
    totals_[axis] = total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    const float size = self->rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOther = isVertical() != (axis == 1);
    const auto children = RectChildren();
    if (alongOther) {
        const float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            const LayoutSizes c = ChildSizes(child, axis);
            // With 180 inside the padding, a child with minimum 50 and preferred 100 gets 100, or
            // 180 if it is flexible. With only 30 inside it still gets 50 and overflows.
            const float upper = std::max(c.min, c.flexible > 0.f ? size : c.preferred);
            const float required = std::clamp(inner, c.min, upper);
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is shifted within its cell: a child of 100 in a
                // cell of 180 with alignment 0.5 moves in by 40.
                const float inCell = (required - child->sizeDelta[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + inCell);
            }
        }
        return;
    }
    const LayoutSizes& total = totals_[axis];
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float perFlexible = 0.f;
    const float surplus = size - total.preferred;
    if (surplus > 0.f) {
        // Nobody can take the spare room, so the whole line is aligned as a block. The total
        // includes the padding, which is taken off first.
        if (total.flexible == 0.f)
            pos = GetStartOffset(axis, total.preferred - pad);
        else
            perFlexible = surplus / total.flexible;
    }
    // Between the minimum and preferred totals the children shrink together.
    float minToPreferred = 0.f;
    // Totals of 100 and 200 in a group of 150 give 0.5, so a child ranging from 40 to 80 gets 60.
    // Equal totals are skipped because they would divide by zero.
    if (total.min != total.preferred)
        minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f);
    for (RectTransform* child : children) {
        const LayoutSizes c = ChildSizes(child, axis);
        float childSize = c.min + (c.preferred - c.min) * minToPreferred;
        // A surplus of 60 over weights 1 and 2 is 20 per unit, so the children grow by 20 and 40.
        childSize += c.flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float inCell = (childSize - child->sizeDelta[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // shift those after it.
        pos += childSize + spacing;
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::HorizontalOrVerticalLayoutGroup, "engine::HorizontalOrVerticalLayoutGroup") {
    type.Base<engine::LayoutGroup>()
        .Field("spacing", &engine::HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &engine::HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &engine::HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &engine::HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &engine::HorizontalOrVerticalLayoutGroup::childControlHeight);
}
ENGINE_REGISTER_TYPE(engine::HorizontalLayoutGroup, "engine::HorizontalLayoutGroup") {
    type.Base<engine::HorizontalOrVerticalLayoutGroup>();
}
ENGINE_REGISTER_TYPE(engine::VerticalLayoutGroup, "engine::VerticalLayoutGroup") {
    type.Base<engine::HorizontalOrVerticalLayoutGroup>();
}
