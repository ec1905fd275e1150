/*
 * Builds one JSON record per game-analytics call and hands it to the shared log file. Gameplay and
 * ad events go through Write, which adds the custom dimension, while the init and dimension
 * records go to the file directly. SetBuild has to come before Initialize for the build to be
 * recorded, and impressions are dropped until SubscribeImpressions is called. Timers write
 * nothing; they only measure.
 */
#include "app/analytics/LocalGameAnalyticsSink.h"

#include <cmath>
#include <utility>

namespace Quillnest::Core {

LocalGameAnalyticsSink::LocalGameAnalyticsSink(std::shared_ptr<AnalyticsLogFile> file)
    : file_(std::move(file)) {}

// Takes the fields by value so the dimension can be appended last without changing the caller's
// object.
void LocalGameAnalyticsSink::Write(std::string_view type, nlohmann::ordered_json fields) {
    if (!dimension01_.empty()) fields["custom_01"] = dimension01_;
    file_->Write(KIT, type, fields);
}

void LocalGameAnalyticsSink::SetBuild(std::string_view build) {
    // Kept until Initialize writes it; setting it alone leaves no record.
    build_ = build;
}

void LocalGameAnalyticsSink::Initialize() {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    if (!build_.empty()) fields["build"] = build_;
    file_->Write(KIT, "init", fields);
}

void LocalGameAnalyticsSink::SubscribeImpressions() {
    impressionsSubscribed_ = true;
}

// The new value applies to later events; earlier records stay as they are. An empty value is
// recorded too, and from then on Write leaves custom_01 out.
void LocalGameAnalyticsSink::SetCustomDimension01(std::string_view value) {
    dimension01_ = value;
    file_->Write(KIT, "custom_dimension", {{"slot", "01"}, {"value", dimension01_}});
}

void LocalGameAnalyticsSink::Progression(GAProgressionStatus status, std::string_view progression01,
                                         std::string_view progression02, std::optional<int32_t> score) {
    nlohmann::ordered_json fields = {{"status", Name(status)}, {"progression01", progression01}};
    // The second part and the score are left out when not given, so a score of 0 stays distinct
    // from no score.
    if (!progression02.empty()) fields["progression02"] = progression02;
    if (score) fields["score"] = *score;
    Write("progression", std::move(fields));
}

void LocalGameAnalyticsSink::Design(std::string_view eventId) {
    Write("design", {{"event_id", eventId}});
}

void LocalGameAnalyticsSink::Resource(GAResourceFlow flow, std::string_view currency, float amount,
                                      std::string_view itemType, std::string_view itemId) {
    nlohmann::ordered_json fields = {{"flow", Name(flow)}, {"currency", currency}};
    // A NaN or infinite amount is written as 0, as JSON cannot hold it.
    fields["amount"] = std::isfinite(amount) ? amount : 0.f;
    fields["item_type"] = itemType;
    fields["item_id"] = itemId;
    Write("resource", std::move(fields));
}

void LocalGameAnalyticsSink::Ad(const GAAdEvent& event) {
    nlohmann::ordered_json fields = {{"action", Name(event.action)},
                                     {"ad_type", Name(event.type)},
                                     {"sdk", event.sdk},
                                     {"placement", event.placement}};
    // Both keys depend on the optional being set, not on the action, so the caller decides which
    // events carry them.
    if (event.noAdReason) fields["no_ad_reason"] = Name(*event.noAdReason);
    if (event.durationMs) fields["duration_ms"] = *event.durationMs;
    Write("ad", std::move(fields));
}

void LocalGameAnalyticsSink::Impression(const ImpressionData& data) {
    if (!impressionsSubscribed_) return;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // Leaves out keys whose value is absent, so a reader can tell an unknown field from an empty
    // one.
    const auto put = [&fields](const char* key, const std::optional<std::string>& v) {
        if (v) fields[key] = *v;
    };
    put("ad_network", data.adNetwork);
    put("ad_unit", data.adUnit);
    put("instance_name", data.instanceName);
    put("placement", data.placement);
    put("country", data.country);
    put("precision", data.precision);
    // Unlike the resource amount, a revenue that is not finite is left out and not written as 0,
    // which would read as an ad that earned nothing.
    if (data.revenue && std::isfinite(*data.revenue)) fields["revenue"] = *data.revenue;
    Write("impression", std::move(fields));
}

void LocalGameAnalyticsSink::StartTimer(std::string_view key) {
    timers_.Start(key);
}

void LocalGameAnalyticsSink::PauseTimer(std::string_view key) {
    timers_.Pause(key);
}

void LocalGameAnalyticsSink::ResumeTimer(std::string_view key) {
    timers_.Resume(key);
}

// Gives nothing for an unknown key, which differs from 0 for a timer that counted no time. The
// entry is gone afterwards, so a second stop also gives nothing.
std::optional<int64_t> LocalGameAnalyticsSink::StopTimer(std::string_view key) {
    return timers_.Stop(key);
}

}  // namespace Quillnest::Core
