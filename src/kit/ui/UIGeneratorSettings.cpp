/*
 * Loads the generator's settings through the engine's resource system. Instance registers the
 * loader and asks for the asset; the loader hands the raw text to FromText, which parses it and
 * fills the fields. On failure null comes back along the same path.
 */
#include "kit/ui/UIGeneratorSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"

ENGINE_REGISTER_TYPE(Quillnest::UIv2::TokenData, "Quillnest::UIv2::TokenData") {
    type.Field("Key", &Quillnest::UIv2::TokenData::Key)
        .Field("ClassName", &Quillnest::UIv2::TokenData::ClassName)
        .Field("Namespace", &Quillnest::UIv2::TokenData::Namespace);
}

ENGINE_REGISTER_TYPE(Quillnest::UIv2::UIGeneratorSettings, "Quillnest::UIv2::UIGeneratorSettings") {
    type.Field("TokenDataList", &Quillnest::UIv2::UIGeneratorSettings::TokenDataList)
        .Field("IgnoreTokenList", &Quillnest::UIv2::UIGeneratorSettings::IgnoreTokenList);
}

namespace Quillnest::UIv2 {
namespace {

void RegisterLoader() {
    // A function-local static is initialised once, so the loader is registered on the first call
    // only.
    static const bool registered = [] {
        engine::Resources::RegisterLoader<UIGeneratorSettings>(
            [](std::string_view path) -> std::shared_ptr<UIGeneratorSettings> {
                const std::optional<std::string> text = engine::Resources::ReadText(path);
                return text ? UIGeneratorSettings::FromText(*text, path) : nullptr;
            });
        return true;
    }();
    (void)registered;
}

}  // namespace

std::shared_ptr<UIGeneratorSettings> UIGeneratorSettings::FromText(std::string_view text,
                                                                   std::string_view name) {
    // With exceptions off, bad JSON comes back as a discarded value. Valid JSON of another kind,
    // such as [1], is turned down by the object test.
    const engine::Json doc = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("[UIv2.UIGeneratorSettings] 설정 파일을 읽을 수 없습니다. path: " +
                           std::string(name));
        return nullptr;
    }
    auto settings = std::make_shared<UIGeneratorSettings>();
    engine::FieldContext context;
    context.document = std::string(name);
    engine::FromJson(*settings, doc, context);
    return settings;
}

std::shared_ptr<UIGeneratorSettings> UIGeneratorSettings::Instance() {
    // The loader has to be registered before Load is asked for this type.
    RegisterLoader();
    std::shared_ptr<UIGeneratorSettings> settings =
        engine::Resources::Load<UIGeneratorSettings>(RESOURCE_PATH);
    // A broken asset has already said so when it was read.
    if (!settings && !engine::Resources::ReadText(RESOURCE_PATH))
        engine::Log::Error(
            "[UIv2.UIGeneratorSettings.Instance] UIGeneratorSettings 에셋을 찾을 수 없습니다. path: " +
            std::string(RESOURCE_PATH));
    return settings;
}

// Compares whole keys, so "BTN" does not find "BTN_", and the first of two equal keys wins. The
// pointer refers into TokenDataList and may go stale when that list is changed.
const TokenData* UIGeneratorSettings::FindToken(std::string_view key) const {
    for (const TokenData& token : TokenDataList)
        if (token.Key == key) return &token;
    return nullptr;
}

}  // namespace Quillnest::UIv2
