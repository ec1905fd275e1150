/*
 * Turns each app-analytics call into one record for the shared log file, with event parameters
 * gathered in a JSON object that keeps insertion order.
 */
#include "app/analytics/LocalAppAnalyticsSink.h"

#include <cmath>
#include <utility>

namespace Quillnest::Core {

LocalAppAnalyticsSink::LocalAppAnalyticsSink(std::shared_ptr<AnalyticsLogFile> file)
    : file_(std::move(file)) {}

void LocalAppAnalyticsSink::LogEvent(std::string_view name, const AnalyticsParams& params) {
    // Made an object explicitly, so an event without parameters writes {} and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    // A repeated name keeps its first position: a=1, b=2, a=3 gives a=3, then b=2.
    for (const auto& p : params) {
        // A later parameter of the same name replaces the earlier one, as the kit does.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // JSON has no NaN or infinity, so such doubles become 0.
                if constexpr (std::is_same_v<V, double>)
                    list[p.name] = std::isfinite(v) ? v : 0.0;
                else
                    list[p.name] = v;
            },
            p.value);
    }
    file_->Write(KIT, "event", {{"name", name}, {"params", std::move(list)}});
}

void LocalAppAnalyticsSink::SetUserProperty(std::string_view key, std::string_view value) {
    file_->Write(KIT, "user_property", {{"key", key}, {"value", value}});
}

}  // namespace Quillnest::Core
