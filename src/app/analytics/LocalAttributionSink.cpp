/*
 * Writes each attribution call straight to the shared log file as one record, keeping no state
 * between calls, so no order of calls is enforced here.
 */
#include "app/analytics/LocalAttributionSink.h"

#include <cmath>
#include <utility>

namespace Quillnest::Core {

LocalAttributionSink::LocalAttributionSink(std::shared_ptr<AnalyticsLogFile> file) : file_(std::move(file)) {}

void LocalAttributionSink::Start(const AttributionConfig& config) {
    // has_value() reduces the secret to true or false before the record is built, so its numbers
    // do not reach the file.
    file_->Write(KIT, "start",
                 {{"app_token", config.appToken},
                  {"environment", config.sandbox ? "sandbox" : "production"},
                  {"app_secret", config.appSecret.has_value()}});
}

void LocalAttributionSink::TrackEvent(std::string_view token) {
    file_->Write(KIT, "event", {{"token", token}});
}

void LocalAttributionSink::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    nlohmann::ordered_json fields = {{"source", revenue.source}};
    // NaN and infinity have no JSON form and are written as 0.
    fields["revenue"] = std::isfinite(revenue.revenue) ? revenue.revenue : 0.0;
    fields["currency"] = revenue.currency;
    // An absent optional leaves its key out; a present but empty string is still written.
    if (revenue.network) fields["network"] = *revenue.network;
    if (revenue.unit) fields["unit"] = *revenue.unit;
    if (revenue.placement) fields["placement"] = *revenue.placement;
    file_->Write(KIT, "ad_revenue", fields);
}

}  // namespace Quillnest::Core
