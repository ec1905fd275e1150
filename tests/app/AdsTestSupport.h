// Shared by the ad and review tests: an engine stepped at 1/60 s, a scratch
// profile, remote configuration rows, a recording analytics sink, a UTC clock
// the test moves, and a scripted stand-in for the ad service that the test
// drives event by event.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ads/AdAnalyticsSink.h"
#include "app/ads/AdClock.h"
#include "app/ads/AdManager.h"
#include "app/ads/DesktopAdSettings.h"
#include "app/ads/IAdService.h"
#include "app/ads/RecordingAdAnalyticsSink.h"
#include "data/profile/ProfileTestSupport.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "support/EngineFixture.h"

namespace ads_test {

using Clock = std::chrono::system_clock;

// 2024-06-15 23:59:30 UTC: half a minute before a UTC day change.
inline Clock::time_point NearMidnightUtc() {
    using namespace std::chrono;
    return sys_days{year{2024} / June / 15} + hours{23} + minutes{59} + seconds{30};
}

// An ad service whose state and events the test sets by hand; it records what
// the adapter asked of it.
class ScriptedAdService final : public Quillnest::Ads::IAdService {
  public:
    Quillnest::Ads::IAdServiceListener* listener = nullptr;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    std::vector<std::string> calls;

    void SetListener(Quillnest::Ads::IAdServiceListener* l) override { listener = l; }
    void SetAdaptersDebug(bool on) override { calls.push_back(on ? "Debug on" : "Debug off"); }
    void SetConsent(bool consent) override { calls.push_back(consent ? "Consent true" : "Consent false"); }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "Pause" : "Resume"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement) override {
        calls.push_back("ShowInterstitial " + placement);
        interstitialReady = false;
    }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placement) override {
        calls.push_back("ShowRewardedVideo " + placement);
        rewardedAvailable = false;
    }
    void LoadBanner(Quillnest::Ads::BannerPosiiton p) override {
        calls.push_back(p == Quillnest::Ads::BannerPosiiton::TOP ? "LoadBanner TOP" : "LoadBanner BOTTOM");
    }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }

    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

// Every answer a request got, in order.
struct Answers {
    std::vector<Quillnest::Ads::AdCode> codes;
    std::vector<bool> shown;
    Quillnest::Ads::Adapter::RewardedCallback Rewarded() {
        return [this](Quillnest::Ads::AdCode c) { codes.push_back(c); };
    }
    Quillnest::Ads::Adapter::InterstitialCallback Interstitial() {
        return [this](bool s) { shown.push_back(s); };
    }
};

class AdsTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        profile_.Open();
        Quillnest::Ads::AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::OverrideMode(std::nullopt);
        Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(true);
        sink_ = std::make_shared<Quillnest::Ads::RecordingAdAnalyticsSink>();
        Quillnest::Ads::AdAnalytics::Install(sink_);
        utcNow_ = NearMidnightUtc();
        Quillnest::Ads::AdClock::Override([this] { return utcNow_; });
        Quillnest::Core::User::SetLastAdTime(utcNow_ - std::chrono::hours(1));
        engine::AudioListener::SetPause(false);
        SetPacingRows("1", "1", "0", "600;3");
    }
    void TearDown() override {
        Quillnest::Ads::AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::OverrideMode(std::nullopt);
        Quillnest::Ads::AdAnalytics::Install(nullptr);
        Quillnest::Ads::AdClock::Override({});
        Quillnest::Statics::DataBase::Reset();
        engine_.reset();  // the ad objects go with their engine, before the profile folder
        profile_.Close();
        EngineTest::TearDown();
    }

    // The four pacing rows; a null value leaves that row out.
    static void SetPacingRows(const char* enable, const char* startLevel, const char* interval,
                              const char* window) {
        using Quillnest::Statics::RemoteConfig;
        std::string json = R"([{"key": "string"})";
        auto add = [&json](const char* key, const char* value) {
            if (value) json += std::string(R"(, {"key": ")") + key + R"(", "value": ")" + value + "\"}";
        };
        add(RemoteConfig::ENABLE_INTERSTITIAL, enable);
        add(RemoteConfig::INTERSTIAL_START_LEVEL, startLevel);
        add(RemoteConfig::INTERSTIAL_INTERVAL, interval);
        add(RemoteConfig::INTERSTIAL_N_SEC_N_SHOW, window);
        json += "]";
        Quillnest::Statics::DataBase::Reset();
        Quillnest::Statics::DataBase::Parse<RemoteConfig>(json);
    }

    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Steps until `done` holds or `seconds` of frames have passed; the frames taken.
    template <class F>
    int StepUntil(F done, double seconds) {
        const int limit = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? limit : -1;
    }
    void AdvanceUtc(double seconds) {
        utcNow_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    profile_test::ScratchProfile profile_;
    std::shared_ptr<Quillnest::Ads::RecordingAdAnalyticsSink> sink_;
    Clock::time_point utcNow_;
};

}  // namespace ads_test
