// A named list of sprites: sprite i is called m_Names[i]. Sorting reorders
// both lists by name, alternating ascending and descending.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"

namespace Quillnest::Util {

struct SpriteInfo {
    std::string name;
    float scale_x = 1.f;
    float scale_y = 1.f;
};

class SpriteImport : public engine::Component {
  public:
    enum class SortSymbol { None, Ascending, Descending };

    std::vector<std::shared_ptr<engine::Sprite>> m_Sprites;
    std::vector<std::string> m_Names;
    std::vector<SpriteInfo> m_SpriteInfoList;

    // The sprite named `name` (the first of that name), or none.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name);
    void Sort();
    // "" before the first sort, " ▲" after an ascending one, " ▼" after a descending one.
    std::string GetSortSymbol() const;

    int lastIndex() const { return _index; }

  private:
    int _index = -1;
    bool _ascending = true;
    SortSymbol _ascendingSymbol = SortSymbol::None;
};

}  // namespace Quillnest::Util
