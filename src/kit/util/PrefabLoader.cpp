/*
 * Keeps one path pattern per component type and turns pattern plus id into the path that GetPrefab
 * loads on a cache miss, so a type's pattern must be registered first.
 */
#include "kit/util/PrefabLoader.h"

namespace Quillnest::Util {

PrefabLoader& PrefabLoader::Instance() {
    static PrefabLoader instance;  // made on first use, kept for the process
    return instance;
}

void PrefabLoader::Clear() {
    _resourceSetSet.clear();
    _resourcePathSet.clear();
}

void PrefabLoader::AddResourcePathes(const std::vector<std::type_index>* types,
                                     const std::vector<std::string>* pathFormats) {
    if (!types || !pathFormats || types->empty() || types->size() != pathFormats->size()) {
        engine::Log::Error("[PrefabLoader.AddResourcePathes] 매개변수가 정상적이지 않습니다.");
        return;
    }
    // Replacing a pattern leaves cached templates alone: a still-loaded one is returned for its id
    // until the cache is cleared.
    for (size_t i = 0; i < types->size(); ++i)
        _resourcePathSet.insert_or_assign((*types)[i], (*pathFormats)[i]);
}

std::string PrefabLoader::FormatPath(const std::string& pattern, int id) {
    static const std::string token = "{0}";
    const std::string number = std::to_string(id);
    std::string out;
    size_t start = 0;
    // Searching resumes after the token, so "A{0}/B{0}" with 12 copies "A", 12, "/B", 12 and gives
    // "A12/B12".
    for (size_t at; (at = pattern.find(token, start)) != std::string::npos; start = at + token.size()) {
        out.append(pattern, start, at - start);
        out += number;
    }
    out.append(pattern, start, std::string::npos);
    return out;
}

std::string PrefabLoader::TypeName(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(type)) return info->name();
    return type.name();
}

}  // namespace Quillnest::Util
