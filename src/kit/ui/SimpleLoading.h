// Reaches the one loading overlay from anywhere. The view is made from the
// "LoadingView" template on first use and survives scene loads; without it
// every request still calls its callback, so callers never hang.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Ref.h"
#include "kit/ui/LoadingView.h"

namespace QuillnestAssets::Loading {

class SimpleLoading {
  public:
    static SimpleLoading& Instance();

    bool IsShownFullOfScreen() const;
    bool IsShownPartOfScreen() const;
    void ShowFullScreen(float fadeInTime, std::function<void()> doneCallback);
    void HideFullScreen(float fadeOutTime, std::function<void()> doneCallback);
    void ShowPartOfScreen();
    void HidePartOfScreen();

    LoadingView* view() const { return _view.Get(); }

  private:
    SimpleLoading() = default;
    void CreateView();

    engine::Ref<LoadingView> _view;
    uint64_t engineSerial_ = 0;
};

}  // namespace QuillnestAssets::Loading
