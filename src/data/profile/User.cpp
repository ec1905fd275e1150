/*
 * Holds the one loaded profile of the process and gives static access to its values. Accessors
 * reach it through Profile(), which runs Init() first, so the first use reads the file or creates
 * a new profile. Setters change the document in memory and mark it dirty; nothing reaches the disk
 * until Save() runs, which writes only a dirty profile. The events, the last lost coins and the
 * last ad time sit beside the document in the same state object, so they need no loaded profile
 * and outlast Unload().
 */
#include "data/profile/User.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "data/profile/FileSaveUtil.h"
#include "data/profile/LocalClock.h"
#include "data/profile/UserProfileJson.h"
#include "engine/Log.h"

namespace Quillnest::Core {
namespace {

using Doc = UserProfileDocument;

// `profile` is empty until Init() fills it and again after Unload(). `dirty` speaks for that
// document only; the fields after it are never written to the file.
struct UserState {
    std::optional<Doc> profile;
    bool dirty = false;
    int32_t lastLoseCoin = 0;
    User::Clock::time_point lastAdTime = User::Clock::now();  // "first use of the class"
    User::ChangedCoinEvent changedCoin;
    engine::VoidEvent refreshNoAds;
};

UserState& State() {
    static UserState* state = new UserState();  // process-wide, never freed (listeners may outlive statics)
    return *state;
}

// The reference points into the optional in State(), so it must not be kept across Unload(), which
// destroys the document.
Doc& Profile() {
    User::Init();
    return *State().profile;
}

void MarkDirty() {
    State().dirty = true;
}

// Adds in 64 bits and clamps back: 2147483647 + 1 gives 2147483648, which is returned as
// 2147483647 instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

template <class List>
bool InList(const List& list, int id) {
    return id >= 0 && static_cast<size_t>(id) < list.size();
}

// Makes room for a skin id in all three skin lists together, so one id keeps
// meaning one slot in each. False (with a line naming the caller) for an id that
// is negative or beyond the bound.
bool MakeSkinSlot(Doc& p, int id, const char* op) {
    if (id < 0 || static_cast<size_t>(id) >= Doc::LIST_LENGTH_LIMIT) {
        engine::Log::Warning(std::string("[User.") + op +
                             "] 사용할 수 없는 스킨 id 입니다. id: " + std::to_string(id));
        return false;
    }
    const size_t need = static_cast<size_t>(id) + 1;
    // Each list is resized only when it is too short, since resizing a longer one would cut off
    // its last entries. Id 150 needs 151 entries, so lists of 101 gain 50 slots of 0 or false.
    if (p.skin_piece_cnt.size() < need) p.skin_piece_cnt.resize(need, 0);
    if (p.skin_unlock.size() < need) p.skin_unlock.resize(need, false);
    if (p.skin_find.size() < need) p.skin_find.resize(need, false);
    return true;
}

int TodayKey() {
    return LocalClock::Now().DateKey();
}

// The daily count of a banner belongs to the date stored beside it; on another
// date it starts over. True when it did.
bool RollDailyBanner(Doc& p, size_t id) {
    // Both daily lists are indexed without a check, so the caller must have tested the id. The
    // dates are compared for equality, so a clock set back to an earlier date starts the count
    // over as well.
    const int today = TodayKey();
    if (p.banner_daily_time[id] == today) return false;
    p.banner_daily_cnt[id] = 0;
    p.banner_daily_time[id] = today;
    return true;
}

// Only createTime is filled in here; updateTime gets its value when Save() writes the profile.
Doc NewProfile() {
    Doc p;
    p.createTime = FormatGeneralDateTime(LocalClock::Now());
    return p;
}

}  // namespace

// Works on State() directly, because Profile() calls this method. Whichever way it goes, a profile
// is in place on return, even if writing it failed.
void User::Init() {
    UserState& s = State();
    if (s.profile) return;

    std::optional<Doc> parsed;
    // The callback tells the reader whether the text is a usable profile and leaves the result in
    // `parsed`, so the text need not be parsed a second time.
    const FileLoadResult read = FileSaveUtil::Read(FILE_NAME, true, true, [&parsed](const std::string& text) {
        parsed = UserProfileJson::Read(text);
        return parsed.has_value();
    });
    if (read.status == FileLoadStatus::Ok && parsed) {
        s.profile = std::move(*parsed);
        s.dirty = false;
        // A profile recovered from the backup becomes the current file again at once.
        if (read.fromBackup) {
            // Save() returns early on a clean profile, so the flag has to be raised for the
            // recovered one to be written.
            s.dirty = true;
            Save();
        }
        return;
    }
    if (read.status == FileLoadStatus::Unreadable)
        engine::Log::Error("[User.Init] 프로필을 읽을 수 없어 새 프로필을 만듭니다.");
    // The profile is assigned and marked dirty before Save(), which would otherwise find nothing
    // to write. If the write fails, the new profile stays in use and dirty.
    s.profile = NewProfile();
    s.dirty = true;
    Save();
}

bool User::IsInitialize() {
    return State().profile.has_value();
}

// Does not load a profile: with none in memory it returns true and touches no file.
bool User::Save() {
    UserState& s = State();
    if (!s.profile || !s.dirty) return true;
    // Stamped before the document is turned into text, so the file carries the time of its own
    // save.
    s.profile->updateTime = FormatGeneralDateTime(LocalClock::Now());
    if (!FileSaveUtil::Save(FILE_NAME, UserProfileJson::Write(*s.profile), true, true)) return false;
    // Cleared only after a successful write, so a failed one is tried again by the next Save().
    s.dirty = false;
    return true;
}

void User::Unload() {
    State().profile.reset();
    State().dirty = false;
}

bool User::IsDirty() {
    return State().dirty;
}

int32_t User::Coin() {
    return Profile().coin;
}
// The value is stored and marked before the event goes out, so a listener that calls Coin() sees
// the new balance. The event carries the stored value, so SetCoin(-5) reports 0, and it is raised
// even when the balance stays the same.
void User::SetCoin(int32_t value) {
    Profile().coin = std::max(0, value);
    MarkDirty();
    State().changedCoin.Invoke(Profile().coin);
}
int32_t User::RoundCoin() {
    return Profile().roundCoin;
}
void User::SetRoundCoin(int32_t value) {
    Profile().roundCoin = std::max(0, value);
    MarkDirty();
}
int32_t User::Key() {
    return Profile().key;
}
void User::SetKey(int32_t value) {
    Profile().key = std::max(0, value);
    MarkDirty();
}
int32_t User::Stage() {
    return Profile().stage;
}
void User::SetStage(int32_t value) {
    Profile().stage = value;
    MarkDirty();
}
std::string User::NickName() {
    return Profile().nick_name;
}
void User::SetNickName(std::string_view value) {
    Profile().nick_name = value;
    MarkDirty();
}
std::string User::Country() {
    return Profile().country;
}
void User::SetCountry(std::string_view value) {
    Profile().country = value;
    MarkDirty();
}
int32_t User::Skin() {
    return Profile().skin;
}
void User::SetSkin(int32_t value) {
    Profile().skin = value;
    MarkDirty();
}
int32_t User::Item() {
    return Profile().item;
}
void User::SetItem(int32_t value) {
    Profile().item = value;
    MarkDirty();
}
bool User::IsCountryUnlocked() {
    return Profile().is_country_unlocked;
}
void User::SetIsCountryUnlocked(bool value) {
    Profile().is_country_unlocked = value;
    MarkDirty();
}
int32_t User::Color() {
    return Profile().color;
}
void User::SetColor(int32_t value) {
    Profile().color = value;
    MarkDirty();
}
int32_t User::AdImpressionCount() {
    return Profile().adimpressionCount;
}
void User::SetAdImpressionCount(int32_t value) {
    Profile().adimpressionCount = value;
    MarkDirty();
}
int32_t User::Score() {
    return Profile().score;
}
void User::SetScore(int32_t value) {
    Profile().score = value;
    MarkDirty();
}
int32_t User::LastRanking() {
    return Profile().last_ranking;
}
void User::SetLastRanking(int32_t value) {
    Profile().last_ranking = value;
    MarkDirty();
}
std::string User::FIREBASE_UID() {
    return Profile().fb_id;
}
void User::SetFIREBASE_UID(std::string_view value) {
    Profile().fb_id = value;
    MarkDirty();
}
bool User::IsRewardShown() {
    return Profile().is_reward_shown;
}
void User::SetIsRewardShown(bool value) {
    Profile().is_reward_shown = value;
    MarkDirty();
}
bool User::NoAds() {
    return Profile().no_ads;
}
void User::SetNoAds(bool value) {
    // Setting the same value again neither makes the profile dirty nor wakes the listeners.
    if (Profile().no_ads == value) return;
    Profile().no_ads = value;
    MarkDirty();
    State().refreshNoAds.Invoke();
}

// This value and the last ad time go through State(), so using them does not load the profile, and
// setting them does not mark it dirty.
int32_t User::LastLoseCoin() {
    return State().lastLoseCoin;
}
void User::SetLastLoseCoin(int32_t value) {
    State().lastLoseCoin = value;
}
User::Clock::time_point User::LastAdTime() {
    return State().lastAdTime;
}
void User::SetLastAdTime(Clock::time_point value) {
    State().lastAdTime = value;
}

// The event belongs to the process-wide state, not to the profile, so subscriptions stay in place
// across Unload() and a reload.
User::ChangedCoinEvent& User::OnChangedCoinEvent() {
    return State().changedCoin;
}
engine::VoidEvent& User::RefreshNoAds() {
    return State().refreshNoAds;
}

int32_t User::GetSkinCnt(int skinID) {
    const Doc& p = Profile();
    return InList(p.skin_piece_cnt, skinID) ? p.skin_piece_cnt[static_cast<size_t>(skinID)] : 0;
}
bool User::IsSkinFound(int skinID) {
    const Doc& p = Profile();
    return InList(p.skin_find, skinID) && p.skin_find[static_cast<size_t>(skinID)];
}
bool User::IsSkinUnlocked(int skinID) {
    const Doc& p = Profile();
    return InList(p.skin_unlock, skinID) && p.skin_unlock[static_cast<size_t>(skinID)];
}
void User::IncreaseSkinCnt(int skinID, int32_t val) {
    Doc& p = Profile();
    if (!MakeSkinSlot(p, skinID, "IncreaseSkinCnt")) return;
    // The reference is taken after MakeSkinSlot, whose resize may move the list's storage.
    int32_t& count = p.skin_piece_cnt[static_cast<size_t>(skinID)];
    count = SaturatingAdd(count, val);
    MarkDirty();
}
void User::SetSkinFound(int skinID) {
    Doc& p = Profile();
    if (!MakeSkinSlot(p, skinID, "SetSkinFound")) return;
    p.skin_find[static_cast<size_t>(skinID)] = true;
    MarkDirty();
}
void User::SetSkinUnlocked(int skinID) {
    Doc& p = Profile();
    if (!MakeSkinSlot(p, skinID, "SetSkinUnlocked")) return;
    p.skin_unlock[static_cast<size_t>(skinID)] = true;
    MarkDirty();
}
void User::SetSkinUnlockedAll() {
    Doc& p = Profile();
    // Only the slots that exist now are set. In a list of 101 entries id 150 has no slot, and one
    // added later starts out locked. Whether a skin was found is left as it is.
    std::fill(p.skin_unlock.begin(), p.skin_unlock.end(), true);
    MarkDirty();
}

// A read that can change the profile: a count of 3 stored under yesterday's date is reset to 0,
// returned as 0, and the profile becomes dirty so that the reset is saved.
int32_t User::GetDailyBannerCount(int bannerID) {
    Doc& p = Profile();
    if (!InList(p.banner_daily_cnt, bannerID)) return 0;
    const auto id = static_cast<size_t>(bannerID);
    if (RollDailyBanner(p, id)) MarkDirty();
    return p.banner_daily_cnt[id];
}
int32_t User::GetBannerCount(int bannerID) {
    const Doc& p = Profile();
    return InList(p.banner_total_cnt, bannerID) ? p.banner_total_cnt[static_cast<size_t>(bannerID)] : 0;
}
void User::IncreaseBannerCount(int bannerID) {
    Doc& p = Profile();
    // The test on the total list covers the two daily lists too: all three start at one length,
    // UserProfileJson::Read evens them out, and nothing here resizes them.
    if (!InList(p.banner_total_cnt, bannerID)) {
        engine::Log::Warning("[User.IncreaseBannerCount] 사용할 수 없는 배너 id 입니다. id: " +
                             std::to_string(bannerID));
        return;
    }
    const auto id = static_cast<size_t>(bannerID);
    p.banner_total_cnt[id] = SaturatingAdd(p.banner_total_cnt[id], 1);
    // Must come before the daily increment, or today's view would be added to an older date's
    // count. With 3 from yesterday and a total of 7, the daily count goes to 0 and then 1, and the
    // total becomes 8. Its result is not needed, as the profile is marked dirty anyway.
    RollDailyBanner(p, id);
    p.banner_daily_cnt[id] = SaturatingAdd(p.banner_daily_cnt[id], 1);
    MarkDirty();
}

}  // namespace Quillnest::Core
