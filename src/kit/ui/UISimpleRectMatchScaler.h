// Fits a rectangle into its parent's once, at start, by one uniform scale:
// matching the width, the height, or whichever overflows more (Expand).
#pragma once

#include "engine/Component.h"

namespace Quillnest::UI {

enum class EMatchMode { Width = 0, Height = 1, Expand = 2 };

class UISimpleRectMatchScaler : public engine::Component {
  public:
    EMatchMode _matchMode = EMatchMode::Expand;

    void Start() override;
};

}  // namespace Quillnest::UI
