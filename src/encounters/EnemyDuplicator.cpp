/*
 * Builds the rest of an enemy row from unit templates when the placed head starts. Start picks the
 * clone and tail templates, asks RowMemberPosition for each member's place, and puts the clones
 * under the head's own parent. done_Duplicate keeps the work to a single run and is also set on
 * clones that carry a duplicator. For jump shapes the head itself is then unregistered and
 * deactivated.
 */
#include "encounters/EnemyDuplicator.h"

#include <set>
#include <string>

#include "encounters/Enemy.h"
#include "encounters/EnemyInitializer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "run/BattleManager.h"

ENGINE_REGISTER_TYPE(Kestrun::EnemyDuplicator, "Kestrun::EnemyDuplicator") {
    using D = Kestrun::EnemyDuplicator;
    type.Field("done_Duplicate", &D::done_Duplicate)
        .Field("count", &D::count)
        .Field("isTailBonus", &D::isTailBonus)
        .Field("isEndGame", &D::isEndGame)
        .Field("lineShape", &D::lineShape)
        .Field("lineCurve_Amplitude", &D::lineCurve_Amplitude)
        .Field("lineCurve_WaveLength", &D::lineCurve_WaveLength)
        .Field("_basicInterval", &D::_basicInterval)
        .Field("lineCurve_WaveLength_Hori", &D::lineCurve_WaveLength_Hori);
}

namespace Kestrun {
namespace {

// The unit template at `path`; a missing one is reported once per stage (per
// battle manager), not once per row that asks for it.
engine::GameObject* UnitTemplate(const char* path) {
    engine::GameObject* t = engine::Resources::LoadTemplate(path);
    if (!t) {
        static std::set<std::string> reported;
        static engine::Ref<BattleManager> reportedFor;
        BattleManager* bm = BattleManager::Find();
        // A different battle manager means a new stage, so the list of reported paths starts
        // again.
        if (reportedFor.Get() != bm) {
            reported.clear();
            reportedFor = bm;
        }
        // insert reports true just for a path not yet in the set, which limits the log to one line
        // per path.
        if (reported.insert(path).second)
            engine::Log::Error(std::string("[EnemyDuplicator] 유닛 프리팹이 없습니다: ") + path);
    }
    return t;
}

}  // namespace

void EnemyDuplicator::Start() {
    if (done_Duplicate) return;
    engine::GameObject* cloneTemplate = UnitTemplate(isEndGame ? kClonePath_EndGame : kClonePath);
    // The tail is looked up when a row will really have one; a row of one member therefore logs
    // nothing about a missing tail template.
    engine::GameObject* tailTemplate =
        isTailBonus && count > 1 ? UnitTemplate(isEndGame ? kTailPath_EndGame : kTailPath) : nullptr;
    const RowLine line{lineShape, lineCurve_Amplitude, lineCurve_WaveLength, lineCurve_WaveLength_Hori,
                       basicInterval()};
    const glm::vec3 origin = transform()->position();
    engine::Transform* parent = transform()->parent();
    int32_t endGameLevel = kEndGameLevelStep;
    // The head is member 0, so count includes it: a count of 5 creates members 1 to 4, and member
    // 4 is the tail when isTailBonus is set.
    for (int32_t i = 1; i < count; ++i) {
        engine::GameObject* tmpl = (i == count - 1 && isTailBonus) ? tailTemplate : cloneTemplate;
        if (tmpl) {
            engine::GameObject* clone =
                engine::Instantiate(tmpl, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
            if (clone) {
                if (isEndGame) {
                    // Must happen before the initializer is applied, because ApplyTo copies its
                    // level to the enemy just once.
                    if (auto* init = clone->GetComponent<EnemyInitializer>())
                        init->initialLevel = endGameLevel;
                }
                if (auto p = RowMemberPosition(line, origin, i)) {
                    p->x += engine::Random::Range(-kRandomShiftX, kRandomShiftX);
                    clone->transform()->SetPosition(*p);
                }
                clone->transform()->SetParent(parent, true);
                // Without this mark a clone with a duplicator of its own would try to build a
                // further row.
                if (auto* dup = clone->GetComponent<EnemyDuplicator>()) dup->DoneDuplicate();
            }
        }
        // Advances even when a member could not be created, so levels stay tied to position:
        // member 1 has 10, member 2 has 20, and member 3 has 30 even if member 2 is absent.
        endGameLevel += kEndGameLevelStep;
    }
    if (IsJumpShape(lineShape)) {
        // The placed enemy only marks where the arc starts.
        if (BattleManager* bm = BattleManager::Find()) {
            if (auto* enemy = gameObject()->GetComponent<Enemy>()) bm->UnregistEnemy(enemy);
        }
        gameObject()->SetActive(false);
    }
    DoneDuplicate();
}

}  // namespace Kestrun
