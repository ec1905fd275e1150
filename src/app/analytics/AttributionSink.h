// Where the attribution kit's calls go: its start with the build's app token,
// events identified by tokens, and the revenue of shown ads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillnest::Core {

struct AttributionConfig {
    std::string appToken;
    bool sandbox = false;  // development builds report to the test environment
    // Secret id, then info 1 to 4. Never written anywhere.
    std::optional<std::array<int64_t, 5>> appSecret;
};

struct AttributionAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::optional<std::string> network;
    std::optional<std::string> unit;
    std::optional<std::string> placement;
};

class AttributionSink {
  public:
    virtual ~AttributionSink() = default;

    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(std::string_view token) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
};

}  // namespace Quillnest::Core
