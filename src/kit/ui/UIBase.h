// Base of every screen view. The buttons and toggles below a view (up to the
// next view down) are delivered to its OnButtonEvent and OnToggleEvent, which
// do nothing unless the view overrides them. The wiring happens when the view
// wakes and each time it is enabled; a derived view that overrides Awake or
// OnEnable calls the base, and one that adds controls later calls WireChildren.
#pragma once

#include <unordered_set>

#include "engine/Component.h"
#include "engine/Object.h"
#include "kit/ui/IClickEventable.h"

namespace Quillnest::UIv2 {

class UIBase : public engine::Component, public IClickEventable {
  public:
    void OnButtonEvent(engine::Button* /*button*/) override {}
    void OnToggleEvent(engine::Toggle* /*toggle*/) override {}

    // Connects controls that belong to this view and are not yet connected.
    void WireChildren();
    // The view a control belongs to: the nearest UIBase on it or above it.
    static UIBase* OwnerOf(const engine::Component* control);

    void Awake() override { WireChildren(); }
    void OnEnable() override { WireChildren(); }

  private:
    std::unordered_set<uint64_t> wired_;  // object ids of connected controls
};

}  // namespace Quillnest::UIv2
