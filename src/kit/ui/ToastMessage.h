// Shows a toast from anywhere. The view is made from the "ToastMessageView"
// template when first needed (and again if it was destroyed) and survives
// scene loads; without a template the toast is skipped after one log line.
#pragma once

#include <string>

#include "kit/ui/ToastMessageView.h"

namespace QuillnestAssets {

class ToastMessage {
  public:
    static void Show(const std::string& message);
    // True when the view exists or could be made.
    static bool TryCreateView();
    static UI::ToastMessageView* view() { return _view.Get(); }

  private:
    static engine::Ref<UI::ToastMessageView> _view;
};

}  // namespace QuillnestAssets
