// A hand-test bench for the loading overlay: keys 1 and 2 fade the full-screen
// blind in and out, 4 and 5 show and hide the partial indicator. Its test
// button is stripped of every listener and given one that does nothing, so a
// click on it only shows that the blind swallows the pointer.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace QuillnestAssets::Loading {

class TestMain : public engine::Component {
  public:
    static constexpr float FADE_TIME = 0.25f;

    engine::Ref<engine::Button> BTN_Test;  // editor-set

    void Start() override;
    void Update() override;
};

}  // namespace QuillnestAssets::Loading
