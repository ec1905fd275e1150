// A button that fires as the finger lands instead of when it lifts, at most
// once per half second of real time (so a frantic tapper cannot queue up
// clicks). The release does nothing.
#pragma once

#include "engine/ui/Button.h"

namespace Quillnest::UI {

class FastButton : public engine::Button {
  public:
    static constexpr float kRepeatSeconds = 0.5f;
    // Real time of the last click fired; far in the past until the first, so
    // a press right after start-up counts.
    float sec = -1.0e9f;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& /*event*/) override {}
};

}  // namespace Quillnest::UI
