// The attribution kit's configuration from the build settings: the app token,
// the environment (sandbox in development builds) and the optional app secret,
// written as five integers ("(1, 2, 3, 4, 5)"; blanks and parentheses allowed).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/analytics/AttributionSink.h"

namespace Quillnest::Core {

// The five numbers in order (secret id, then info 1 to 4), or nothing when the
// text is not exactly five 64-bit integers.
std::optional<std::array<int64_t, 5>> ParseAttributionSecret(std::string_view text);

AttributionConfig MakeAttributionConfig(std::string_view appToken, std::string_view secret, bool isDev);

}  // namespace Quillnest::Core
