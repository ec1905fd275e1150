// Builds object templates from JSON documents. A document is one object tree
// (or, for scenes, {"objects": [trees...]}); each node has a name, an active
// flag, a layer, a transform, components with their fields, children, and may
// be a copy of another template ("template": path) with its own overrides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/TypeRegistry.h"

namespace engine {

class GameObject;

class TemplateLoader {
  public:
    // The detached roots built from `document` (empty on a broken document, with
    // one log line). `name` names the document in log lines.
    // `ok` (when given) tells a broken document from a valid one without objects.
    static std::vector<GameObject*> Build(const Json& document, std::string_view name, bool* ok = nullptr);
    static std::vector<GameObject*> BuildFromText(std::string_view text, std::string_view name,
                                                  bool* ok = nullptr);
    // The two halves of BuildFromText: Parse touches no engine state (any thread
    // may run it; text that is not JSON gives a discarded value), and
    // BuildParsed builds from its result, with the same log line for a discarded one.
    static Json Parse(std::string_view text);
    static std::vector<GameObject*> BuildParsed(const Json& parsed, std::string_view name,
                                                bool* ok = nullptr);

  private:
    static GameObject* BuildNode(const Json& node, FieldContext& ctx, const std::string& path);
};

}  // namespace engine
