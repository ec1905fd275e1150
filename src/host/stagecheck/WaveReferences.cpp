/*
 * Finds the templates a wave depends on without building it. The document is parsed and walked
 * from its root, every path found goes into one set, and each path in the set is then loaded once
 * to see whether it resolves. Some paths stand in the document as text; others follow from a
 * component's type and switches and come from constants of the game classes.
 */
#include "host/stagecheck/WaveReferences.h"

#include <nlohmann/json.hpp>
#include <set>

#include "encounters/EndGame_PointBarGenerator.h"
#include "encounters/EnemyDuplicator.h"
#include "engine/Resources.h"

namespace Kestrun::StageCheck {
namespace {

using Json = nlohmann::json;

// A missing field or one that is not a boolean reads as false, so a 1 does not count as true. The
// presence test has to come before the lookup, because indexing a const object with an absent key
// is undefined in this library.
bool FieldTrue(const Json& fields, const char* name) {
    return fields.is_object() && fields.contains(name) && fields[name].is_boolean() &&
           fields[name].get<bool>();
}

// The templates a component builds from by its type and settings.
void BuiltFrom(const Json& component, std::set<std::string>& out) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return;
    const std::string type = component["type"].get<std::string>();
    const Json fields = component.contains("fields") ? component["fields"] : Json::object();
    if (type == "Kestrun::EnemyDuplicator") {
        const bool endGame = FieldTrue(fields, "isEndGame");
        out.insert(endGame ? EnemyDuplicator::kClonePath_EndGame : EnemyDuplicator::kClonePath);
        if (FieldTrue(fields, "isTailBonus"))
            out.insert(endGame ? EnemyDuplicator::kTailPath_EndGame : EnemyDuplicator::kTailPath);
    } else if (type == "Kestrun::EndGame_PointBarGenerator") {
        out.insert(EndGame_PointBarGenerator::kBarTemplatePath);
    }
}

// Descends into every value, including those it has just handled, so templates named deep inside a
// component's fields are found too.
void Collect(const Json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            // Copies of a template, and fields that point at one.
            if (key == "template" && it->is_string()) out.insert(it->get<std::string>());
            if (key == "asset" && it->is_string() && it->get<std::string>().rfind("Prefabs/", 0) == 0)
                out.insert(it->get<std::string>());
            if (key == "components" && it->is_array())
                for (const Json& c : *it) BuiltFrom(c, out);
            Collect(*it, out);
        }
    } else if (node.is_array()) {
        for (const Json& child : node) Collect(child, out);
    }
}

}  // namespace

std::vector<std::string> UnresolvedTemplates(const std::string& wavePath) {
    const auto text = engine::Resources::ReadText(wavePath);
    if (!text) return {"the wave " + wavePath + " is missing"};
    // The last argument turns parse exceptions off; bad text gives a discarded value, which the
    // next line tests.
    const Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return {"the wave " + wavePath + " is not valid JSON"};
    std::set<std::string> named;
    Collect(doc, named);
    std::vector<std::string> out;
    for (const std::string& path : named)
        if (!engine::Resources::LoadTemplate(path))
            out.push_back("the template " + path + " does not resolve");
    return out;
}

}  // namespace Kestrun::StageCheck
