/*
 * Loads a table of character colours from a JSON text resource on first use and answers lookups by
 * id. Instance registers the loader, then asks Resources for the asset; the loader reads the text
 * and passes it to FromText. The result is kept in one static pointer until ResetInstance lets it
 * go.
 */
#include "presentation/CharacterColorSettings.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"

ENGINE_REGISTER_TYPE(Kestrun::Common::CharacterColorSettings::Data,
                     "Kestrun::Common::CharacterColorSettings::Data") {
    using Data = Kestrun::Common::CharacterColorSettings::Data;
    type.Field("CharacterColorId", &Data::CharacterColorId).Field("MainColor", &Data::MainColor);
}

ENGINE_REGISTER_TYPE(Kestrun::Common::CharacterColorSettings, "Kestrun::Common::CharacterColorSettings") {
    type.Field("_dataList", &Kestrun::Common::CharacterColorSettings::_dataList);
}

namespace Kestrun::Common {

std::shared_ptr<CharacterColorSettings> CharacterColorSettings::_instance;

namespace {

void RegisterLoader() {
    // The static initialiser runs once, so calling this again after a reset or a failed load adds
    // no second loader.
    static const bool registered = [] {
        engine::Resources::RegisterLoader<CharacterColorSettings>(
            [](std::string_view path) -> std::shared_ptr<CharacterColorSettings> {
                const std::optional<std::string> text = engine::Resources::ReadText(path);
                return text ? CharacterColorSettings::FromText(*text, path) : nullptr;
            });
        return true;
    }();
    (void)registered;
}

}  // namespace

std::shared_ptr<CharacterColorSettings> CharacterColorSettings::FromText(std::string_view text,
                                                                         std::string_view name) {
    // Broken JSON comes back as a discarded value instead of an exception; that and a top level
    // that is no object, such as an array, give null.
    const engine::Json doc = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return nullptr;
    auto settings = std::make_shared<CharacterColorSettings>();
    engine::FieldContext context;
    context.document = std::string(name);
    engine::FromJson(*settings, doc, context);
    return settings;
}

std::shared_ptr<CharacterColorSettings> CharacterColorSettings::Instance() {
    if (_instance) return _instance;
    RegisterLoader();
    // A failed load leaves the pointer null, so the next call tries again and logs again.
    _instance = engine::Resources::Load<CharacterColorSettings>(RESOURCE_PATH);
    if (!_instance) engine::Log::Error("[CharacterColorSettings] .");
    return _instance;
}

void CharacterColorSettings::ResetInstance() {
    // Callers still holding the old pointer keep that object alive.
    _instance.reset();
}

engine::Color CharacterColorSettings::GetColor(int characterColorId) const {
    // The first match wins if an id occurs twice; an unknown id gives white.
    for (const Data& data : _dataList)
        if (data.CharacterColorId == characterColorId) return data.MainColor;
    return engine::Color::White();
}

}  // namespace Kestrun::Common
