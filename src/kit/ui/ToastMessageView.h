// A short message that pops up and goes away by itself: the text is set and
// the view's animation is started with its "show" trigger. A new message
// during a running one restarts the animation with the new text.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/animation/Animator.h"
#include "kit/ui/ToastMessageView_Base.h"

namespace QuillnestAssets::UI {

class ToastMessageView : public ToastMessageView_Base {
  public:
    static constexpr const char* SHOW_TRIGGER = "show";

    engine::Ref<engine::Animator> _animator;

    void Show(const std::string& message);
    bool isPlayedAnyOne() const { return _isPlayedAnyOne; }

  private:
    bool _isPlayedAnyOne = false;
};

}  // namespace QuillnestAssets::UI
