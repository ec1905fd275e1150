// Behaviours of items. The diamond adds one diamond to the balance the moment
// it is touched, counts toward the diamond combo, hides its model and plays
// its sparkle; it is taken once, however many contacts arrive.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Kestrun {

class BattleItem;

class BaseItemAI : public engine::Component {
  public:
    engine::Ref<BattleItem> hostItem;

    void Start() override;
    void Update() override;
    virtual void Update_AI(float /*_deltaTime*/) {}
    virtual void CollisionProc();
};

class ItemAI_Diamond : public BaseItemAI {
  public:
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::GameObject> particle;
    bool isPicked = false;

    void OnEnable() override;
    void CollisionProc() override;
};

}  // namespace Kestrun
