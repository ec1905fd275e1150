// Tests that draw with the shipped fonts need the system's Hangul font and no
// font override from the environment.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/HangulFont.h"

namespace testing_support {

// Why a test of the shipped fonts cannot run here, or empty when it can.
inline std::string FontsUnderTestSkipReason() {
    if (std::getenv("KESTRUN_FONT") || std::getenv("KESTRUN_CJK_FONT"))
        return "the font environment variables would override the fonts under test";
    if (!platform::FindHangulFont("")) return "no Hangul font installed (fonts-nanum)";
    return {};
}

}  // namespace testing_support
