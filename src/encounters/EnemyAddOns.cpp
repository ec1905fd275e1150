/*
 * Three displays that sit on a child of the enemy and find it through ResolveHost in their Start,
 * which also stores it in hostEnemy for later use. The plain level text is written once. The level
 * box compares strength every frame while its enemy lives and resizes on the enemy's hitEvent. The
 * aura is switched by its own per-frame level comparison.
 */
#include "encounters/EnemyAddOns.h"

#include <string>

#include "encounters/Enemy.h"
#include "encounters/EnemyInitializer.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "run/tesvinExtension.h"

ENGINE_REGISTER_TYPE(Kestrun::EnemyAddOn_ShowLevel, "Kestrun::EnemyAddOn_ShowLevel") {
    type.Field("hostEnemy", &Kestrun::EnemyAddOn_ShowLevel::hostEnemy)
        .Field("levelText", &Kestrun::EnemyAddOn_ShowLevel::levelText);
}
ENGINE_REGISTER_TYPE(Kestrun::EnemyAddOn_ShowLevelBox, "Kestrun::EnemyAddOn_ShowLevelBox") {
    using B = Kestrun::EnemyAddOn_ShowLevelBox;
    type.Field("hostEnemy", &B::hostEnemy)
        .Field("levelText", &B::levelText)
        .Field("levelBackImg", &B::levelBackImg)
        .Field("icon_Strong", &B::icon_Strong);
}
ENGINE_REGISTER_TYPE(Kestrun::EnemyAddOn_ShowStrongFX, "Kestrun::EnemyAddOn_ShowStrongFX") {
    type.Field("hostEnemy", &Kestrun::EnemyAddOn_ShowStrongFX::hostEnemy)
        .Field("fx_strong", &Kestrun::EnemyAddOn_ShowStrongFX::fx_strong);
}

namespace Kestrun {
namespace {

// The editor's host, else the enemy on the parent object; one log line naming
// the parent when there is none.
Enemy* ResolveHost(engine::Component* addOn, engine::Ref<Enemy>& host, const char* who) {
    // host is the add-on's own field taken by reference, so an enemy found here is kept and the
    // Update methods need no second search.
    if (!host) {
        engine::Transform* parent = addOn->transform()->parent();
        if (parent) host = parent->gameObject()->GetComponent<Enemy>();
    }
    Enemy* e = host.Get();
    if (!e) {
        engine::Transform* parent = addOn->transform()->parent();
        engine::Log::Error(std::string("There is no HostUnit!! (") + who +
                           ") : " + (parent ? parent->gameObject()->name() : std::string()));
        return nullptr;
    }
    // The add-on may start before its enemy does; this makes the initialLevel read right
    // afterwards the designed one.
    e->EnsureInitialized();
    return e;
}

// Without a player this gives 0, so an enemy of level 1 or more counts as stronger.
int PlayerLevel() {
    BattleManager* bm = BattleManager::Find();
    Player* p = bm ? bm->player.Get() : nullptr;
    return p ? p->level : 0;
}

void Paint(engine::Image* img, const char* hex) {
    if (!img) return;
    if (auto c = tesvinExtension::ParseColor_Hex(hex)) img->color = *c;
}

}  // namespace

void EnemyAddOn_ShowLevel::Start() {
    Enemy* e = ResolveHost(this, hostEnemy, "EnemyAddOn_ShowLevel");
    if (!e) return;
    if (engine::Text* t = levelText.Get()) t->SetText("等级" + std::to_string(e->initialLevel));
}

void EnemyAddOn_ShowLevelBox::Start() {
    Enemy* e = ResolveHost(this, hostEnemy, "EnemyAddOn_ShowLevelBox");
    if (!e) return;
    if (engine::Text* t = levelText.Get()) {
        // The initializer's number is the one ApplyTo copies into the enemy, so both sources agree
        // unless something changes the enemy's value later.
        const EnemyInitializer* init = e->gameObject()->GetComponent<EnemyInitializer>();
        t->SetText("等级" + std::to_string(init ? init->initialLevel : e->initialLevel));
    }
    // The handler captures a Ref and resolves it again on each hit instead of holding a bare
    // pointer to this box. It ignores the event's int, since UpdateHPUI reads the level from the
    // enemy.
    engine::Ref<EnemyAddOn_ShowLevelBox> self(this);
    e->hitEvent.Subscribe(self, [self](int) {
        if (EnemyAddOn_ShowLevelBox* me = self.Get()) me->UpdateHPUI();
    });
    Paint(levelBackImg.Get(), kStrongHex);
    StrongerThanPlayerCheck();
}

void EnemyAddOn_ShowLevelBox::Update() {
    Enemy* e = hostEnemy.Get();
    if (e && e->isAlive()) StrongerThanPlayerCheck();
}

// The icon's active flag doubles as the memory of the last result: colour and icon change together
// when the comparison flips, and frames without a flip touch nothing.
void EnemyAddOn_ShowLevelBox::StrongerThanPlayerCheck() {
    Enemy* e = hostEnemy.Get();
    engine::Image* icon = icon_Strong.Get();
    if (!e || !icon) return;
    const bool iconShown = icon->gameObject()->activeSelf();
    if (e->isWeak() && iconShown) {
        Paint(levelBackImg.Get(), kWeakHex);
        icon->gameObject()->SetActive(false);
    } else if (!e->isWeak() && !iconShown) {
        Paint(levelBackImg.Get(), kStrongHex);
        icon->gameObject()->SetActive(true);
    }
}

void EnemyAddOn_ShowLevelBox::UpdateHPUI() {
    Enemy* e = hostEnemy.Get();
    if (!e) {
        engine::Transform* parent = transform()->parent();
        engine::Log::Error(std::string("There is no HostUnit!! (EnemyAddOn_ShowLevelBox) : ") +
                           (parent ? parent->gameObject()->name() : std::string()));
        return;
    }
    engine::Image* img = levelBackImg.Get();
    // A design level of 0 would divide by zero below, so the width is left as it is.
    if (!img || e->initialLevel == 0) return;
    engine::RectTransform* rt = img->rectTransform();
    if (!rt) return;
    // The width is the share of the design level still left: 15 of 20 gives 400 * 15 / 20 = 300.
    rt->sizeDelta.x = kFullWidth * static_cast<float>(e->level) / static_cast<float>(e->initialLevel);
}

void EnemyAddOn_ShowStrongFX::Start() {
    Enemy* e = ResolveHost(this, hostEnemy, "EnemyAddOn_ShowStrongFX");
    if (!e) return;
    if (engine::GameObject* fx = fx_strong.Get()) fx->SetActive(false);
}

void EnemyAddOn_ShowStrongFX::Update() {
    Enemy* e = hostEnemy.Get();
    engine::GameObject* fx = fx_strong.Get();
    if (!e || !fx) return;
    // Uses the enemy's current level, unlike isWeak. An enemy designed at 30 and beaten down to 20
    // loses its aura against a level 25 player, while its level box still rates it strong.
    const bool stronger = PlayerLevel() < e->level;
    if (stronger != fx->activeSelf()) fx->SetActive(stronger);
}

}  // namespace Kestrun
