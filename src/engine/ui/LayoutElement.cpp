/*
 * Registers the layout overrides by field name for reflection; LayoutUtility::GetSizes reads the
 * sizes, and LayoutUtility::TakesPart reads ignoreLayout.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(engine::LayoutElement, "engine::LayoutElement") {
    type.Field("ignoreLayout", &engine::LayoutElement::ignoreLayout)
        .Field("minWidth", &engine::LayoutElement::minWidth)
        .Field("minHeight", &engine::LayoutElement::minHeight)
        .Field("preferredWidth", &engine::LayoutElement::preferredWidth)
        .Field("preferredHeight", &engine::LayoutElement::preferredHeight)
        .Field("flexibleWidth", &engine::LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &engine::LayoutElement::flexibleHeight);
}
