// Lines children up in a row (horizontal) or a column (vertical), with
// padding and spacing; optionally sizes them (control child size) and spreads
// spare room over them (force expand).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

  protected:
    virtual bool isVertical() const = 0;

  private:
    LayoutSizes ChildSizes(const RectTransform* child, int axis) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  protected:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  protected:
    bool isVertical() const override { return true; }
};

}  // namespace engine
