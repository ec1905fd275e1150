// Base of everything the engine can hand out a weak handle to (scene objects and
// components). Each live object owns one slot of the process-wide registry; the
// slot's generation moves on when the object dies, which is what makes every
// outstanding Ref read as empty from then on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live object
    uint32_t generation = 0;

    friend bool operator==(ObjectId a, ObjectId b) = default;
    bool IsNull() const { return index == 0; }
};

struct ObjectIdHash {
    size_t operator()(ObjectId id) const noexcept {
        return (static_cast<size_t>(id.generation) << 32) ^ static_cast<size_t>(id.index);
    }
};

class Object;

// Slot table behind the weak handles. Lookups are one bounds check and one
// generation compare, so a Ref costs next to nothing to read.
class ObjectRegistry {
  public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Find(ObjectId id) {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static bool IsAlive(ObjectId id) { return Find(id) != nullptr; }
    static size_t LiveCount() { return live_; }

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot> slots_;
    static std::vector<uint32_t> free_;
    static size_t live_;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Unique for the whole process: never handed to another object, unlike the
    // registry slot, which a later object reuses.
    int GetInstanceID() const { return instanceId_; }

  private:
    ObjectId id_;
    int instanceId_;
};

}  // namespace engine
