/*
 * Turns a running stage into plain values that can be judged without touching its objects again.
 * Control starts in LoadStage, which opens the scene, steps it and has ReadBattle fill one
 * StageFacts with the help of the small converters above it. The order matters: the stage number
 * goes onto the profile before the scene opens, and the frames run before anything is read.
 * Trouble met on the way is written as text into loadProblems, and the facts gathered so far are
 * still returned.
 */
#include "host/stagecheck/StageLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "data/profile/PlayerDataManager.h"
#include "encounters/AI_FinishLine.h"
#include "encounters/AI_JumpPad_Ilsum.h"
#include "encounters/AI_JumpPad_WallRide.h"
#include "encounters/AI_Track_FallZoneExiter.h"
#include "encounters/AI_Track_FallZoneStarter.h"
#include "encounters/AI_Track_GrindRail.h"
#include "encounters/BaseItemAI.h"
#include "encounters/BattleItem.h"
#include "encounters/BossEnemy.h"
#include "encounters/E_DIR.h"
#include "encounters/E_MovingObjectLine.h"
#include "encounters/EndGame_PointBar.h"
#include "encounters/Enemy.h"
#include "encounters/SO_StageConfigData.h"
#include "encounters/WaveInfo.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "host/stagecheck/LevelRules.h"
#include "host/stagecheck/WaveReferences.h"
#include "kit/spline/SplinePath.h"
#include "run/BattleManager.h"
#include "run/Player.h"

namespace Kestrun::StageCheck {
namespace {

// Frames for the wave to start: the duplicators build in the first, their
// clones start in the second, the bars the generator replaced are gone after
// the third.
constexpr int kSettleFrames = 3;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The half width set here is the one an object without a collider ends up with.
struct Box {
    float halfWidth = 0.5f;
    float bottom = 0.f;
    float top = 2.f;
};

// Works from position and scale alone, so a rotation of the object does not enter the result. With
// the object at y 1, a collider centre of 1, a height of 2 and scale 1, the box reaches from 1 to
// 3.
Box ContactBox(const engine::GameObject& go) {
    Box box;
    const engine::Transform* t = go.transform();
    const glm::vec3 p = t->position();
    if (const auto* c = go.GetComponent<engine::BoxCollider>()) {
        // A mirrored object has a negative scale; taken as it is, it would give a negative half
        // width and a bottom above the top.
        const glm::vec3 s = glm::abs(t->lossyScale());
        box.halfWidth = c->size.x * s.x * 0.5f;
        box.bottom = p.y + (c->center.y - c->size.y * 0.5f) * s.y;
        box.top = p.y + (c->center.y + c->size.y * 0.5f) * s.y;
    } else {
        box.bottom = p.y;
        box.top = p.y + 2.f;
    }
    return box;
}

// The position is where the object stands at this moment. For sliders that is only one point of
// their sweep, so ReadBattle overwrites x afterwards.
UnitFacts FactsOf(const Enemy& e) {
    UnitFacts u;
    u.name = e.gameObject()->name();
    u.type = e.unitType;
    const glm::vec3 p = e.transform()->position();
    u.x = p.x;
    u.y = p.y;
    u.z = p.z;
    const Box box = ContactBox(*e.gameObject());
    u.halfWidth = box.halfWidth;
    u.bottom = box.bottom;
    u.top = box.top;
    u.fight = FightFactsOf(e);
    // A unit with neither component keeps the default, a plain jump. Of the wall directions only
    // LEFT is tested, so a pad with another value counts as right.
    if (e.GetComponent<AI_JumpPad_Ilsum>())
        u.pad = PadMove::FlashStrike;
    else if (const auto* w = e.GetComponent<AI_JumpPad_WallRide>())
        u.pad = w->_jumpDir == E_DIR::LEFT ? PadMove::WallRideLeft : PadMove::WallRideRight;
    return u;
}

// Every line the game logs at warning level or above while the stage builds.
class ProblemLog {
  public:
    // The callback captures this object and writes through a reference, so the list has to outlive
    // the log. That is also why copying is deleted: a copy would end the same subscription a
    // second time.
    explicit ProblemLog(std::vector<std::string>& out) : out_(out) {
        id_ = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level >= engine::LogLevel::Warning) out_.push_back("the game logged: " + e.message);
        });
    }
    ~ProblemLog() { engine::Log::Unsubscribe(id_); }
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;

  private:
    std::vector<std::string>& out_;
    int id_ = 0;
};

// The world extent of an object's box along z.
std::pair<float, float> DepthOf(const engine::GameObject& go) {
    const engine::Transform* t = go.transform();
    const float z = t->position().z;
    const auto* c = go.GetComponent<engine::BoxCollider>();
    // Without a box the object has no depth, and both ends are its own z.
    if (!c) return {z, z};
    const float s = std::abs(t->lossyScale().z);
    // At z 100 with a centred box 10 deep and a scale of 2, this gives 90 to 110.
    return {z + (c->center.z - c->size.z * 0.5f) * s, z + (c->center.z + c->size.z * 0.5f) * s};
}

std::vector<FallZoneFacts> FallZones() {
    std::vector<FallZoneFacts> out;
    for (AI_Track_FallZoneStarter* f : engine::FindObjectsOfType<AI_Track_FallZoneStarter>(true)) {
        const engine::GameObject& go = *f->gameObject();
        const Box box = ContactBox(go);
        const auto [from, to] = DepthOf(go);
        // The values are matched by position, so their order has to follow the members of
        // FallZoneFacts.
        out.push_back({f->transform()->position().x, box.halfWidth, from, to, box.bottom, box.top});
    }
    std::sort(out.begin(), out.end(),
              [](const FallZoneFacts& a, const FallZoneFacts& b) { return a.zFrom < b.zFrom; });
    return out;
}

// Each rail's start box and its curve in world space, a point every
// quarter metre of its length.
std::vector<RailFacts> Rails() {
    std::vector<RailFacts> out;
    for (AI_Track_GrindRail* g : engine::FindObjectsOfType<AI_Track_GrindRail>(true)) {
        const engine::GameObject& go = *g->gameObject();
        RailFacts r;
        r.name = go.name();
        const glm::vec3 p = g->transform()->position();
        r.x = p.x;
        r.z = p.z;
        const Box box = ContactBox(go);
        r.halfWidth = box.halfWidth;
        r.bottom = box.bottom;
        r.top = box.top;
        // A rail without a curve keeps length 0 and an empty path, which CheckRails reports as a
        // failure.
        if (Quillnest::Util::SplinePath* curve = g->_splineObj.Get()) {
            r.length = curve->Length();
            // At least two points, so that the divisions by points - 1 below never divide by zero.
            // A length of 10.1 at a step of 0.25 needs 41 gaps, hence 42 points.
            const int points = std::max(2, static_cast<int>(std::ceil(r.length / r.pathStep)) + 1);
            // The step is shrunk to fit the length evenly: 10.1 over 41 gaps is about 0.246.
            // Readers of the path need this value, not the default.
            r.pathStep = r.length / static_cast<float>(points - 1);
            for (int i = 0; i < points; ++i) {
                const glm::vec3 q =
                    curve->Evaluate(static_cast<float>(i) / static_cast<float>(points - 1)).position;
                r.path.push_back({q.x, q.y, q.z});
            }
        }
        out.push_back(std::move(r));
    }
    std::sort(out.begin(), out.end(), [](const RailFacts& a, const RailFacts& b) { return a.z < b.z; });
    return out;
}

// The result is sorted by z and empty when the scene has no such component.
template <class T>
std::vector<float> ZOf() {
    std::vector<float> out;
    for (T* c : engine::FindObjectsOfType<T>(true)) out.push_back(c->transform()->position().z);
    std::sort(out.begin(), out.end());
    return out;
}

// Needs f.stage to be set already, since the wave number is derived from it. What the scene lacks,
// such as the player or the wave, leaves the defaults of StageFacts in place.
void ReadBattle(BattleManager& bm, StageFacts& f) {
    const SO_StageConfigData& cfg = bm.config();
    f.runSpeed = cfg.Player_RunSpeed;
    f.moveMaxX = cfg.Player_MoveMaxX;
    // The key speed is given in half lane widths per second, so a wider lane is steered
    // proportionally faster.
    f.steerSpeed = Player::kKeySteerHalfWidthsPerSecond * cfg.Player_MoveMaxX;
    f.maxMultiplier = cfg.endGameMaxMult_Dia;
    f.wave = BattleManager::WaveNumberForStage(f.stage, cfg.totalWaveCount);
    if (Player* p = bm.player.Get()) {
        f.startLevel = p->level;
        f.startX = p->transform()->position().x;
        f.startZ = p->transform()->position().z;
        const Box box = ContactBox(*p->gameObject());
        f.playerHalfWidth = box.halfWidth;
        f.playerHeight = box.top - box.bottom;
    }
    WaveInfo* wave = bm.curWaveObj.Get();
    f.waveLoaded = wave != nullptr;
    BossEnemy* boss = wave ? wave->bossEnemy() : nullptr;
    if (boss) f.boss = FactsOf(*boss);
    if (wave && wave->portalObj()) f.portalObjZ = wave->portalObj()->transform()->position().z;

    // Sliders sit on their rail's line and sweep its range.
    std::map<const Enemy*, std::pair<float, float>> rails;
    // Collected before the units so that each can be looked up by pointer. A range of 6 becomes 3
    // to either side of the rail's x; a range of zero or less leaves the enemy a fixed unit.
    for (E_MovingObjectLine* rail : engine::FindObjectsOfType<E_MovingObjectLine>(true))
        if (Enemy* e = rail->movingEnemyObject.Get(); e && rail->moveRange > 0.f)
            rails[e] = {rail->transform()->position().x, rail->moveRange * 0.5f};

    // The wave's boss is skipped by pointer because it has its own field, and by type as well, so
    // no unit of boss type gets into the list.
    for (const auto& ref : bm.enemies) {
        Enemy* e = ref.Get();
        if (!e || !e->isAlive() || e == boss) continue;
        if (e->unitType == E_UnitType::E_FINISHLINE || e->unitType == E_UnitType::E_BOSS) continue;
        UnitFacts u = FactsOf(*e);
        // The slider has been moving during the settle frames, so its own x is replaced by the
        // middle of its sweep.
        if (auto it = rails.find(e); it != rails.end()) {
            u.x = it->second.first;
            u.slideHalfRange = it->second.second;
        }
        f.units.push_back(std::move(u));
    }
    std::sort(f.units.begin(), f.units.end(),
              [](const UnitFacts& a, const UnitFacts& b) { return a.z < b.z; });
    for (const auto& ref : bm.items)
        if (BattleItem* item = ref.Get(); item && item->GetComponent<ItemAI_Diamond>()) ++f.diamonds;

    f.finishLines = ZOf<AI_FinishLine>();
    f.finalAttackLines = ZOf<AI_FinishLine_FinalAttack>();
    f.realLines = ZOf<AI_FinishLine_Real>();
    f.wallRideEnds = ZOf<AI_Track_FallZoneExiter>();
    f.rails = Rails();
    f.fallZones = FallZones();
    for (EndGame_PointBar* bar : engine::FindObjectsOfType<EndGame_PointBar>(true))
        f.pointBars.push_back({bar->transform()->position().z, bar->multiply()});
    std::sort(f.pointBars.begin(), f.pointBars.end(),
              [](const PointBarFacts& a, const PointBarFacts& b) { return a.z < b.z; });
}

}  // namespace

StageFacts LoadStage(int stage) {
    StageFacts f;
    f.stage = stage;
    {
        // The log listens only inside this block, through loading and stepping. Messages raised
        // later, while facts are read or templates are looked up, do not become load problems.
        ProblemLog log(f.loadProblems);
        if (PlayerDataManager* pdm = PlayerDataManager::Shared()) pdm->curStageNum(stage);
        if (!engine::SceneManager::LoadSceneNow(BattleManager::kGameSceneName)) {
            f.loadProblems.push_back(std::string("the scene ") + BattleManager::kGameSceneName +
                                     " does not load");
            return f;
        }
        engine::Engine* engine = engine::Engine::Current();
        // Without a current engine no frame is stepped.
        for (int i = 0; engine && i < kSettleFrames; ++i) engine->Step(kFrameSeconds);
    }
    BattleManager* bm = BattleManager::Shared();
    if (!bm) {
        f.loadProblems.push_back("the game scene has no battle manager");
        return f;
    }
    ReadBattle(*bm, f);
    // The document is found by wave number, not stage number, so this has to come after ReadBattle
    // has filled f.wave.
    const std::string wavePath = BattleManager::kWavePathPrefix + std::to_string(f.wave);
    for (std::string& line : UnresolvedTemplates(wavePath)) f.loadProblems.push_back(std::move(line));
    return f;
}

}  // namespace Kestrun::StageCheck
