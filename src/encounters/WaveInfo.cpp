/*
 * Registers the fields of a wave's record by name for the reflection layer and adds no behaviour
 * of its own.
 */
#include "encounters/WaveInfo.h"

#include "encounters/BossEnemy.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"

ENGINE_REGISTER_TYPE(Kestrun::WaveInfo, "Kestrun::WaveInfo") {
    using W = Kestrun::WaveInfo;
    // Each string is given separately from its member pointer, so renaming a member does not
    // change the reflected name; leading underscores are part of that name.
    type.Field("bg_Origin", &W::bg_Origin)
        .Field("bg_Gate", &W::bg_Gate)
        .Field("ref_skyBoxMat_Origin", &W::ref_skyBoxMat_Origin)
        .Field("ref_skyBoxMat_Gate", &W::ref_skyBoxMat_Gate)
        .Field("ref_camFog_Origin_A", &W::ref_camFog_Origin_A)
        .Field("ref_camFog_Origin_B", &W::ref_camFog_Origin_B)
        .Field("ref_camFog_Gate_A", &W::ref_camFog_Gate_A)
        .Field("ref_camFog_Gate_B", &W::ref_camFog_Gate_B)
        .Field("_portalObj", &W::_portalObj)
        .Field("_bossEnemy", &W::_bossEnemy)
        .Field("_bonusWavePrefab", &W::_bonusWavePrefab)
        .Field("_trackContainer", &W::_trackContainer)
        .Field("_bonusWaveObj", &W::_bonusWaveObj)
        .Field("_boards", &W::_boards);
}
