/*
 * Resolves a key to display text: the row comes from DataBase, the column from the language, and
 * the cell then has its written line breaks converted. The overloads build on each other, with the
 * formatting one calling the current-language one, which calls the one taking a language.
 */
#include "data/locale/Localize.h"

#include "data/locale/LanguageSetting.h"
#include "data/statics/DataBase.h"
#include "data/statics/Locale.h"
#include "engine/Log.h"

namespace Quillnest::Statics {
namespace {

// The table writes line breaks as the two characters '\' 'n'.
std::string WithLineBreaks(std::string_view text) {
    std::string out;
    // Each replacement turns two characters into one, so the output cannot outgrow the input.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bounds test keeps a backslash at the very end as it is. A backslash before any other
        // character is also copied unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Returns a pointer into the row, valid as long as the row is.
const std::string* LocaleColumn(const struct Locale& row, SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English:
            return &row.en;
        case SystemLanguage::Japanese:
            return &row.ja;
        case SystemLanguage::Korean:
            return &row.ko;
        case SystemLanguage::ChineseSimplified:
            return &row.zh_simp;
        case SystemLanguage::ChineseTraditional:
            return &row.zh_trad;
        case SystemLanguage::German:
            return &row.de;
        case SystemLanguage::French:
            return &row.fr;
        case SystemLanguage::Spanish:
            return &row.es;
        case SystemLanguage::Thai:
            return &row.th;
        case SystemLanguage::Indonesian:
            return &row.id_;
        case SystemLanguage::Portuguese:
            return &row.po;
        case SystemLanguage::Arabic:
            return &row.ar;
        case SystemLanguage::Turkish:
            return &row.tu;
        case SystemLanguage::Italian:
            return &row.it;
        default:
            return nullptr;
    }
}

std::string ExtensionMethod::Locale(std::string_view key) {
    return Locale(key, LanguageSetting::Get());
}

std::string ExtensionMethod::Locale(std::string_view key, SystemLanguage language) {
    if (key.empty()) return {};
    // The keyword struct is needed because inside this class the plain name Locale means the
    // member functions.
    const struct Locale* row = DataBase::Get<struct Locale>(key);
    if (!row) {
        engine::Log::Info("<color=#FF0000>Not Found : " + std::string(key) + "</color>");
        return std::string(key);
    }
    const std::string* text = LocaleColumn(*row, language);
    // A language without a column shows the key, without a log line. An empty cell is different:
    // its column exists, so the result is empty text.
    return WithLineBreaks(text ? std::string_view(*text) : key);
}

std::string ExtensionMethod::Locale(std::string_view key, std::span<const Util::FormatArg> parameters) {
    // Line breaks are converted before the parameters go in, so a backslash and 'n' inside a
    // parameter are not touched by that step. For a missing key, the key itself serves as the
    // format.
    return Util::FormatComposite(Locale(key), parameters);
}

}  // namespace Quillnest::Statics
