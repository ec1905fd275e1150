// Sizes its own rectangle to what its content asks for (a text's preferred
// size, a layout group's total), per axis.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component, public ILayoutController {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
    bool controlsOwnSize() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
