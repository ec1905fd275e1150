// Overrides the sizes an element offers to the layout group around it. A value
// below 0 means "no opinion" and leaves the element's own (text, image, nested
// group) in force; ignoreLayout takes the element out of its group entirely.
#pragma once

#include "engine/Component.h"

namespace engine {

class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    float minWidth = -1.f, minHeight = -1.f;
    float preferredWidth = -1.f, preferredHeight = -1.f;
    float flexibleWidth = -1.f, flexibleHeight = -1.f;
};

}  // namespace engine
