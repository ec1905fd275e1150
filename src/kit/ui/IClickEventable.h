// What a view offers the buttons and toggles that belong to it: one call per
// press or change, so a view handles all of its controls in one place.
#pragma once

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace Quillnest::UIv2 {

class IClickEventable {
  public:
    virtual ~IClickEventable() = default;
    virtual void OnButtonEvent(engine::Button* button) = 0;
    virtual void OnToggleEvent(engine::Toggle* toggle) = 0;
};

}  // namespace Quillnest::UIv2
