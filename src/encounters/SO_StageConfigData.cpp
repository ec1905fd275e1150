/*
 * Makes the stage settings loadable as a JSON asset. A loader registered during static
 * initialisation reads the text, parses it and fills a record through the reflected field names.
 * Load goes through the resource system and falls back to a default record, so its callers get a
 * usable pointer either way.
 */
#include "encounters/SO_StageConfigData.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"

ENGINE_REGISTER_TYPE(Kestrun::SO_StageConfigData, "Kestrun::SO_StageConfigData") {
    using S = Kestrun::SO_StageConfigData;
    type.Field("forceStage", &S::forceStage)
        .Field("enableCheat_OnlyDev", &S::enableCheat_OnlyDev)
        .Field("totalWaveCount", &S::totalWaveCount)
        .Field("bonusWaves", &S::bonusWaves)
        .Field("bonusWave_Finish", &S::bonusWave_Finish)
        .Field("endGameWave", &S::endGameWave)
        .Field("Player_RunSpeed", &S::Player_RunSpeed)
        .Field("Player_RunSpeed_Acc", &S::Player_RunSpeed_Acc)
        .Field("Player_HitDamage", &S::Player_HitDamage)
        .Field("Player_MoveMaxX", &S::Player_MoveMaxX)
        .Field("Player_HoriMoveSpeedMultByDrag", &S::Player_HoriMoveSpeedMultByDrag)
        .Field("Enemy_DieRemoveHeight", &S::Enemy_DieRemoveHeight)
        .Field("SYS_SlowMotionTimeScaleMult", &S::SYS_SlowMotionTimeScaleMult)
        .Field("SYS_HideEnemyFromPlayerZ", &S::SYS_HideEnemyFromPlayerZ)
        .Field("Player_BasicBodyScale", &S::Player_BasicBodyScale)
        .Field("Player_Trans_BodyScaleMult", &S::Player_Trans_BodyScaleMult)
        .Field("SFX_GetCoin", &S::SFX_GetCoin)
        .Field("SFX_Roullet", &S::SFX_Roullet)
        .Field("bossKillBonus_Dia", &S::bossKillBonus_Dia)
        .Field("endGameMaxMult_Dia", &S::endGameMaxMult_Dia)
        .Field("endGame_CamFollowsPlayerY", &S::endGame_CamFollowsPlayerY)
        .Field("deadMat_boss", &S::deadMat_boss);
}

namespace Kestrun {
namespace {

std::shared_ptr<SO_StageConfigData> LoadAsset(std::string_view path) {
    const auto text = engine::Resources::ReadText(path);
    if (!text) return nullptr;
    // The last argument turns parse exceptions off; malformed text then yields a discarded value,
    // which fails the is_object test below and takes the same error path as a wrong JSON type.
    const engine::Json doc = engine::Json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error("[SO_StageConfigData.Load] " + std::string(path) + " is not a JSON object");
        return nullptr;
    }
    // Starts from the struct's defaults, so a field the document omits keeps its value from the
    // header.
    auto config = std::make_shared<SO_StageConfigData>();
    engine::FieldContext context;
    context.document = std::string(path);
    engine::FromJson(*config, doc, context);
    return config;
}

// The constant exists for its initialiser, which registers the loader before Load is first needed
// in the run.
[[maybe_unused]] const bool kLoaderRegistered = [] {
    engine::Resources::RegisterLoader<SO_StageConfigData>(&LoadAsset);
    return true;
}();

}  // namespace

std::shared_ptr<SO_StageConfigData> SO_StageConfigData::Load(std::string_view path) {
    if (auto loaded = engine::Resources::Load<SO_StageConfigData>(path)) return loaded;
    // Reached for a missing asset and for a rejected one, so bad JSON logs a second line after
    // LoadAsset's own.
    engine::Log::Error("[SO_StageConfigData.Load] 스테이지 설정이 없습니다: " + std::string(path));
    return std::make_shared<SO_StageConfigData>();
}

}  // namespace Kestrun
