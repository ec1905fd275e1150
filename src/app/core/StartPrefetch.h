// Documents the game loads right after the loader scene, named by the parts of
// the game that load them, so that the loader can have them read and parsed on
// a worker thread while the application starts its services.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Quillnest::Core {

class StartPrefetch {
  public:
    // Asked once per loader start, on the main thread, after the profile is loaded.
    using Source = std::function<std::vector<std::string>()>;
    // An id for Remove (0 for an empty source, which is not kept).
    static int Add(Source source);
    static void Remove(int id);
    // Every source's documents, in the order the sources were added.
    static std::vector<std::string> Paths();
    // Starts reading every source's documents (engine::Resources::PrefetchTemplate).
    static void Start();
};

}  // namespace Quillnest::Core
