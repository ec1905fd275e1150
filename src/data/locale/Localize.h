// Looking up an on-screen text: the Locale row of a key, in the column of the
// current language, with "\n" in the table turned into line breaks. A missing
// key shows the key itself (and logs it), so a gap is visible but harmless.
//
//   ExtensionMethod::Locale(LocaleKey::RESULT_COMPLETE)
//   ExtensionMethod::Locale(LocaleKey::INGAME_STAGE_NUM, stage)  // "Stage {0}"
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/locale/SystemLanguage.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Statics {

struct Locale;

// The column of a language, or null for a language the table has no column for.
const std::string* LocaleColumn(const Locale& row, SystemLanguage language);

struct ExtensionMethod {
    // The text of `key` in the current language.
    static std::string Locale(std::string_view key);
    // The same in a given language.
    static std::string Locale(std::string_view key, SystemLanguage language);
    // The text used as a composite format with `parameters` ({0}, {1:n0}, ...).
    static std::string Locale(std::string_view key, std::span<const Util::FormatArg> parameters);

    template <class First, class... Rest>
    requires(!std::is_same_v<First, SystemLanguage> &&
             !std::is_convertible_v<const First&, std::span<const Util::FormatArg>>) static std::string
        Locale(std::string_view key, const First& first, const Rest&... rest) {
        const std::vector<Util::FormatArg> args{Util::FormatArg(first), Util::FormatArg(rest)...};
        return Locale(key, std::span<const Util::FormatArg>(args));
    }
};

}  // namespace Quillnest::Statics
