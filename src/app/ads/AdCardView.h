// The full-screen ad card the desktop ad service puts over the game: the word
// "Advertisement", a house ad for Kestrun itself, a countdown, and a close
// button that the service reveals after a few seconds. Rewarded videos also
// show how long until the reward. Drawn with the engine's UI model only.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Quillnest::Ads {

enum class AdCardKind { Interstitial, RewardedVideo };

class AdCardView {
  public:
    // Above every game canvas, and above the banner.
    static constexpr int SORTING_ORDER = 32000;

    AdCardView() = default;
    ~AdCardView();
    AdCardView(const AdCardView&) = delete;
    AdCardView& operator=(const AdCardView&) = delete;

    std::function<void()> onClose;    // the close button was pressed
    std::function<void()> onClickAd;  // the house ad itself was pressed

    void Open(AdCardKind kind);
    void Close();
    bool IsOpen() const;

    void SetSecondsLeft(int seconds);
    // Rewarded videos: the share of the video watched, 0..1.
    void SetProgress(float watched);
    void SetRewardEarned();
    void SetCloseVisible(bool visible);
    bool IsCloseVisible() const;

    // Presses the close button or the ad as a player would; false when it is not there.
    bool PressClose();
    bool PressAd();

    engine::GameObject* root() const { return _root.Get(); }
    std::string countdownText() const;
    std::string statusText() const;

  private:
    void Build();

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::Text> _status;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::GameObject> _progressBack;
    engine::Ref<engine::Button> _close;
    engine::Ref<engine::Button> _cta;
};

}  // namespace Quillnest::Ads
