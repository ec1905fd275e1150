/*
 * Paths asks each registered source in turn and joins the answers without removing duplicates;
 * Start hands every path to the engine's prefetch.
 */
#include "app/core/StartPrefetch.h"

#include <utility>
#include <vector>

#include "engine/Resources.h"

namespace Quillnest::Core {

namespace {
struct Entry {
    int id;
    StartPrefetch::Source source;
};

std::vector<Entry>& Sources() {
    static std::vector<Entry> sources;
    return sources;
}
}  // namespace

int StartPrefetch::Add(Source source) {
    static int lastId = 0;
    if (!source) return 0;
    // Ids count up from 1 and are not reused, so 0 can mean that nothing was kept.
    Sources().push_back({++lastId, std::move(source)});
    return lastId;
}

void StartPrefetch::Remove(int id) {
    std::erase_if(Sources(), [id](const Entry& e) { return e.id == id; });
}

std::vector<std::string> StartPrefetch::Paths() {
    std::vector<std::string> paths;
    // A source must not call Add or Remove while it is asked: changing the list could invalidate
    // this loop.
    for (const Entry& entry : Sources())
        for (std::string& path : entry.source()) paths.push_back(std::move(path));
    return paths;
}

void StartPrefetch::Start() {
    for (const std::string& path : Paths()) engine::Resources::PrefetchTemplate(path);
}

}  // namespace Quillnest::Core
