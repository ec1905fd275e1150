// Formats one value with one format, the part after the colon in "{0:n0}":
// the standard format letters (D, E, F, G, N, P, R, X with an optional
// precision) and custom digit patterns ("00", "#,##0", "0.###", "0.0%",
// "0.0e+00", "#,##0;(#,##0);zero"; see CustomNumberFormat.h). Always invariant:
// "," groups thousands and "." marks decimals whatever the machine's locale, so
// a price reads the same everywhere.
#pragma once

#include <string>
#include <string_view>

#include "kit/text/FormatArg.h"

namespace Quillnest::Util {

// The value's text under `format`; an empty format gives the value's plain text.
// Texts and flags ignore the format. Never throws: a format that makes no sense
// for the value gives the plain text.
std::string FormatValue(const FormatArg& value, std::string_view format);

}  // namespace Quillnest::Util
