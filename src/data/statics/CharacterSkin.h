// A skin row: the model the character wears, as sold in the shop.
#pragma once

#include <string>

#include "data/statics/Data.h"
#include "data/statics/IItem.h"

namespace Quillnest::Statics {

struct CharacterSkin : Data, IItem {
    std::string name;
    std::string resource_path;
    std::string thumbnail;

    std::string ItemName() const override { return name; }
    std::string ThumbnailPath() const override { return thumbnail; }
    std::string ResourcePath() const override { return resource_path; }
};

}  // namespace Quillnest::Statics
