// A scene load that leaves nothing behind: every object that would survive
// the load is released first, then only the application object is kept.
// The kit cannot see the application layer, so the application installs the
// step that keeps its own object alive (SetKeepAlive) at start-up.
#pragma once

#include <functional>
#include <string_view>

namespace Quillnest::Util {

struct SceneUtil {
    // Releases everything, runs the keep-alive step, then loads the scene in
    // place of the loaded ones. False (logged by the scene manager) when the
    // scene is not in the build.
    static bool LoadSceneCompletely(std::string_view name);
    static bool LoadSceneCompletely(int idx);
    // Deactivates every active scene object in every loaded scene (the
    // surviving one included) and moves each root into the active scene, so
    // the next load removes it.
    static void CancelDontDestroyObject();
    static void SetKeepAlive(std::function<void()> keepAlive);
};

}  // namespace Quillnest::Util
