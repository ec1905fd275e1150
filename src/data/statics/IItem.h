// Something the character can wear (a skin or a weapon), as the shop and the
// character model see it: a name, a thumbnail and a model, both by resource path.
#pragma once

#include <string>

namespace Quillnest::Statics {

class IItem {
  public:
    virtual ~IItem() = default;
    virtual std::string ItemName() const = 0;
    virtual std::string ThumbnailPath() const = 0;
    virtual std::string ResourcePath() const = 0;
};

}  // namespace Quillnest::Statics
