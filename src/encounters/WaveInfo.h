// The root of a wave template: the stage's backgrounds, its sky and fog
// colours and the boss the battle manager kills at the end.
#pragma once

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Material;
}

namespace Kestrun {

class BossEnemy;
class Enemy;

class WaveInfo : public engine::Component {
  public:
    // Where the other-dimension copy of the track lies along x.
    static constexpr float anotherDimensionPosX = 1000.f;
    static constexpr float blockWidthZ = 7.f;

    engine::Ref<engine::GameObject> bg_Origin;
    engine::Ref<engine::GameObject> bg_Gate;
    std::shared_ptr<engine::Material> ref_skyBoxMat_Origin;
    std::shared_ptr<engine::Material> ref_skyBoxMat_Gate;
    engine::Color ref_camFog_Origin_A = engine::Color::White();
    engine::Color ref_camFog_Origin_B = engine::Color::White();
    engine::Color ref_camFog_Gate_A = engine::Color::White();
    engine::Color ref_camFog_Gate_B = engine::Color::White();
    engine::Ref<Enemy> _portalObj;
    engine::Ref<BossEnemy> _bossEnemy;
    // Kept on the template for the designers; the run does not read them.
    engine::Ref<engine::GameObject> _bonusWavePrefab;
    engine::Ref<engine::Transform> _trackContainer;
    engine::Ref<engine::GameObject> _bonusWaveObj;
    std::vector<engine::Ref<engine::GameObject>> _boards;

    Enemy* portalObj() const { return _portalObj.Get(); }
    BossEnemy* bossEnemy() const { return _bossEnemy.Get(); }
};

}  // namespace Kestrun
