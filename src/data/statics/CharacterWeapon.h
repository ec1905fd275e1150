// A weapon row: one model for each hand. The item's own model is the left one;
// the character model reads the right-hand path directly.
#pragma once

#include <string>

#include "data/statics/Data.h"
#include "data/statics/IItem.h"

namespace Quillnest::Statics {

struct CharacterWeapon : Data, IItem {
    std::string name;
    std::string resource_path_left;
    std::string resource_path_right;
    std::string thumbnail;

    std::string ItemName() const override { return name; }
    std::string ThumbnailPath() const override { return thumbnail; }
    std::string ResourcePath() const override { return resource_path_left; }
};

}  // namespace Quillnest::Statics
