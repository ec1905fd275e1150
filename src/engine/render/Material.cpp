/*
 * Keeps a material's colours and floats by name and maps property names to numbers through one
 * table shared by the whole process. Access by id first turns the id back into its name, so both
 * routes reach the same entries.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// names[id] is the reverse of byName, so both must grow together and entries are never removed;
// the first name registered gets id 1.
struct PropertyIds {
    std::mutex mutex;
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> names{""};  // id 0 is no property
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

}  // namespace

std::shared_ptr<Material> Material::CopyOf(const Material& original) {
    auto copy = std::make_shared<Material>(original);
    copy->name_ = original.name_ + " (Instance)";
    // Counting starts afresh, as the copy is a separate object whose property changes do not touch
    // the original.
    copy->revision_ = 0;
    return copy;
}

int Material::PropertyToID(std::string_view propertyName) {
    PropertyIds& ids = Ids();
    std::lock_guard lock(ids.mutex);
    const std::string key(propertyName);
    if (auto it = ids.byName.find(key); it != ids.byName.end()) return it->second;
    const int id = static_cast<int>(ids.names.size());
    ids.names.push_back(key);
    ids.byName.emplace(key, id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    PropertyIds& ids = Ids();
    std::lock_guard lock(ids.mutex);
    // An id that was never handed out reads entry 0 instead of failing.
    if (id <= 0 || id >= static_cast<int>(ids.names.size())) return ids.names[0];
    return ids.names[static_cast<size_t>(id)];
}

bool Material::HasProperty(std::string_view propertyName) const {
    return colors_.find(propertyName) != colors_.end() || floats_.find(propertyName) != floats_.end();
}

void Material::SetColor(std::string_view propertyName, Color value) {
    if (propertyName.empty()) return;
    auto it = colors_.find(propertyName);
    if (it == colors_.end())
        colors_.emplace(std::string(propertyName), value);
    else
        it->second = value;
    // Rises even when the new value equals the old.
    ++revision_;
}

Color Material::GetColor(std::string_view propertyName) const {
    auto it = colors_.find(propertyName);
    return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}

void Material::SetFloat(std::string_view propertyName, float value) {
    if (propertyName.empty()) return;
    auto it = floats_.find(propertyName);
    if (it == floats_.end())
        floats_.emplace(std::string(propertyName), value);
    else
        it->second = value;
    ++revision_;
}

float Material::GetFloat(std::string_view propertyName) const {
    auto it = floats_.find(propertyName);
    return it == floats_.end() ? 0.f : it->second;
}

Color Material::color() const {
    // Not GetColor, which would give transparent black for an unset colour.
    auto it = colors_.find(std::string_view(kColorProperty));
    return it == colors_.end() ? Color::White() : it->second;
}

}  // namespace engine
