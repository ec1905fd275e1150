/*
 * Gives each object a numbered slot for its lifetime: the constructor takes a free one or grows
 * the table, and the destructor advances its generation and returns it for reuse.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {

// Slot 0 is a placeholder, so real objects start at index 1.
std::vector<ObjectRegistry::Slot> ObjectRegistry::slots_{Slot{}};
std::vector<uint32_t> ObjectRegistry::free_;
size_t ObjectRegistry::live_ = 0;

ObjectId ObjectRegistry::Register(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].object = object;
    ++live_;
    return ObjectId{index, slots_[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& slot = slots_[id.index];
    // A repeated call stops here; otherwise the index would enter the free list twice and two
    // objects would share a slot.
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // never hand out generation 0
    free_.push_back(id.index);
    --live_;
}

namespace {
std::atomic<int> g_nextInstanceId{1};
}  // namespace

Object::Object()
    : id_(ObjectRegistry::Register(this)),
      instanceId_(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    ObjectRegistry::Unregister(id_);
}

}  // namespace engine
