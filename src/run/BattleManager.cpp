/*
 * Runs one stage from lobby to result. Start builds the wave, connects the lobby's callbacks and
 * readies sound, timers and effect pools; from then on SwitchPhase performs what a new phase needs
 * and Update does the frame's work for the current one. Registered enemies and items are shown or
 * hidden by their distance from the player, and kills and diamonds feed combo counters that set
 * the pitch steps. Effects come from pools that outlive the scene, while a new manager takes over
 * with each scene load, so callbacks reach it through a weak handle or a fresh lookup.
 */
#include "run/BattleManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ads/AdManager.h"
#include "app/ads/AdsHelper.h"
#include "app/analytics/AnalyticsHelper.h"
#include "app/core/StartPrefetch.h"
#include "app/review/InappReview.h"
#include "data/locale/Localize.h"
#include "data/profile/PlayerDataManager.h"
#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "encounters/BattleItem.h"
#include "encounters/BattleTrackMaker.h"
#include "encounters/BattleUIManager.h"
#include "encounters/BossEnemy.h"
#include "encounters/DiaHelper.h"
#include "encounters/Enemy.h"
#include "encounters/SO_StageConfigData.h"
#include "encounters/WaveInfo.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/render/CameraFogEffect.h"
#include "engine/render/Material.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "presentation/SoundManager.h"
#include "run/ILobbyCanvas.h"
#include "run/Player.h"
#include "run/StageLayers.h"
#include "run/TimeManager.h"
#include "run/tesvinExtension.h"

ENGINE_REGISTER_TYPE(Kestrun::BattleManager, "Kestrun::BattleManager") {
    using B = Kestrun::BattleManager;
    type.Field("_uiMain", &B::_uiMain)
        .Field("data_StageConfig", &B::data_StageConfig)
        .Field("objectPoolLayer", &B::objectPoolLayer)
        .Field("enemyLayer", &B::enemyLayer)
        .Field("effectLayer", &B::effectLayer)
        .Field("cameraContainer", &B::cameraContainer)
        .Field("camAni", &B::camAni)
        .Field("player", &B::player)
        .Field("confetties", &B::confetties)
        .Field("deadMat", &B::deadMat)
        .Field("sfx_hit", &B::sfx_hit)
        .Field("sfx_hit2", &B::sfx_hit2)
        .Field("sfx_hit_final", &B::sfx_hit_final)
        .Field("sfx_jump", &B::sfx_jump)
        .Field("sfx_skill", &B::sfx_skill)
        .Field("sfx_ilsum", &B::sfx_ilsum)
        .Field("applauseSFX", &B::applauseSFX)
        .Field("applauseSFX_Small", &B::applauseSFX_Small)
        .Field("fireWorkSFX", &B::fireWorkSFX)
        .Field("deadSFX", &B::deadSFX)
        .Field("deadSFX_Fall", &B::deadSFX_Fall)
        .Field("diaSFX", &B::diaSFX)
        .Field("koSFX", &B::koSFX)
        .Field("fogFX_Camera", &B::fogFX_Camera)
        .Field("fogMat_Ground", &B::fogMat_Ground)
        .Field("ref_skyBoxMat_Origin", &B::ref_skyBoxMat_Origin)
        .Field("ref_skyBoxMat_Gate", &B::ref_skyBoxMat_Gate)
        .Field("ref_groundMat_Origin", &B::ref_groundMat_Origin)
        .Field("ref_groundMat_Gate", &B::ref_groundMat_Gate)
        .Field("building_Origin", &B::building_Origin)
        .Field("building_Gate", &B::building_Gate)
        .Field("Color_CamFog_Origin_A", &B::Color_CamFog_Origin_A)
        .Field("Color_CamFog_Origin_B", &B::Color_CamFog_Origin_B)
        .Field("Color_CamFog_GateWorld_A", &B::Color_CamFog_GateWorld_A)
        .Field("Color_CamFog_GateWorld_B", &B::Color_CamFog_GateWorld_B)
        .Field("camShaker", &B::camShaker)
        .Field("convertDuration", &B::convertDuration);
}

namespace Kestrun {
namespace {

// Held in a function-local static, which is built on first use, so no initialisation order between
// source files matters.
engine::Ref<BattleManager>& Instance() {
    static engine::Ref<BattleManager> shared;
    return shared;
}

// The parent of the effect pools. Start fills it once, and it stays set across scene loads because
// its object is kept alive.
engine::Ref<engine::Transform>& PoolLayer() {
    static engine::Ref<engine::Transform> layer;
    return layer;
}

struct EffectPoolSize {
    const char* name;
    int initialSize;
};

// The effects a run uses and how many copies each pool starts with. They are
// made one pool a frame while the lobby shows (so the lobby takes input without
// waiting for them), and any still missing when first asked for.
constexpr EffectPoolSize kEffectPools[] = {
    {"FX_slash_01", 30},   {"FX_hit_01", 30},         {"FX_hit_10", 1},        {"FX_hit_Ilsum", 20},
    {"FX_Ilsum", 5},       {"FX_LightningStrike", 5}, {"FX_Lvup_Big", 10},     {"FX_Lvup_Small", 30},
    {"FX_FallEmo", 2},     {"FX_Change", 4},          {"FX_EndGameAttack", 1}, {"levelup_fx_01", 10},
    {"levelup_fx_02", 10},
};

// Returns a pointer into the constant table, so it stays valid for the whole run; null means the
// effect is not listed.
const EffectPoolSize* FindEffectPool(std::string_view name) {
    for (const EffectPoolSize& pool : kEffectPools)
        if (name == pool.name) return &pool;
    return nullptr;
}

// One listed pool a frame until all are made; pools already there (a reloaded
// scene, or one asked for early) cost a lookup.
engine::Routine WarmEffectPools(engine::Ref<BattleManager> self) {
    for (const EffectPoolSize& pool : kEffectPools) {
        // Waiting comes before the work, so the frame that starts the routine makes no pool.
        co_await engine::NextFrame{};
        // Looked up again after each wait, since the scene and its manager may be gone by then.
        BattleManager* bm = self.Get();
        if (!bm) co_return;
        bm->CreateObjectPool(pool.name, std::string(BattleManager::kEffectPathPrefix) + pool.name,
                             pool.initialSize, 0);
    }
}

// The wave of the player's stage is read while the application starts, before
// the game scene that builds it is loaded.
[[maybe_unused]] const bool kWaveReadAtStart = [] {
    // The constant exists only for the side effect of its initialiser, which registers this
    // callback before main's own work begins. The callback itself runs later, when the prefetch
    // asks for its paths.
    Quillnest::Core::StartPrefetch::Add([]() -> std::vector<std::string> {
        // Quietly: without a stage configuration the scene's own load reports it.
        const auto config = engine::Resources::Load<SO_StageConfigData>(SO_StageConfigData::kAssetPath);
        if (!config) return {};
        // The path is put together with the same prefix and the same stage-to-wave rule as in
        // Start, so that what is read early is what the scene asks for.
        return {BattleManager::kWavePathPrefix +
                std::to_string(BattleManager::WaveNumberForStage(Quillnest::Core::User::Stage(),
                                                                 config->totalWaveCount))};
    });
    return true;
}();

// Counts below rotationStart pass through unchanged, and from there on the result cycles. With a
// start of 10 and a length of 5, 14 stays 14, 15 becomes 10 and 16 becomes 11. The length must be
// above 0.
int PitchStep(int count, int rotationStart, int rotationLength) {
    if (count < rotationStart) return count;
    return rotationStart + (count - rotationStart) % rotationLength;
}

}  // namespace

// Use this where a manager is expected, as a missing one is logged. Find is the quiet version for
// callbacks that may run between scenes.
BattleManager* BattleManager::Shared() {
    BattleManager* bm = Instance().Get();
    if (!bm) engine::Log::Error("BattleManager instance does not exist");
    return bm;
}

BattleManager* BattleManager::Find() {
    return Instance().Get();
}

engine::Transform* BattleManager::objectPoolLayer_DontDestroy() {
    return PoolLayer().Get();
}

// Null both when no canvas is set and when the set object does not implement ILobbyCanvas, so
// callers test the result.
ILobbyCanvas* BattleManager::UIMain() const {
    return dynamic_cast<ILobbyCanvas*>(_uiMain.Get());
}

// Always gives a usable configuration, but only after Awake, which creates the fallback this
// reference may point to.
const SO_StageConfigData& BattleManager::config() const {
    if (data_StageConfig) return *data_StageConfig;
    return *fallbackConfig_;
}

bool BattleManager::IsRunningPhase() const {
    return phase == E_GamePhase::RUNNING || phase == E_GamePhase::ENDGAME ||
           phase == E_GamePhase::ENDGAME_CLIMAX;
}

void BattleManager::Awake() {
    // The newest battle manager (the one of the scene just loaded) wins.
    Instance() = this;
    // Made whether or not it is needed, so that config() still has an object to return when the
    // load below finds nothing.
    fallbackConfig_ = std::make_shared<SO_StageConfigData>();
    if (!data_StageConfig) data_StageConfig = SO_StageConfigData::Load();
    StageLayers::ApplyContactMatrix();
    // Popups of the game scene click through the sound manager.
    BasePopup::SetClickSoundPlayer([](const std::string& clip, float volume) {
        if (SoundManager* sm = SoundManager::Shared()) sm->PlaySfx(clip, volume);
    });
    // This function can be called after the manager that set it is gone. It therefore finds the
    // current one each time and uses the default factor when there is none.
    TimeManager::SetSlowMotionMultSource([] {
        BattleManager* bm = BattleManager::Find();
        return bm ? bm->config().SYS_SlowMotionTimeScaleMult : TimeManager::kDefaultSlowMotionMult;
    });
}

void BattleManager::OnDestroy() {
    ResetMaterials();
    // The next scene's manager may already have taken the handle in its Awake, and clearing it
    // without this test would drop the newcomer.
    if (Instance().Get() == this) Instance() = nullptr;
}

void BattleManager::Start() {
    // The callbacks below capture this weak handle instead of the bare pointer, because the canvas
    // or the time manager may call them after this manager is destroyed.
    engine::Ref<BattleManager> self(this);
    if (ILobbyCanvas* ui = UIMain()) {
        ui->SetVisibleLobbyUI(true);
        ui->Init(
            [self] {
                BattleManager* bm = self.Get();
                if (!bm) return;
                if (ILobbyCanvas* lobby = bm->UIMain()) lobby->SetVisibleLobbyUI(false);
                QuillnestAssets::Common::AnalyticsHelper::SendEvent_StartIngame();
                bm->SwitchPhase(E_GamePhase::RUNNING);
            },
            [self](int32_t colorId) {
                if (!self) return;
                Kestrun::Common::UserData::SetSkinColorId(colorId);
                if (Player* p = self->player.Get()) p->ApplySkinColor();
            });
    }
    DiaHelper::ClearEarnedDiaCount();
    engine::Input::SetMultiTouchEnabled(false);
    if (SoundManager* sm = SoundManager::Shared()) sm->Init();
    if (PlayerDataManager* pdm = PlayerDataManager::Shared()) pdm->OnAppInitialized();

    if (Player* p = player.Get()) {
        p->SetTranscendBodyScale(0);
        endgame_CamFollowY_PlayerPivot = p->ModelRootBoneTransform();
    }
    if (TimeManager* tm = TimeManager::Shared()) {
        tm->onTimeScaleChanged.Subscribe(self, [self](float scale) {
            if (BattleManager* bm = self.Get()) bm->UpdateAllAnimSpeed(scale);
        });
    }
    _playerSpeedOverride = 0.f;
    // Ends a slow motion that may still be running from before the scene change, so it does not
    // carry over into the lobby.
    if (TimeManager* tm = TimeManager::Shared()) tm->EndSlowMotion();

    // These alarms are what end a combo. Each kill or diamond restarts its timer, and the reset
    // comes when a timer runs out.
    shortComboTimer.AddAlarmListener([this] { ResetShortCombo(); });
    diaComboTimer.AddAlarmListener([this] { ResetDiaCombo(); });

    // Hidden here whatever state the scene was saved in; DoFinishGameTasks switches them on for a
    // win.
    for (auto& c : confetties)
        if (engine::GameObject* go = c.Get()) go->SetActive(false);

    // Only the first scene to get here supplies the layer. Later scenes find it set and leave
    // their own objectPoolLayer alone.
    if (!PoolLayer()) {
        engine::Transform* layer = objectPoolLayer.Get();
        if (!layer) layer = engine::GameObject::Create("ObjectPoolLayer")->transform();
        // Taken out from under any parent first, since unloading the scene would destroy the
        // parent and the layer with it.
        if (layer->parent()) layer->SetParent(nullptr, true);
        engine::DontDestroyOnLoad(layer->gameObject());
        PoolLayer() = layer;
    }
    // Started after the layer is set, because each new pool is given that layer as its parent.
    StartCoroutine(WarmEffectPools(self));

    // Without player data the stage falls back to 1, so the scene still builds a wave.
    const int stage = PlayerDataManager::Shared() ? PlayerDataManager::Shared()->curStageNum() : 1;
    const int wave = WaveNumberForStage(stage, config().totalWaveCount);
    const std::string wavePath = kWavePathPrefix + std::to_string(wave);
    // A missing wave is logged and the rest of Start goes on: curWaveObj stays empty, and the
    // later uses of it test for that.
    if (engine::GameObject* waveTemplate = engine::Resources::LoadTemplate(wavePath)) {
        engine::GameObject* copy = engine::Instantiate(waveTemplate, enemyLayer.Get(), false);
        if (copy) {
            copy->transform()->SetLocalPosition(glm::vec3(0.f));
            curWaveObj = copy->GetComponent<WaveInfo>();
            BattleTrackMaker::DeactivateAll(copy);
        }
    } else {
        engine::Log::Error("[BattleManager.Start] 웨이브를 찾을 수 없습니다: " + wavePath);
    }
    if (WaveInfo* w = curWaveObj.Get()) {
        // Sets the starting world whatever the template was saved with: the original background
        // on, the gate's background off.
        if (engine::GameObject* bg = w->bg_Origin.Get()) bg->SetActive(true);
        if (engine::GameObject* bg = w->bg_Gate.Get()) bg->SetActive(false);
        TakeWaveLook(*w);
    }
    ResetMaterials();
    // The stage's own fog shows from the first frame.
    if (engine::CameraFogEffect* fog = fogFX_Camera.Get()) fog->UpdateShader();
    if (ILobbyCanvas* ui = UIMain())
        ui->SetStageNumber(Quillnest::Statics::ExtensionMethod::Locale("INGAME_STAGE_NUM", stage));
    UpdateUI();
}

// Stages beyond the last wave start again at the first. With 30 waves, stage 30 gives wave 30 and
// stage 31 gives (31 - 1) % 30 + 1 = 1; a stage of 0 or less counts as 1.
int BattleManager::WaveNumberForStage(int stage, int totalWaveCount) {
    const int s = std::max(1, stage);
    if (totalWaveCount <= 0) {
        // The flag is static, so a bad configuration is logged once and not on each call. The
        // stage number then serves as the wave number, which avoids a modulo by zero.
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::Log::Error("[BattleManager.WaveNumberForStage] totalWaveCount must be above 0: " +
                               std::to_string(totalWaveCount));
        }
        return s;
    }
    return (s - 1) % totalWaveCount + 1;
}

void BattleManager::Update() {
    // Phases without a case do nothing per frame, so from ENDGAME_CLIMAX on the camera, the hiding
    // and the combo timers stand still.
    switch (phase) {
        case E_GamePhase::LOBBY:
            UpdateHideFarEnemy();
            break;
        case E_GamePhase::RUNNING:
            // The player moves first, so that the camera and the distance test below work with
            // this frame's position.
            if (Player* p = player.Get()) {
                p->PhaseUpdate();
                p->UpdateDragMove();
            }
            UpdateCameraPos();
            UpdateHideFarEnemy();
            UpdateUI();
            break;
        case E_GamePhase::ENDGAME:
            UpdateHideFarEnemy();
            UpdateCameraPos();
            UpdateUI();
            break;
        default:
            break;
    }
}

// Only the combo timers advance here. They run on the frame's delta time, and only in the phases
// where Update calls this.
void BattleManager::UpdateUI() {
    const float dt = engine::Time::DeltaTime();
    shortComboTimer.ElapsedTime(dt);
    diaComboTimer.ElapsedTime(dt);
}

void BattleManager::UpdateCameraPos() {
    engine::Transform* cam = cameraContainer.Get();
    Player* p = player.Get();
    if (!cam || !p) return;
    // The offset is measured from the centre of the world the player is in, so the camera behaves
    // the same in both. With a rate of 0.5, a player 2 units right of the centre moves the camera
    // 1 unit right.
    const float centre = p->IsAnotherDimension() ? WaveInfo::anotherDimensionPosX : 0.f;
    const float x = p->transform()->position().x;
    tesvinExtension::SetX(cam, centre + (x - centre) * Cam_MoveRatePerPlayerMovement);
}

void BattleManager::UpdateHideFarEnemy() {
    Player* p = player.Get();
    if (!p) return;
    // With the player at z 100 and a setting of 60, objects beyond z 160 are hidden. Only the far
    // side is tested, so passing an object does not hide it.
    const float threshold = p->transform()->position().z + config().SYS_HideEnemyFromPlayerZ;
    auto showOrHide = [threshold](engine::GameObject* go) {
        const float z = go->transform()->position().z;
        // Both tests are strict: an object exactly at the threshold keeps its state. The
        // activeSelf checks limit the switching to the frame in which an object crosses the line.
        if (!go->activeSelf() && z < threshold)
            ActivateNear(go);
        else if (go->activeSelf() && z > threshold)
            go->SetActive(false);
    };
    // Dead enemies are passed over, or one that was already switched off would be shown again.
    // Destroyed ones read as null and are skipped too.
    for (const auto& ref : enemies)
        if (Enemy* e = ref.Get(); e && e->isAlive()) showOrHide(e->gameObject());
    for (const auto& ref : items)
        if (BattleItem* i = ref.Get()) showOrHide(i->gameObject());
}

// Runs through the subscription made in Start whenever the time scale changes. It reaches enemies
// through the enemy layer and not through the enemies list, so only those parented there are
// affected.
void BattleManager::UpdateAllAnimSpeed(float _timeScale) {
    if (Player* p = player.Get())
        if (engine::Animator* a = p->animator.Get()) a->speed = _timeScale;
    engine::Transform* layer = enemyLayer.Get();
    if (!layer) return;
    for (Enemy* e : layer->gameObject()->GetComponentsInChildren<Enemy>(false))
        if (engine::Animator* a = e->animator.Get()) a->speed = _timeScale;
}

void BattleManager::PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) const {
    // SoundManager would accept an empty clip and spend a ring source on silence, cutting off
    // whatever played there.
    if (!clip) return;
    if (SoundManager* sm = SoundManager::Shared()) sm->PlaySfx(clip, volume, pitch);
}

// The case for the new phase runs while the phase field still holds the old one; the field changes
// at the end, and the HUD is told after that. Code called from a case therefore still sees the
// previous phase.
void BattleManager::SwitchPhase(E_GamePhase _phase) {
    Player* p = player.Get();
    engine::Animator* cam = camAni.Get();
    switch (_phase) {
        case E_GamePhase::RUNNING:
            // An interstitial asked for at the end of the last stage must not
            // cover the run that just started.
            Quillnest::Ads::AdManager::CancelInterstitial();
            if (cam) cam->Play("StartToBack", 0, 0.f);
            if (p) p->StartRun();
            break;
        case E_GamePhase::ENDGAME:
            if (cam) cam->Play("EndGame", 0, 0.f);
            if (p) {
                p->MoveToCenterWhile1Sec();
                p->isNotDie = false;
            }
            break;
        case E_GamePhase::ENDGAME_CLIMAX:
            if (cam) cam->Play("EndGame_Finish", 0, 0.f);
            if (p) {
                // Asked first because the player's animator may lack this state.
                if (engine::Animator* a = p->animator.Get(); a && a->HasState(0, "EndGame_Finish"))
                    a->Play("EndGame_Finish", 0, 0.f);
                p->HideLevelUI();
            }
            break;
        case E_GamePhase::ENDGAME_FINISH:
            DoFinishGameTasks();
            // The phase stays ENDGAME_FINISH for these 2 seconds, which leaves time for the
            // celebration before the result covers it.
            StartCoroutine(WaitSecAndGoResultPhase(2.f));
            break;
        case E_GamePhase::RESULT_DIA_CALCULATE:
            // Victory and death both arrive here. The flag set by KillStageBoss tells the canvas
            // which of the two results to show.
            if (ILobbyCanvas* ui = UIMain()) ui->ShowResultView(isBossDefeated);
            break;
        case E_GamePhase::WAIT_FOR_NEXT_STAGE:
            // The stage was already raised at the finish line: 6 means stage 5
            // was just cleared, the moment to ask for a rating.
            if (Quillnest::Core::User::Stage() == kReviewStage) Quillnest::Core::InappReview::Show();
            // This starts loading the scene again, so the phase set below lasts only until the new
            // scene's manager takes over.
            RestartBattle(true);
            break;
        case E_GamePhase::DEAD:
            // Death is final: a second notice must not count the result twice.
            if (phase == E_GamePhase::DEAD) return;
            if (SoundManager* sm = SoundManager::Shared()) sm->StopBgm();
            StartCoroutine(WaitSecAndGoResultPhase(1.5f));
            break;
        default:
            break;
    }
    phase = _phase;
    if (BattleUIManager* hud = BattleUIManager::Find()) hud->SwitchPhase(phase);
}

engine::Routine BattleManager::WaitSecAndGoResultPhase(float _waitTime) {
    co_await engine::WaitForSeconds{_waitTime};
    SwitchPhase(E_GamePhase::RESULT_DIA_CALCULATE);
}

void BattleManager::RegistEnemy(Enemy* _enemy) {
    if (!_enemy) return;
    // UpdateAllAnimSpeed looks for enemies among this layer's children, so an enemy left elsewhere
    // would ignore slow motion.
    if (engine::Transform* layer = enemyLayer.Get()) _enemy->transform()->SetParent(layer, true);
    // No check for duplicates is made here, and UnregistEnemy removes a single entry, so an enemy
    // is to be registered once.
    enemies.emplace_back(_enemy);
}

void BattleManager::UnregistEnemy(Enemy* _enemy) {
    auto it =
        std::find_if(enemies.begin(), enemies.end(), [_enemy](const auto& e) { return e.Get() == _enemy; });
    if (it != enemies.end()) enemies.erase(it);
}

void BattleManager::RegistItem(BattleItem* _item) {
    if (!_item) return;
    // Registering an item again is harmless: the second call finds the entry and adds nothing.
    for (const auto& i : items)
        if (i.Get() == _item) return;
    items.emplace_back(_item);
}

void BattleManager::UnregistItem(BattleItem* _item) {
    auto it = std::find_if(items.begin(), items.end(), [_item](const auto& i) { return i.Get() == _item; });
    if (it != items.end()) items.erase(it);
}

void BattleManager::EnemyDead(Enemy* _deadEnemy) {
    if (!_deadEnemy) return;
    // Enemies marked this way give one point whatever their level; the others give the level they
    // started with, not what is left of it.
    const int killPoint = _deadEnemy->isExpIsAlways1 ? 1 : _deadEnemy->initialLevel;
    GetKillPoint(killPoint, _deadEnemy->isCanGetExp);
    if (_deadEnemy->isPlayerCanTranscendWhenKillThis) {
        if (Player* p = player.Get()) {
            // Read after GetKillPoint, so the level this kill has just given already counts.
            // Integer division makes the steps: with an interval of 10, level 39 gives 3 and level
            // 40 gives 4.
            const int target = p->level / transcendIntervalLV;
            // Within the same step nothing happens, so the change is not repeated on each kill.
            if (target != p->TranscendLevel()) p->Transcend(target);
        }
    }
    UnregistEnemy(_deadEnemy);
}

void BattleManager::GetKillPoint(int _killPoint, bool _isCanGetExp) {
    shortCombo += 1;
    // Brings combo back in line with the kill count, as continueCombo_Pitch may have moved it
    // ahead.
    combo = shortCombo;
    shortComboTimer.StartTimer(kComboWindow);
    // A kill that gives no experience has already counted toward the combo at this point.
    if (_isCanGetExp) LevelUp(_killPoint);
}

void BattleManager::LevelUp(int _levelDelta) {
    Player* p = player.Get();
    if (!p) return;
    p->LevelUp(_levelDelta);
    p->ShowLevelUpEffect(_levelDelta);
}

void BattleManager::GetDia(int amount, bool isSound) {
    Quillnest::Core::User::SetCoin(Quillnest::Core::User::Coin() + amount);
    diaComboTimer.StartTimer(kComboWindow);
    // The player is told before the counter rises, so during this call diaCombo_Pitch still
    // reflects the diamonds collected earlier.
    if (Player* p = player.Get()) p->GetDia(isSound);
    diaCombo += 1;
}

// The step climbs with each kill up to comboPitchRotationCount and then goes round five steps, so
// a long combo does not raise the pitch without end.
int BattleManager::shortCombo_Pitch() const {
    return PitchStep(shortCombo, comboPitchRotationCount, 5);
}

int BattleManager::continueCombo_Pitch() {
    // Each call moves the combo on by one and lifts it at least to the start of the repeating
    // steps. With a start of 10, a combo of 3 jumps to 10, and further calls give 11, 12, 13, 14
    // and then 10 again.
    combo = std::max(combo + 1, comboPitchRotationCount);
    return PitchStep(combo, comboPitchRotationCount, 5);
}

int BattleManager::diaCombo_Pitch() const {
    // With a length of 2, a long diamond combo alternates between two steps.
    return PitchStep(diaCombo, comboPitchRotationCount_Dia, 2);
}

void BattleManager::KillStageBoss() {
    Player* p = player.Get();
    // The effect is optional: without it the boss still falls and the count still rises.
    if (engine::GameObject* fx = TakeEffect("FX_EndGameAttack")) {
        if (p) fx->transform()->SetPosition(p->transform()->position() + glm::vec3(0.f, 17.f, 3.f));
    }
    PlaySfx(sfx_hit_final, 0.3f, 1.f);
    // Set before the boss dies, so that whatever its death sets off already sees the stage as won.
    isBossDefeated = true;
    Kestrun::Common::UserData::SetBossKillCount(Kestrun::Common::UserData::BossKillCount() + 1);
    if (p) p->PlayHitSfx(true);
    if (WaveInfo* w = curWaveObj.Get()) {
        // The test keeps a boss that is already dead from dying a second time.
        if (BossEnemy* boss = w->bossEnemy(); boss && boss->isAlive()) boss->Die();
    }
}

void BattleManager::DoFinishGameTasks() {
    if (SoundManager* sm = SoundManager::Shared()) sm->StopBgm();
    for (auto& c : confetties)
        if (engine::GameObject* go = c.Get()) go->SetActive(true);
    PlaySfx(applauseSFX, 1.f, 1.f);
    if (Player* p = player.Get()) p->Victory();
}

void BattleManager::RestartBattle(bool isSuccess) {
    // The rating prompt takes the interstitial's place on that stage; the
    // restart does not wait for the ad.
    if (Quillnest::Core::User::Stage() != kReviewStage)
        QuillnestAssets::Common::AdsHelper::ShowInterstitial_AfterIngameReward(nullptr);
    if (isSuccess)
        QuillnestAssets::Common::AnalyticsHelper::SendEvent_SuccessIngame(DiaHelper::EndGameMultiplyValue());
    else
        QuillnestAssets::Common::AnalyticsHelper::SendEvent_FailIngame();
    // Has to come before the load: copies in use may hang under objects of this scene and would be
    // destroyed with it. The reset brings them back under the pool layer, which survives.
    ObjectPoolingManager::Instance().ResetAllPooledObjects();
    tesvinExtension::LoadSceneAsync(kGameSceneName);
}

void BattleManager::Cheat_GoNextLevel() {
    if (PlayerDataManager* pdm = PlayerDataManager::Shared()) {
        // The stage is changed and saved before the reload, because the new scene's Start reads it
        // to choose the wave.
        pdm->curStageNum(pdm->curStageNum() + 1);
        pdm->AutoSave();
    }
    ObjectPoolingManager::Instance().ResetAllPooledObjects();
    tesvinExtension::LoadSceneAsync(kGameSceneName);
}

void BattleManager::Cheat_GoPrevLevel() {
    // At stage 1 nothing is lowered, but the scene still reloads, so the cheat then restarts the
    // same stage.
    if (PlayerDataManager* pdm = PlayerDataManager::Shared(); pdm && pdm->curStageNum() > 1) {
        pdm->curStageNum(pdm->curStageNum() - 1);
        pdm->AutoSave();
    }
    ObjectPoolingManager::Instance().ResetAllPooledObjects();
    tesvinExtension::LoadSceneAsync(kGameSceneName);
}

void BattleManager::Cheat_GoLevel(int _stageNum) {
    // A number of 0 or less leaves the stage as it is and only reloads the scene.
    if (PlayerDataManager* pdm = PlayerDataManager::Shared(); pdm && _stageNum > 0) {
        pdm->curStageNum(_stageNum);
        pdm->AutoSave();
    }
    ObjectPoolingManager::Instance().ResetAllPooledObjects();
    tesvinExtension::LoadSceneAsync(kGameSceneName);
}

engine::GameObject* BattleManager::GetObject(const std::string& _objName) {
    ObjectPoolingManager& pools = ObjectPoolingManager::Instance();
    // A listed effect that was asked for before its turn in the warm-up gets its pool here, with
    // the size from the list.
    if (!poolNames_.count(_objName))
        if (const EffectPoolSize* pool = FindEffectPool(_objName))
            CreateObjectPool(pool->name, std::string(kEffectPathPrefix) + pool->name, pool->initialSize, 0);
    auto it = poolNames_.find(_objName);
    // A name with no record is tried as the pool key itself, which finds pools made directly in
    // the pool manager under their template's name.
    const std::string& key = it != poolNames_.end() ? it->second : _objName;
    if (!pools.CheckPoolExists(key)) return nullptr;
    return pools.GetObject(key);
}

void BattleManager::CreateObjectPool(const std::string& objName, const std::string& _href,
                                     int _initialPoolSize, int _maxPoolSize) {
    ObjectPoolingManager& pools = ObjectPoolingManager::Instance();
    // Both tests are needed: ReleasePool can empty the pool manager while the name stays recorded
    // here, and then the pool has to be made again.
    if (auto it = poolNames_.find(objName); it != poolNames_.end() && pools.CheckPoolExists(it->second))
        return;
    // A template that was not found once is not loaded again, so a missing effect costs one load
    // attempt and one warning instead of one per hit.
    if (missingEffects_.count(objName)) return;
    engine::GameObject* templ = engine::Resources::LoadTemplate(_href);
    if (!templ) {
        missingEffects_.insert(objName);
        engine::Log::Warning("[BattleManager.CreateObjectPool] 이펙트 프리팹이 없습니다: " + _href);
        return;
    }
    // The pool manager keys pools by the template's own name; the run asks by
    // the name it requested, which may differ.
    const std::string key = templ->name();
    // The pool may exist already, from an earlier scene or through another requested name with the
    // same template name. It then keeps its first sizes, and only the name is recorded.
    if (!pools.CheckPoolExists(key))
        pools.CreatePool(templ, _initialPoolSize, _maxPoolSize, PoolLayer().Get());
    poolNames_[objName] = key;
}

engine::GameObject* BattleManager::TakeEffect(const std::string& _fxName) {
    // Leaves early for known gaps, so callers can ask for any effect at any time and just test the
    // result for null.
    if (_fxName.empty() || missingEffects_.count(_fxName)) return nullptr;
    if (engine::GameObject* go = GetObject(_fxName)) return go;
    // Reached mainly by effects outside the list, which get 30 copies and no upper limit. If the
    // template is missing, the second request finds no pool and returns null.
    CreateObjectPool(_fxName, std::string(kEffectPathPrefix) + _fxName, 30, 0);
    return GetObject(_fxName);
}

}  // namespace Kestrun
