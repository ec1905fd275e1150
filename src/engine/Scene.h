// A loaded scene: a name, its place in the build list, and its root objects in
// order. Scenes own their roots; the objects own their children.
#pragma once

#include <string>
#include <vector>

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
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    size_t rootCount() const { return roots_.size(); }

  private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class ObjectCopier;
    friend void DontDestroyOnLoad(GameObject* object);

    std::string name_;
    int buildIndex_;
    int handle_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
