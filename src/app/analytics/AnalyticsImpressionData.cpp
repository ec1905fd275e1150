/*
 * Builds a one-line JSON text from the fields that are present; ordered_json keeps the insertion
 * order, so the keys follow the order of the calls below.
 */
#include "app/analytics/AnalyticsImpressionData.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace Quillnest::Core {

std::string ImpressionData::ToString() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    const auto put = [&j](const char* key, const std::optional<std::string>& v) {
        if (v) j[key] = *v;
    };
    put("adNetwork", adNetwork);
    put("adUnit", adUnit);
    put("instanceName", instanceName);
    put("placement", placement);
    put("country", country);
    put("precision", precision);
    // JSON has no NaN or infinity and dump() would print such a value as null.
    if (revenue && std::isfinite(*revenue)) j["revenue"] = *revenue;
    return "ImpressionData " + j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Quillnest::Core
