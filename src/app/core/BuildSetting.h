// The per-build values: development flag, content server, code name, service
// keys and ad unit ids. Loaded once from the settings asset
// "Quillnest/BuildSetting" and kept.
//
// Secrets (the attribution key and secret, the chat channel and the chat bot
// token) are never taken from the shipped asset: they come from a local file
// that git ignores ("Quillnest/BuildSetting.local", same fields, plus
// "_slack_token") and then from the environment (KESTRUN_ADJUST_KEY,
// KESTRUN_ADJUST_SECRET, KESTRUN_SLACK_CHANNEL, KESTRUN_SLACK_TOKEN). An empty
// value switches its feature off.
#pragma once

#include <memory>
#include <string>

namespace Quillnest::BuildTools {

class BuildSetting {
  public:
    static constexpr const char* RESOURCE_PATH = "Quillnest/BuildSetting";
    static constexpr const char* LOCAL_RESOURCE_PATH = "Quillnest/BuildSetting.local";

    bool _dev = false;
    std::string _url;
    std::string _code;
    std::string _adjust;
    std::string _adjust_secret;
    std::string _slack;
    std::string _interstitial_aos;
    std::string _banner_aos;
    std::string _rewardedVideo_aos;
    std::string _appopen_ads_aos;
    std::string _appopen_ads_ios;
    std::string _interstitial_ios;
    std::string _banner_ios;
    std::string _rewardedVideo_ios;
    // Never in the shipped asset; see above.
    std::string _slack_token;
    // The chat service's web API host ("https://slack.com" unless set).
    std::string _slack_host;

    static const BuildSetting& singleton();

    static bool IS_DEV() { return singleton()._dev; }
    static const std::string& FIREBASE_URL() { return singleton()._url; }
    static const std::string& CODE() { return singleton()._code; }
    static const std::string& SLACK() { return singleton()._slack; }
    static const std::string& SLACK_TOKEN() { return singleton()._slack_token; }
    static const std::string& SLACK_HOST() { return singleton()._slack_host; }
    static const std::string& ADJUST_KEY() { return singleton()._adjust; }
    static const std::string& ADJUST_SECRET() { return singleton()._adjust_secret; }
    // This desktop build is not Android, so the fields ending in _ios.
    static const std::string& INTERSTITIAL_AD_ID() { return singleton()._interstitial_ios; }
    static const std::string& BANNER_AD_ID() { return singleton()._banner_ios; }
    static const std::string& REWARDED_AD_ID() { return singleton()._rewardedVideo_ios; }
    static const std::string& APPOPEN_AD_ID() { return singleton()._appopen_ads_ios; }

    // Drops the kept settings; the next read loads them again (tests).
    static void Reset();
    // Uses `settings` as they stand until Reset (tests).
    static void Override(BuildSetting settings);
};

}  // namespace Quillnest::BuildTools
