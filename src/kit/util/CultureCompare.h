// Text order as a player expects it in a list, rather than byte order:
// letters compare ignoring case and accents first, so "a" < "A" < "b" < "B"
// and "e" < "é" < "f"; then accents; then case, lower before upper at the
// first place the case differs; and finally the bytes, so that only equal
// texts compare equal. Spaces and punctuation come before digits, digits
// before letters, and other scripts (Hangul included) follow in code-point
// order. The same answer on every machine, whatever its locale.
#pragma once

#include <string_view>

namespace Quillnest::Util {

// Negative when a comes first, positive when b does, 0 only for equal texts.
int CompareCultureAware(std::string_view a, std::string_view b);

}  // namespace Quillnest::Util
