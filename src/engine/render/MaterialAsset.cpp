/*
 * Turns a JSON document into a Material and registers that as the loader for the type. Text that
 * is not a JSON object gives null; a bad shader, colour entry or float entry inside a valid one is
 * logged and left out, and the rest of the material is still built.
 */
#include "engine/render/MaterialAsset.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"

namespace engine {

namespace {

// Writes `out` only on success; a three-number array gets alpha 1.
bool ReadColor(const Json& v, Color& out) {
    if (v.is_string()) {
        if (auto c = Color::FromHtml(v.get<std::string>())) {
            out = *c;
            return true;
        }
        return false;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float f[4] = {0, 0, 0, 1};
        if (!detail::ReadFloats(v, f, static_cast<int>(v.size()))) return false;
        out = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    return false;
}

void Report(std::string_view path, const std::string& what) {
    Log::Error("[Material] " + std::string(path) + ": " + what);
}

// The flag exists so that its initialiser registers the loader at program start-up. Text that
// cannot be read gives null without a log line from here.
[[maybe_unused]] const bool kRegistered = [] {
    Resources::RegisterLoader<Material>([](std::string_view path) -> std::shared_ptr<Material> {
        auto text = Resources::ReadText(path);
        return text ? MaterialFromJson(*text, path) : nullptr;
    });
    return true;
}();

}  // namespace

std::shared_ptr<Material> MaterialFromJson(std::string_view text, std::string_view path) {
    // Exceptions are off, so malformed text gives a discarded value, which the object test below
    // rejects.
    const Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Report(path, "not a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    // "Materials/Sky_Day" is named "Sky_Day"; a path without a slash is used whole.
    const size_t slash = path.rfind('/');
    material->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    if (auto it = doc.find("shader"); it != doc.end()) {
        if (it->is_string())
            material->SetShader(it->get<std::string>());
        else
            Report(path, "\"shader\" must be text");
    }
    if (auto it = doc.find("colors"); it != doc.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            Color c;
            if (ReadColor(value, c))
                material->SetColor(name, c);
            else
                Report(path, "colour \"" + name + "\" is not \"#RRGGBB(AA)\" or [r, g, b, a]");
        }
    }
    if (auto it = doc.find("floats"); it != doc.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            if (value.is_number())
                material->SetFloat(name, value.get<float>());
            else
                Report(path, "float \"" + name + "\" is not a number");
        }
    }
    return material;
}

}  // namespace engine
