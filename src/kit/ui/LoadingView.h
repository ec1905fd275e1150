// The loading overlay: a full-screen blind that fades in and out (one fade at
// a time; a fade cut short still calls its callback) and a small spinning
// indicator that gives way to the blind.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Routine.h"
#include "kit/ui/LoadingView_Base.h"

namespace QuillnestAssets::Loading {

class LoadingView : public LoadingView_Base {
  public:
    using Callback = std::function<void()>;

    bool IsShownFullOfScreen = false;
    bool IsShownPartOfScreen = false;

    void ShowFullScreen(float fadeInTime, Callback doneCallback);
    void HideFullScreen(float fadeOutTime, Callback doneCallback);
    void ShowPartOfScreen();
    void HidePartOfScreen();

    float loadingIconRotZ() const { return _loadingIconRotZ; }

    void Awake() override;
    void Update() override;

  private:
    void StopFade();
    void RunPending();
    void StartFade(float alphaDest, float duration);
    engine::Routine Co_Fade(float alphaDest, float duration, uint64_t fade);

    float _loadingIconRotZ = 0.f;
    engine::RoutineHandle _coFullScreen;
    // Counts fades started, so that a fade which ends inside StartCoroutine (a
    // duration of 0) and whose callback starts the next one cannot have the
    // next one's handle overwritten, or cleared, by its own.
    uint64_t _fadeCount = 0;
    Callback _fullOfScreenDoneCallback;
};

}  // namespace QuillnestAssets::Loading
