// Heads a row of enemies: the designer places the first one and this builds
// the rest of the row along its line shape, once, when the wave starts.
// End-game rows get levels rising by 10 per member.
#pragma once

#include <cstdint>

#include "encounters/E_LineShape.h"
#include "engine/Component.h"

namespace Kestrun {

class EnemyDuplicator : public engine::Component {
  public:
    static constexpr const char* kClonePath = "Prefabs/Units/EnemyUnit";
    static constexpr const char* kClonePath_EndGame = "Prefabs/Units/EnemyUnit_EndGame";
    static constexpr const char* kTailPath = "Prefabs/Units/LastEnemy";
    static constexpr const char* kTailPath_EndGame = "Prefabs/Units/LastEnemy_EndGame";
    static constexpr int32_t kEndGameLevelStep = 10;
    static constexpr float kRandomShiftX = 0.2f;

    bool done_Duplicate = false;
    int32_t count = 1;
    bool isTailBonus = false;
    bool isEndGame = false;
    E_LineShape lineShape = E_LineShape::STRAIGHT;
    float lineCurve_Amplitude = 1.f;
    float lineCurve_WaveLength = 1.f;
    float _basicInterval = 2.5f;
    float lineCurve_WaveLength_Hori = 1.f;

    float basicInterval() const { return _basicInterval; }
    void DoneDuplicate() { done_Duplicate = true; }
    void Start() override;
};

}  // namespace Kestrun
