// A localised text row: one text per language column, addressed by key. The
// lookup that picks the column of the current language is data/locale/Localize.h.
#pragma once

#include <string>

#include "data/statics/Data.h"

namespace Quillnest::Statics {

struct Locale : Data {
    std::string en;
    std::string zh_simp;
    std::string zh_trad;
    std::string ja;
    std::string ko;
    std::string de;
    std::string fr;
    std::string es;
    std::string po;
    std::string ar;
    std::string it;
    std::string tu;
    std::string th;
    std::string id_;
};

}  // namespace Quillnest::Statics
