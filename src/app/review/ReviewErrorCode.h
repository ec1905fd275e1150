// The answers of the store's review flow.
#pragma once

#include <cstdint>
#include <string_view>

namespace Quillnest::Core {

enum class ReviewErrorCode : int32_t {
    NoError = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    StoreNotFound = 3,
};

std::string_view ReviewErrorCodeName(ReviewErrorCode code);

}  // namespace Quillnest::Core
