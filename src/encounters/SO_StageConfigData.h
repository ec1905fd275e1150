// The stage's tuning numbers in one record, read through the battle manager:
// run speed, lane width, drag gain, removal height of flying bodies, the
// slow-motion factor, body scales per transcend step and the like. Loaded as a
// data asset ("StageConfig/SO_StageConfigData"); a field the asset leaves out
// keeps the default below.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class AudioClip;
class GameObject;
class Material;
}  // namespace engine

namespace Kestrun {

struct SO_StageConfigData {
    static constexpr const char* kAssetPath = "StageConfig/SO_StageConfigData";

    // Kept for the designers; the run reads none of the templates below.
    engine::Ref<engine::GameObject> forceStage;
    bool enableCheat_OnlyDev = true;
    int32_t totalWaveCount = 20;
    std::vector<engine::Ref<engine::GameObject>> bonusWaves;
    engine::Ref<engine::GameObject> bonusWave_Finish;
    engine::Ref<engine::GameObject> endGameWave;
    float Player_RunSpeed = 25.f;
    float Player_RunSpeed_Acc = 5.f;
    int32_t Player_HitDamage = 10;
    float Player_MoveMaxX = 4.f;
    float Player_HoriMoveSpeedMultByDrag = 3.f;
    float Enemy_DieRemoveHeight = 35.f;
    float SYS_SlowMotionTimeScaleMult = 0.3f;
    float SYS_HideEnemyFromPlayerZ = 250.f;
    float Player_BasicBodyScale = 1.55f;
    std::vector<float> Player_Trans_BodyScaleMult;
    std::shared_ptr<engine::AudioClip> SFX_GetCoin;
    std::shared_ptr<engine::AudioClip> SFX_Roullet;
    int32_t bossKillBonus_Dia = 500;
    float endGameMaxMult_Dia = 4.5f;
    bool endGame_CamFollowsPlayerY = false;
    std::shared_ptr<engine::Material> deadMat_boss;

    // The asset at `path`; a fresh record (with one log line) when it is
    // missing or not a JSON object.
    static std::shared_ptr<SO_StageConfigData> Load(std::string_view path = kAssetPath);
};

}  // namespace Kestrun
