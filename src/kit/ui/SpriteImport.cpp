/*
 * Finds sprites by the position of their name and sorts names and sprites together. Sort orders a
 * copy of the names, fetches the sprite for each through GetSprite while the old lists are still
 * in place, then replaces both lists. Each call flips the direction for the next one.
 */
#include "kit/ui/SpriteImport.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "kit/util/CultureCompare.h"

namespace Quillnest::Util {

std::shared_ptr<engine::Sprite> SpriteImport::GetSprite(const std::string& name) {
    const auto it = std::find(m_Names.begin(), m_Names.end(), name);
    _index = it == m_Names.end() ? -1 : static_cast<int>(it - m_Names.begin());
    // The name list may be longer than the sprite list; a name beyond its end gives no sprite,
    // though _index still holds the name's position.
    if (_index < 0 || static_cast<size_t>(_index) >= m_Sprites.size()) return nullptr;
    return m_Sprites[static_cast<size_t>(_index)];
}

void SpriteImport::Sort() {
    std::vector<std::string> names = m_Names;
    const bool ascending = _ascending;
    // The order a player reads a list in ("a", "A", "b"), the same on every machine.
    const int direction = ascending ? 1 : -1;
    std::stable_sort(names.begin(), names.end(), [direction](const std::string& a, const std::string& b) {
        // For "a" against "b" the comparison is negative, so direction 1 puts "a" first and -1
        // puts "b" first. Equal names give 0 both ways and keep their order.
        return direction * CompareCultureAware(a, b) < 0;
    });
    // Records the direction just used, since _ascending holds the next one from here on.
    _ascendingSymbol = ascending ? SortSymbol::Ascending : SortSymbol::Descending;
    _ascending = !_ascending;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    sprites.reserve(names.size());
    // Must finish before m_Names is replaced, because GetSprite searches the member lists. A name
    // without a sprite adds a null entry, which keeps both lists the same length.
    for (const std::string& n : names) sprites.push_back(GetSprite(n));
    m_Names = std::move(names);
    m_Sprites = std::move(sprites);
}

std::string SpriteImport::GetSortSymbol() const {
    switch (_ascendingSymbol) {
        case SortSymbol::Ascending:
            return " ▲";
        case SortSymbol::Descending:
            return " ▼";
        case SortSymbol::None:
            break;
    }
    return "";
}

}  // namespace Quillnest::Util

ENGINE_REGISTER_TYPE(Quillnest::Util::SpriteInfo, "Quillnest::Util::SpriteInfo") {
    type.Field("name", &Quillnest::Util::SpriteInfo::name)
        .Field("scale_x", &Quillnest::Util::SpriteInfo::scale_x)
        .Field("scale_y", &Quillnest::Util::SpriteInfo::scale_y);
}
ENGINE_REGISTER_TYPE(Quillnest::Util::SpriteImport, "Quillnest::Util::SpriteImport") {
    type.Field("m_Sprites", &Quillnest::Util::SpriteImport::m_Sprites)
        .Field("m_Names", &Quillnest::Util::SpriteImport::m_Names)
        .Field("m_SpriteInfoList", &Quillnest::Util::SpriteImport::m_SpriteInfoList);
}
