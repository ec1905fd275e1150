#include "engine/Resources.h"

#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_map>

#include "engine/Hierarchy.h"
#include "engine/Log.h"
#include "engine/TemplateLoader.h"

namespace engine {

namespace {

struct TemplateDoc {
    std::vector<GameObject*> roots;
    ~TemplateDoc() {
        for (GameObject* r : roots) Hierarchy::Free(r);
    }
};

struct Store {
    std::vector<std::filesystem::path> roots;
    std::unordered_map<std::string, std::string> memoryText;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(std::string_view)>> loaders;
    std::unordered_map<std::string, std::unique_ptr<TemplateDoc>> templates;
    // Documents being parsed on a worker thread, by path; taken by the first load.
    std::unordered_map<std::string, std::future<std::optional<Json>>> prefetched;
};

// The prefetched document of `key` (waiting for its worker), or nullopt when
// there is none or its file could not be read.
std::optional<Json> TakePrefetched(Store& s, const std::string& key) {
    auto it = s.prefetched.find(key);
    if (it == s.prefetched.end()) return std::nullopt;
    std::future<std::optional<Json>> pending = std::move(it->second);
    s.prefetched.erase(it);
    return pending.get();
}

Store& store() {
    static Store s;
    return s;
}

// Resource paths stay inside the asset folders: no absolute paths, no "..".
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<void> LoadTextAsset(std::string_view path) {
    auto text = Resources::ReadText(path);
    if (!text) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    const size_t slash = path.rfind('/');
    asset->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    asset->text = std::move(*text);
    return asset;
}

}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    store().roots = std::move(roots);
}
void Resources::AddRoot(std::filesystem::path root) {
    store().roots.push_back(std::move(root));
}
const std::vector<std::filesystem::path>& Resources::Roots() {
    return store().roots;
}

void Resources::AddMemoryText(std::string path, std::string text) {
    store().memoryText[std::move(path)] = std::move(text);
}
void Resources::RemoveMemoryText(std::string_view path) {
    store().memoryText.erase(std::string(path));
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       const std::vector<std::string>& extensions) {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    static const std::vector<std::string> defaults{".json", ".txt", ".bytes", ""};
    const auto& exts = extensions.empty() ? defaults : extensions;
    for (const auto& root : store().roots) {
        for (const auto& ext : exts) {
            std::filesystem::path candidate = root / (std::string(path) + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadText(std::string_view path) {
    if (auto it = store().memoryText.find(std::string(path)); it != store().memoryText.end())
        return it->second;
    auto file = Locate(path);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::string bytes;
    const std::streamoff size = in.tellg();
    if (size > 0) {
        // Sized from the file: one allocation and one read instead of a growing copy.
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        bytes.resize(static_cast<size_t>(in.gcount()));
        if (in.bad()) return std::nullopt;
        if (static_cast<std::streamoff>(bytes.size()) < size) return bytes;  // it shrank meanwhile
    } else {
        in.seekg(0);
    }
    // Whatever lies past the size seen at opening (a file still growing, or one
    // whose size the system does not tell).
    in.clear();
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    Store& s = store();
    const auto key = std::make_pair(type, std::string(path));
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second;
    std::shared_ptr<void> loaded;
    if (type == typeid(TextAsset)) {
        loaded = LoadTextAsset(path);
    } else if (auto l = s.loaders.find(type); l != s.loaders.end()) {
        loaded = l->second(path);
    }
    if (loaded) s.assets[key] = loaded;
    return loaded;
}

void Resources::RegisterErased(std::type_index type,
                               std::function<std::shared_ptr<void>(std::string_view)> loader) {
    store().loaders[type] = std::move(loader);
}

const std::vector<GameObject*>* Resources::LoadTemplateRoots(std::string_view path) {
    Store& s = store();
    const std::string key(path);
    if (auto it = s.templates.find(key); it != s.templates.end()) {
        // A null slot is a template still being built: it names itself.
        if (!it->second) {
            Log::Error("[Resources] template refers to itself: " + key);
            return nullptr;
        }
        return &it->second->roots;
    }
    std::optional<Json> parsed = TakePrefetched(s, key);
    if (!parsed) {
        auto text = ReadText(path);
        if (!text) return nullptr;
        parsed = TemplateLoader::Parse(*text);
    }
    // Reserve the slot first: a template that names itself inside finds nothing
    // instead of recursing forever.
    s.templates[key] = nullptr;
    auto doc = std::make_unique<TemplateDoc>();
    bool ok = false;
    doc->roots = TemplateLoader::BuildParsed(*parsed, path, &ok);
    parsed.reset();
    for (GameObject* r : doc->roots) r->MarkTemplateRecursive();
    if (!ok) {
        s.templates.erase(key);
        return nullptr;
    }
    auto& slot = s.templates[key];
    slot = std::move(doc);
    return &slot->roots;
}

void Resources::PrefetchTemplate(std::string_view path) {
    Store& s = store();
    const std::string key(path);
    if (s.templates.count(key) || s.prefetched.count(key)) return;
    // Found here, on the caller's thread: the folders and in-memory texts are
    // only ever read from it.
    std::optional<std::string> text;
    std::optional<std::filesystem::path> file;
    if (auto it = s.memoryText.find(key); it != s.memoryText.end())
        text = it->second;
    else
        file = Locate(path);
    if (!text && !file) return;
    auto parse = [text = std::move(text), file = std::move(file)] {
        if (text) return std::optional<Json>(TemplateLoader::Parse(*text));
        const auto bytes = ReadFile(*file);
        // Unreadable: the load reads it again and reports as usual.
        return bytes ? std::optional<Json>(TemplateLoader::Parse(*bytes)) : std::nullopt;
    };
    try {
        s.prefetched.emplace(key, std::async(std::launch::async, std::move(parse)));
    } catch (const std::system_error&) {
        // No thread to be had: the load parses it itself.
    }
}

bool Resources::IsTemplateBeingBuilt(std::string_view path) {
    const Store& s = store();
    auto it = s.templates.find(std::string(path));
    return it != s.templates.end() && !it->second;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    const auto* roots = LoadTemplateRoots(path);
    return roots && !roots->empty() ? roots->front() : nullptr;
}

void Resources::UnloadUnusedAssets() {
    Store& s = store();
    for (auto it = s.assets.begin(); it != s.assets.end();) {
        if (it->second.use_count() == 1)
            it = s.assets.erase(it);
        else
            ++it;
    }
}

void Resources::ClearCache() {
    Store& s = store();
    s.assets.clear();
    s.templates.clear();
    s.prefetched.clear();  // waits for any worker still parsing
}

}  // namespace engine
