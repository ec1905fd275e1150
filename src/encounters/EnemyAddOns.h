// What an enemy shows above its head: its design level as plain text, or a
// level box coloured by strength against the player (red with a strong icon
// while it would beat the player, green once the player has caught up) that
// shrinks as the enemy loses levels, and an aura while it is stronger.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace Kestrun {

class Enemy;

class EnemyAddOn_ShowLevel : public engine::Component {
  public:
    engine::Ref<Enemy> hostEnemy;
    engine::Ref<engine::Text> levelText;
    void Start() override;
};

class EnemyAddOn_ShowLevelBox : public engine::Component {
  public:
    static constexpr const char* kStrongHex = "FF5347";
    static constexpr const char* kWeakHex = "77FF73";
    static constexpr float kFullWidth = 400.f;

    engine::Ref<Enemy> hostEnemy;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> levelBackImg;
    engine::Ref<engine::Image> icon_Strong;

    void Start() override;
    void Update() override;
    void StrongerThanPlayerCheck();
    void UpdateHPUI();
};

class EnemyAddOn_ShowStrongFX : public engine::Component {
  public:
    engine::Ref<Enemy> hostEnemy;
    engine::Ref<engine::GameObject> fx_strong;
    void Start() override;
    void Update() override;
};

}  // namespace Kestrun
