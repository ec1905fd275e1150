// Test helpers for the contact suites: a component that writes every contact
// call it receives into a shared journal, and small builders for bodies and
// colliders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using Journal = std::vector<std::string>;

// Lines look like "<tag> TriggerEnter <other object name>".
class ContactRecorder : public engine::Component {
  public:
    // Held by address and not owned, so it must outlive every contact call the recorder gets.
    // Several recorders can share one journal, and the order of lines then shows the order of
    // calls across objects. While it is null, Write adds nothing; Count reads it without a check,
    // so set it first.
    Journal* journal = nullptr;
    std::string tag;
    std::vector<engine::Collision> collisions;  // copies of what the solid calls carried
    // Runs after the line has been written, so the journal already holds the enter when the
    // callback acts on the scene. Leave it empty for a plain recorder.
    std::function<void(engine::Collider*)> onTriggerEnter;

    void OnTriggerEnter(engine::Collider* other) override {
        Write("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(engine::Collider* other) override { Write("TriggerStay", other); }
    void OnTriggerExit(engine::Collider* other) override { Write("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override { Record("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Record("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Record("CollisionExit", c); }

    // Matches only at the start of a line, by tag, call name and the space after it. With tag "A",
    // "A TriggerEnter Box" counts, while "AB TriggerEnter Box" does not.
    size_t Count(const std::string& what) const {
        size_t n = 0;
        for (const std::string& line : *journal)
            if (line.rfind(tag + " " + what + " ", 0) == 0) ++n;
        return n;
    }

  private:
    void Write(const char* what, engine::Collider* other) {
        if (journal) journal->push_back(tag + " " + what + " " + other->gameObject()->name());
    }
    // The copy is kept even without a journal. Enter, stay and exit share one list in call order,
    // so an index alone does not tell which kind of call an entry came from.
    void Record(const char* what, const engine::Collision& c) {
        Write(what, c.collider);
        collisions.push_back(c);
    }
};

inline ContactRecorder* AddRecorder(engine::GameObject* go, Journal& journal, std::string tag) {
    auto* r = go->AddComponent<ContactRecorder>();
    r->journal = &journal;
    r->tag = std::move(tag);
    return r;
}

inline engine::GameObject* MakeObject(const std::string& name, const glm::vec3& position, int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    return go;
}

// Takes full edge lengths, unlike WorldShape::Box, which takes half of each: a size of 1 along z
// reaches 0.5 to either side of the centre.
inline engine::BoxCollider* AddBox(engine::GameObject* go, const glm::vec3& size, bool trigger = false) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

inline engine::SphereCollider* AddSphere(engine::GameObject* go, float radius, bool trigger = false) {
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    return sphere;
}

// A body that stays where its owner puts it (no gravity, no pushes).
inline engine::Rigidbody* AddKinematicBody(engine::GameObject* go) {
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return body;
}

}  // namespace physics_test
