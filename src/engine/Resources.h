// Assets addressed by path without extension ("Prefabs/Effects/FX_hit_01",
// "text/statics/versions"), loaded from the asset folders and cached. A missing
// resource is an empty result, never an exception.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

struct TextAsset {
    std::string name;
    std::string text;
};

class Resources {
  public:
    // Folders searched in order; the first that holds the path wins.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static void AddRoot(std::filesystem::path root);
    static const std::vector<std::filesystem::path>& Roots();

    // In-memory text that shadows files (content built at run time, tests).
    static void AddMemoryText(std::string path, std::string text);
    static void RemoveMemoryText(std::string_view path);

    // The file for a resource path, trying each extension in turn (".json",
    // ".txt", ".bytes" when none are given). Paths that leave the asset folders
    // ("..", absolute paths) are refused.
    static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                       const std::vector<std::string>& extensions = {});
    static std::optional<std::string> ReadText(std::string_view path);
    // The whole of a file on disk, read in one go; nullopt when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

    // Typed assets through registered loaders (TextAsset is built in).
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(std::string_view path)> loader) {
        RegisterErased(typeid(T),
                       [loader](std::string_view p) -> std::shared_ptr<void> { return loader(p); });
    }

    // An object template (its root object); cached, never part of a scene.
    static GameObject* LoadTemplate(std::string_view path);
    template <class T>
    static T* LoadTemplate(std::string_view path);
    // All roots of a template document (scenes have several).
    static const std::vector<GameObject*>* LoadTemplateRoots(std::string_view path);
    // Reads and parses a template document on a worker thread, so that a later
    // LoadTemplate / LoadTemplateRoots of the same path only builds its objects
    // (on the loading thread, exactly as without it). The text is the one found
    // now. Nothing happens for a path already loaded or being read, or one that
    // leads nowhere.
    static void PrefetchTemplate(std::string_view path);
    // The template is being built right now (one of its nodes, or of a template
    // it copies, is asking for it).
    static bool IsTemplateBeingBuilt(std::string_view path);

    // Drops cached assets that nothing outside the cache holds any more.
    static void UnloadUnusedAssets();
    // Drops every cached asset and template (engine shutdown, tests).
    static void ClearCache();

  private:
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static void RegisterErased(std::type_index type,
                               std::function<std::shared_ptr<void>(std::string_view)> loader);
};

}  // namespace engine

#include "engine/GameObject.h"

template <class T>
T* engine::Resources::LoadTemplate(std::string_view path) {
    GameObject* root = LoadTemplate(path);
    return root ? root->GetComponent<T>() : nullptr;
}
