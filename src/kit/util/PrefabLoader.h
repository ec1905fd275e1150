// Loads component templates by integer id through a resource path pattern per
// component type ("Prefabs/Skins/Skin_{0}") and caches what it found.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace Quillnest::Util {

class PrefabLoader {
  public:
    static PrefabLoader& Instance();

    // Entry i registers pathFormats[i] for types[i], replacing an earlier
    // pattern. Both lists must be given, of the same, non-zero length.
    void AddResourcePathes(const std::vector<std::type_index>* types,
                           const std::vector<std::string>* pathFormats);

    template <class T>
    T* GetPrefab(int id) {
        auto& cache = _resourceSetSet[typeid(T)];
        if (auto it = cache.find(id); it != cache.end()) {
            if (engine::Object* cached = it->second.Get()) return static_cast<T*>(cached);
            cache.erase(it);  // the template went away with a resource unload; load it again
        }
        auto pattern = _resourcePathSet.find(typeid(T));
        if (pattern == _resourcePathSet.end()) {
            engine::Log::Error(
                "[PrefabLoader.GetPrefab] pathFormat 이 지정되지 않은 리소스를 로드하려 합니다. type: " +
                TypeName(typeid(T)));
            return nullptr;
        }
        const std::string path = FormatPath(pattern->second, id);
        T* prefab = engine::Resources::LoadTemplate<T>(path);
        if (!prefab) {
            engine::Log::Error("[PrefabLoader.GetPrefab] 프리팹 로드에 실패했습니다. type: " +
                               TypeName(typeid(T)) + ",  path: " + path);
            return nullptr;
        }
        cache[id] = engine::Ref<engine::Object>(prefab);
        return prefab;
    }

    // Forgets every path pattern and every cached template, as if the loader
    // had just been made: for a restart of the game, and for tests, which must
    // not inherit the patterns an earlier test registered in this process.
    void Clear();

    template <class T>
    void ClearAllPrefabs() {
        if (auto it = _resourceSetSet.find(typeid(T)); it != _resourceSetSet.end()) it->second.clear();
    }

    // The pattern with every "{0}" replaced by the id in decimal.
    static std::string FormatPath(const std::string& pattern, int id);
    static std::string TypeName(std::type_index type);

  private:
    std::unordered_map<std::type_index, std::unordered_map<int, engine::Ref<engine::Object>>> _resourceSetSet;
    std::unordered_map<std::type_index, std::string> _resourcePathSet;
};

}  // namespace Quillnest::Util
