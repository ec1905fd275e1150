// The game's composite formatter: "Stage {0}", "{0:n0}", "{0:0.###}K",
// "{1,-6:f1}". Placeholders are {index[,alignment][:format]}; "{{" and "}}"
// write single braces. It never throws and never loses text: a stray brace, an
// unreadable placeholder or an index beyond the arguments is written out as it
// stands, so a translator's typo shows on screen instead of blanking the label.
//
//   Format("{0:#,##0} coins", 1500)        -> "1,500 coins"
//   FormatComposite(text, args)            -> the same with a ready argument list
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/text/FormatArg.h"
#include "kit/text/NumberFormat.h"

namespace Quillnest::Util {

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::vector<FormatArg> list{FormatArg(args)...};
    return FormatComposite(format, list);
}

}  // namespace Quillnest::Util
