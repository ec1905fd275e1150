// Shared by the analytics tests: a scratch data folder with its own settings
// file and profile, the four local sinks writing to a scratch analytics file,
// attribution tokens that differ from their field names (so a test sees the
// token, not the name, reach the file), a clock the test moves, and the file
// read back as short descriptions ("game design Tutorial:Level01:End").
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/analytics/AdjustEvents.h"
#include "app/analytics/Analytics.h"
#include "app/analytics/AnalyticsClock.h"
#include "app/analytics/AnalyticsKits.h"
#include "app/analytics/AnalyticsLogFile.h"
#include "app/analytics/AnalyticsLogReader.h"
#include "app/analytics/AnalyticsSwitch.h"
#include "data/profile/User.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "support/ScratchDir.h"

namespace analytics_test {

using Json = nlohmann::ordered_json;

// Every token field of the asset, in the asset's order.
inline const std::vector<std::string>& TokenFields() {
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> f{"first_open",  "level_1_start", "level_1_end", "level_2_start",
                                   "level_2_end", "level_3_start", "level_3_end"};
        for (int n = 4; n <= 10; ++n) f.push_back("level_" + std::to_string(n) + "_end");
        for (int n = 20; n <= 100; n += 10) f.push_back("level_" + std::to_string(n) + "_end");
        for (int n : {1, 3, 5}) f.push_back("ad_impression_" + std::to_string(n));
        for (int n = 10; n <= 100; n += 10) f.push_back("ad_impression_" + std::to_string(n));
        f.push_back("first_visit_shop");
        f.push_back("first_shop_ad_reward");
        return f;
    }();
    return fields;
}

// "tok_<field>" for every field, except those listed, which are left empty.
inline std::string TokenAsset(const std::vector<std::string>& emptyFields = {}) {
    Json doc = Json::object();
    for (const auto& f : TokenFields()) {
        const bool empty = std::find(emptyFields.begin(), emptyFields.end(), f) != emptyFields.end();
        doc[f] = empty ? "" : "tok_" + f;
    }
    return doc.dump();
}

// One record in a few words: the kit, the type and what identifies the event.
inline std::string Describe(const Json& r) {
    const std::string kit = r.value("kit", "");
    const std::string type = r.value("type", "");
    std::string d = kit + " " + type;
    const auto add = [&](const char* key) {
        if (r.contains(key) && r[key].is_string()) d += " " + r[key].get<std::string>();
    };
    if (kit == "game" && type == "progression") {
        add("status");
        add("progression01");
        add("progression02");
    } else if (kit == "game" && type == "design") {
        add("event_id");
    } else if (kit == "game" && type == "ad") {
        add("action");
        add("ad_type");
        add("placement");
    } else if (kit == "game" && type == "custom_dimension") {
        add("value");
    } else if (kit == "app" && type == "event") {
        d = "app " + r.value("name", "");
    } else if (kit == "social" && type == "app_event") {
        d = "social " + r.value("name", "");
    } else if (kit == "attribution" && type == "event") {
        d = "attribution " + r.value("token", "");
    }
    return d;
}

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetConsoleOutput(false);
        logId_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { logs_.push_back(e); });
        engine::DataPaths::SetPersistent(scratch_.path());
        engine::Settings::Open(SettingsPath());
        engine::Resources::SetRoots({});
        engine::Resources::AddMemoryText(Quillnest::Core::AdjustEvents::RESOURCE_PATH, TokenAsset());
        Quillnest::Core::User::Unload();
        Quillnest::Core::AnalyticsClock::Override([this] { return now_; });
        Quillnest::Core::Analytics::ResetProcessState();
        Quillnest::Core::AnalyticsKits::InstallLocal(file_);
    }

    void TearDown() override {
        Quillnest::Core::AnalyticsKits::Reset();
        Quillnest::Core::Analytics::ResetProcessState();
        Quillnest::Core::AnalyticsClock::Override({});
        Quillnest::Core::AnalyticsSwitch::SetOffForThisRun(false);
        Quillnest::Core::User::Unload();
        engine::Resources::RemoveMemoryText(Quillnest::Core::AdjustEvents::RESOURCE_PATH);
        engine::Resources::ClearCache();
        engine::Settings::Close();
        engine::DataPaths::SetPersistent({});
        engine::Log::Unsubscribe(logId_);
        engine::Log::SetConsoleOutput(true);
    }

    // A new process on the same data folder: the settings are saved and read
    // again, and nothing of the analytics' process state is left.
    void Restart() {
        engine::Settings::Close();
        Quillnest::Core::User::Save();
        Quillnest::Core::User::Unload();
        engine::Resources::ClearCache();
        Quillnest::Core::Analytics::ResetProcessState();
        engine::Settings::Open(SettingsPath());
        Quillnest::Core::AnalyticsKits::InstallLocal(file_);
    }

    void ReplaceTokens(const std::string& assetText) {
        engine::Resources::AddMemoryText(Quillnest::Core::AdjustEvents::RESOURCE_PATH, assetText);
        engine::Resources::ClearCache();
        Quillnest::Core::AdjustEvents::Unload();
    }

    void InitSocial() { Quillnest::Core::AnalyticsKits::Social().Init({}); }

    void Advance(double seconds) {
        now_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

    std::filesystem::path SettingsPath() const { return scratch_ / "settings.json"; }
    std::filesystem::path LogPath() const { return scratch_ / "analytics.jsonl"; }

    std::vector<Json> Records() const { return Quillnest::Core::ReadAnalyticsLog(LogPath()).records; }

    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (const auto& r : Records()) out.push_back(Describe(r));
        return out;
    }

    // The descriptions of the records written from now on.
    void Mark() { mark_ = Records().size(); }
    std::vector<std::string> SinceMark() const {
        const auto all = Descriptions();
        return std::vector<std::string>(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, all.size())), all.end());
    }

    // The last app event of that name; a null JSON when there is none.
    Json LastAppEvent(const std::string& name) const {
        Json found;
        for (const auto& r : Records())
            if (r.value("kit", "") == "app" && r.value("type", "") == "event" && r.value("name", "") == name)
                found = r;
        return found;
    }
    Json LastOf(const std::string& kit, const std::string& type) const {
        Json found;
        for (const auto& r : Records())
            if (r.value("kit", "") == kit && r.value("type", "") == type) found = r;
        return found;
    }

    size_t Count(const std::string& description) const {
        const auto all = Descriptions();
        return static_cast<size_t>(std::count(all.begin(), all.end(), description));
    }

    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& e : logs_)
            if (e.level == level && e.message.find(part) != std::string::npos) return true;
        return false;
    }

    testing_support::ScratchDir scratch_{"analytics"};
    std::shared_ptr<Quillnest::Core::AnalyticsLogFile> file_ =
        std::make_shared<Quillnest::Core::AnalyticsLogFile>([p = scratch_ / "analytics.jsonl"] { return p; });
    std::chrono::steady_clock::time_point now_{std::chrono::hours(1000)};
    std::vector<engine::LogEntry> logs_;
    int logId_ = 0;
    size_t mark_ = 0;
};

// The names of an app event's parameters, in order.
inline std::vector<std::string> ParamNames(const Json& appEvent) {
    std::vector<std::string> names;
    if (appEvent.is_object() && appEvent.contains("params"))
        for (const auto& [k, v] : appEvent["params"].items()) names.push_back(k);
    return names;
}

}  // namespace analytics_test
