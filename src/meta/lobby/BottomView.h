// The lobby's upgrade buttons: the starting level of the character and the
// offline reward, each bought for coins or, once per stage number, by watching
// a rewarded video. A button that cannot be bought shows its off look and
// answers presses with a failure haptic.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"
#include "meta/lobby/BottomView_Base.h"

namespace Quillnest::Statics {
struct Upgrade;
}

namespace Kestrun::Lobby::UI {

class BottomView : public BottomView_Base {
  public:
    static constexpr const char* START_LEVEL_FX = "levelup_fx_02";
    static constexpr const char* OFFLINE_REWARD_FX = "levelup_fx_01";
    static constexpr const char* LEVEL_PREFIX = "等级.";
    static constexpr const char* MAX_TEXT = "MAX";

    int32_t _startLevelAmount = 1;
    int32_t _offlineRewardAmount = 1;
    std::shared_ptr<engine::Sprite> _notAffordableBg;
    std::shared_ptr<engine::Sprite> _startNotAffordableIcon;
    std::shared_ptr<engine::Sprite> _offlineNotAffordableIcon;
    std::shared_ptr<engine::Sprite> _notAffordableGemIcon;
    std::shared_ptr<engine::AudioClip> _upgradeSoundClip;
    bool _startLevelButtonOn = true;
    bool _offlineRewardButtonOn = false;

    void Init();
    void OnButtonEvent(engine::Button* button) override;

    bool startLevelAdOn() const { return _startLevelAdOn; }
    bool offlineRewardAdOn() const { return _offlineRewardAdOn; }
    int32_t currentStartLevel() const { return _currentStartLevel; }
    int32_t currentOfflineReward() const { return _currentOfflineReward; }
    bool upgradesOpen() const { return _upgradesOpen; }

  private:
    enum class Kind { StartLevel, OfflineReward };
    // One upgrade button's fields and elements, so both share one routine.
    struct Slot {
        Kind kind;
        bool& buttonOn;
        bool& adOn;
        int32_t& level;
        int32_t amount;
        engine::Button* button;
        engine::Image* redDot;
        engine::Image* icon;
        engine::Image* gemIcon;
        engine::RectTransform* priceBox;
        engine::RectTransform* adBox;
        engine::Text* levelText;
        engine::Text* costText;
        std::shared_ptr<engine::Sprite> offIcon;
    };
    Slot SlotOf(Kind kind);

    void Refresh(Kind kind);
    void RefreshBoth();
    void ShowOffLook(Slot& slot, const std::string& priceText);
    void Press(Kind kind);
    void OnVideoAnswer(Kind kind, int32_t stage, bool rewarded);
    void BuyOneLevel(Kind kind);
    void PlayLevelUpEffect(const char* fxName);
    static int32_t AdStageOf(Kind kind);

    bool _startLevelAdOn = false;
    bool _offlineRewardAdOn = false;
    bool _upgradesOpen = false;
    bool _videoPending = false;
    std::vector<const Quillnest::Statics::Upgrade*> _allStatics;
    int32_t _currentStartLevel = 1;
    int32_t _currentOfflineReward = 1;
};

}  // namespace Kestrun::Lobby::UI
