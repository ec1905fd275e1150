// Loading what an item points at: its thumbnail sprite and its model, as
// whatever asset types the presentation layer registered with Resources.
#pragma once

#include <memory>

#include "data/statics/IItem.h"
#include "engine/Resources.h"

namespace Quillnest::Statics::ItemExtension {

// The sprite at the item's thumbnail path; null for a null item or a missing sprite.
template <class Sprite>
std::shared_ptr<Sprite> GetThumbnailSprite(const IItem* item) {
    return item ? engine::Resources::Load<Sprite>(item->ThumbnailPath()) : nullptr;
}

// The resource at the item's model path; null for a null item or a missing resource.
template <class T>
std::shared_ptr<T> GetResource(const IItem* item) {
    return item ? engine::Resources::Load<T>(item->ResourcePath()) : nullptr;
}

}  // namespace Quillnest::Statics::ItemExtension
