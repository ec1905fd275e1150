// A model the shop can show on its turntable: skins and weapons. Showing it
// is just switching its scene object on or off.
#pragma once

namespace Kestrun::Common {

class IShopModel {
  public:
    virtual ~IShopModel() = default;
    virtual bool VisibleShopModel() const = 0;
    virtual void VisibleShopModel(bool visible) = 0;
};

}  // namespace Kestrun::Common
