/*
 * Builds the per-build settings in layers and keeps the result for the process. The shipped asset,
 * stripped of its secrets, is applied first, then the local file, then the environment, all onto
 * one object, so a later source replaces what an earlier one set. The first singleton() call does
 * the loading; Reset() empties the store and Override() fills it without loading.
 */
#include "app/core/BuildSetting.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"

using Quillnest::BuildTools::BuildSetting;

// These names are the keys looked up in the settings documents, so renaming one also means
// changing the assets that use it.
ENGINE_REGISTER_TYPE(Quillnest::BuildTools::BuildSetting, "Quillnest::BuildTools::BuildSetting") {
    type.Field("_dev", &BuildSetting::_dev)
        .Field("_url", &BuildSetting::_url)
        .Field("_code", &BuildSetting::_code)
        .Field("_adjust", &BuildSetting::_adjust)
        .Field("_adjust_secret", &BuildSetting::_adjust_secret)
        .Field("_slack", &BuildSetting::_slack)
        .Field("_interstitial_aos", &BuildSetting::_interstitial_aos)
        .Field("_banner_aos", &BuildSetting::_banner_aos)
        .Field("_rewardedVideo_aos", &BuildSetting::_rewardedVideo_aos)
        .Field("_appopen_ads_aos", &BuildSetting::_appopen_ads_aos)
        .Field("_appopen_ads_ios", &BuildSetting::_appopen_ads_ios)
        .Field("_interstitial_ios", &BuildSetting::_interstitial_ios)
        .Field("_banner_ios", &BuildSetting::_banner_ios)
        .Field("_rewardedVideo_ios", &BuildSetting::_rewardedVideo_ios)
        .Field("_slack_token", &BuildSetting::_slack_token)
        .Field("_slack_host", &BuildSetting::_slack_host);
}

namespace Quillnest::BuildTools {
namespace {

constexpr const char* kDefaultSlackHost = "https://slack.com";

// A missing document gives nothing silently, since the caller decides whether that matters; one
// that is not an object is logged.
std::optional<engine::Json> ReadObject(std::string_view path) {
    const auto text = engine::Resources::ReadText(path);
    if (!text) return std::nullopt;
    // With exceptions turned off, broken JSON gives a discarded value, which the object test below
    // turns away as well.
    engine::Json doc = engine::Json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error("[BuildSetting] " + std::string(path) + " is not a JSON object; it is ignored");
        return std::nullopt;
    }
    return doc;
}

void Fill(BuildSetting& settings, const engine::Json& doc, std::string_view path) {
    engine::FieldContext context;
    context.document = std::string(path);
    engine::FromJson(settings, doc, context);
}

// An unset variable leaves the field alone, but one set to empty text clears it, which is how a
// feature can be switched off from outside.
void FromEnvironment(std::string& field, const char* name) {
    if (const char* value = std::getenv(name)) field = value;
}

BuildSetting Load() {
    BuildSetting settings;
    if (auto shipped = ReadObject(BuildSetting::RESOURCE_PATH)) {
        // The shipped asset is in the repository: secrets written into it are
        // not used, so a key committed by mistake does nothing.
        for (const char* secret : {"_adjust", "_adjust_secret", "_slack", "_slack_token"}) {
            auto it = shipped->find(secret);
            if (it != shipped->end() && it->is_string() && !it->get<std::string>().empty())
                engine::Log::Warning(
                    std::string("[BuildSetting] ") + secret +
                    " in the shipped settings is ignored; set it locally or in the environment");
            // Erased whatever its type and even when no warning was due, so Fill() cannot copy it
            // into the settings.
            shipped->erase(secret);
        }
        Fill(settings, *shipped, BuildSetting::RESOURCE_PATH);
    } else {
        engine::Log::Warning(std::string("[BuildSetting] ") + BuildSetting::RESOURCE_PATH +
                             " is missing; a release build without services is assumed");
    }
    if (auto local = ReadObject(BuildSetting::LOCAL_RESOURCE_PATH))
        Fill(settings, *local, BuildSetting::LOCAL_RESOURCE_PATH);
    FromEnvironment(settings._adjust, "KESTRUN_ADJUST_KEY");
    FromEnvironment(settings._adjust_secret, "KESTRUN_ADJUST_SECRET");
    FromEnvironment(settings._slack, "KESTRUN_SLACK_CHANNEL");
    FromEnvironment(settings._slack_token, "KESTRUN_SLACK_TOKEN");
    FromEnvironment(settings._slack_host, "KESTRUN_SLACK_HOST");
    // Tested after every source has been applied, so an empty KESTRUN_SLACK_HOST also ends up with
    // the default.
    if (settings._slack_host.empty()) settings._slack_host = kDefaultSlackHost;
    return settings;
}

std::optional<BuildSetting>& Kept() {
    static auto* kept = new std::optional<BuildSetting>();  // process-wide; never freed
    return *kept;
}

}  // namespace

// The reference points into the kept value. Reset() destroys that value and Override() replaces
// it, so neither the reference nor a string reached through it should be held across those calls.
const BuildSetting& BuildSetting::singleton() {
    auto& kept = Kept();
    if (!kept) kept = Load();
    return *kept;
}

void BuildSetting::Reset() {
    Kept().reset();
}

void BuildSetting::Override(BuildSetting settings) {
    Kept() = std::move(settings);
}

}  // namespace Quillnest::BuildTools
