/*
 * Maps each code to a string literal, so the returned view stays valid for the whole run.
 */
#include "app/review/ReviewErrorCode.h"

namespace Quillnest::Core {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
    }
    // Reached only by a number cast to the enum that matches no listed code.
    return "Unknown";
}

}  // namespace Quillnest::Core
