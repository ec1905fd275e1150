// A loaded scene: a name, its place in the build list, and its root objects in
// order. The scene's roots and their subtrees are freed with it (through the
// Hierarchy, the one place that links and frees objects).
#pragma once

#include <string>
#include <vector>

#include "engine/SiblingList.h"

namespace engine {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex, int handle)
        : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    // The root objects in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots_.size(); }
    // The last root (null when there is none); what unloading takes first.
    GameObject* lastRoot() const;

  private:
    friend class Hierarchy;

    std::string name_;
    int buildIndex_;
    int handle_;
    SiblingList roots_;  // of the roots' transforms
};

}  // namespace engine
