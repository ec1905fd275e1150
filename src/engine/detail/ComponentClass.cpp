#include "engine/detail/ComponentClass.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine::detail {

size_t NextLookupId() {
    static size_t next = 0;
    return next++;
}

void ComponentClass::Remember(size_t id, std::ptrdiff_t offset) {
    if (id >= offsets_.size()) offsets_.resize(id + 1, kUnknown);
    offsets_[id] = offset;
}

ComponentClass& ClassOf(const std::type_info& type) {
    // Never freed: components may outlive every engine (templates held by
    // static caches) and still be asked for their parts.
    static auto* classes = new std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>>();
    auto& slot = (*classes)[std::type_index(type)];
    if (!slot) slot = std::make_unique<ComponentClass>();
    return *slot;
}

}  // namespace engine::detail
