// Custom numeric patterns: "00", "#,##0", "0.###", "0.0%", "#,##0,,M",
// "0.0e+00", "#,##0;(#,##0);zero". The characters:
//   0      a digit, or 0 where the value has none
//   #      a digit, or nothing where the value has none
//   .      the decimal point (the first one counts)
//   ,      between digit placeholders: thousands groups; right before the point
//          (or the end): divide by 1000 for each
//   % ‰    multiply by 100 / 1000 and show the sign
//   E0 E+0 E-0 e0 e+0 e-0
//          scientific notation; the zeros after it are the exponent's minimum
//          digits (at most 10); "+" always signs the exponent, "-" or none signs
//          only a negative exponent. The digit placeholders before it are the
//          significant digits; those before the point fix the exponent.
//   'x' "x" literal text; \x the next character as it is
//   ;      sections: positive;negative;zero. The negative section is written
//          without a minus; a value that rounds to zero takes the zero section.
// Anything else is copied as it stands.
#pragma once

#include <string>
#include <string_view>

#include "kit/text/DecimalDigits.h"

namespace Quillnest::Util {

std::string FormatCustomNumber(DecimalDigits value, std::string_view pattern);

}  // namespace Quillnest::Util
