// The user profile of this process: loaded once from the profile file, changed
// through the setters below and written back by Save() when something changed.
// The currency (coins in the lobby and shop, diamonds in the run) is `Coin`.
//
// Every accessor loads the profile first when it is not loaded yet, so no caller
// can meet a missing profile. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/profile/UserProfileDocument.h"
#include "engine/Event.h"

namespace Quillnest::Core {

class User {
  public:
    using UserData = UserProfileDocument;
    using ChangedCoinEvent = engine::Event<int32_t>;  // carries the new coin value
    using Clock = std::chrono::system_clock;

    static constexpr int SKIN_ID_MAX = UserData::SKIN_ID_MAX;
    static constexpr int BANNER_ID_MAX = UserData::BANNER_ID_MAX;
    static constexpr const char* FILE_NAME = "UserData";  // stored under its encoded name

    // Loads the profile if none is loaded. A missing file gives a new profile; an
    // unreadable one is moved aside and its backup tried first. A new or recovered
    // profile is written at once.
    static void Init();
    static bool IsInitialize();
    // Writes the profile when it changed. True when nothing needed writing or the
    // write succeeded; on failure the changes stay pending for the next Save.
    static bool Save();
    // Forgets the loaded profile and its pending changes without writing them, so the
    // next access reads the file again (a changed data folder, a test).
    static void Unload();
    static bool IsDirty();

    static int32_t Coin();
    static void SetCoin(int32_t value);  // below 0 stores 0; raises OnChangedCoinEvent
    static int32_t RoundCoin();
    static void SetRoundCoin(int32_t value);  // below 0 stores 0
    static int32_t Key();
    static void SetKey(int32_t value);  // below 0 stores 0
    static int32_t Stage();
    static void SetStage(int32_t value);
    static std::string NickName();
    static void SetNickName(std::string_view value);
    static std::string Country();
    static void SetCountry(std::string_view value);
    static int32_t Skin();
    static void SetSkin(int32_t value);
    static int32_t Item();
    static void SetItem(int32_t value);
    static bool IsCountryUnlocked();
    static void SetIsCountryUnlocked(bool value);
    static int32_t Color();
    static void SetColor(int32_t value);
    static int32_t AdImpressionCount();
    static void SetAdImpressionCount(int32_t value);
    static int32_t Score();
    static void SetScore(int32_t value);
    static int32_t LastRanking();
    static void SetLastRanking(int32_t value);
    static std::string FIREBASE_UID();
    static void SetFIREBASE_UID(std::string_view value);
    static bool IsRewardShown();
    static void SetIsRewardShown(bool value);
    static bool NoAds();
    static void SetNoAds(bool value);  // invokes RefreshNoAds only on a real change

    // Not persisted.
    static int32_t LastLoseCoin();
    static void SetLastLoseCoin(int32_t value);
    // When the last ad closed or rewarded; the time the class was first used until then.
    static Clock::time_point LastAdTime();
    static void SetLastAdTime(Clock::time_point value);

    static ChangedCoinEvent& OnChangedCoinEvent();
    static engine::VoidEvent& RefreshNoAds();

    // Per skin id. Reads give 0 / false for ids outside the lists (negative ones
    // included); writes to a negative id do nothing, and the lists grow with zeros
    // up to a larger id, at most to LIST_LENGTH_LIMIT entries.
    static int32_t GetSkinCnt(int skinID);
    static bool IsSkinFound(int skinID);
    static bool IsSkinUnlocked(int skinID);
    static void IncreaseSkinCnt(int skinID, int32_t val);
    static void SetSkinFound(int skinID);
    static void SetSkinUnlocked(int skinID);
    static void SetSkinUnlockedAll();

    // Per banner id; ids outside the lists read 0 and count nothing. The daily count
    // belongs to one calendar date and starts over on the next.
    static int32_t GetDailyBannerCount(int bannerID);
    static int32_t GetBannerCount(int bannerID);
    static void IncreaseBannerCount(int bannerID);
};

}  // namespace Quillnest::Core
