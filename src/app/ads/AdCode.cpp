/*
 * Gives an answer code as text in the enumerator's own spelling, REWARED included; the views point
 * at string literals, and a value outside the enum yields "UNKNOWN".
 */
#include "app/ads/AdCode.h"

namespace Quillnest::Ads {

std::string_view AdCodeName(AdCode code) {
    switch (code) {
        case AdCode::NONE:
            return "NONE";
        case AdCode::REWARED:
            return "REWARED";
        case AdCode::SUCCESS:
            return "SUCCESS";
        case AdCode::FAIL:
            return "FAIL";
        case AdCode::CANCEL:
            return "CANCEL";
        case AdCode::LOAD_FAIL:
            return "LOAD_FAIL";
        case AdCode::TIME_OUT:
            return "TIME_OUT";
    }
    return "UNKNOWN";
}

}  // namespace Quillnest::Ads
