#include "host/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "data/profile/User.h"
#include "encounters/BattleItem.h"
#include "encounters/DiaHelper.h"
#include "encounters/Enemy.h"
#include "encounters/SO_StageConfigData.h"
#include "encounters/WaveInfo.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/FrameOrder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "meta/lobby/ResultView.h"
#include "run/BattleManager.h"
#include "run/Player.h"

namespace Kestrun::Autoplay {

namespace {

constexpr int kPressInterval = 20;       // frames between presses on one screen
constexpr float kLookAhead = 45.f;       // how far down the track the bot plans
constexpr float kBodyHalfWidth = 1.2f;   // sideways distance at which the player surely touches a thing
constexpr float kAvoidHalfWidth = 2.0f;  // and at which a stronger enemy may still reach it
constexpr float kBodyLength = 3.f;
// A drag moves the player across at once, so a stronger enemy only has to be
// dodged once it is this close; further off it must not keep the player from
// what it can take before it (a row of weak enemies in the same lane).
constexpr float kDodgeAhead = 12.f;
constexpr int kLaneSamples = 17;

bool IsFighter(const Enemy& e) {
    return e.unitType == E_UnitType::E_BASIC || e.unitType == E_UnitType::E_ELITE ||
           e.unitType == E_UnitType::E_BOSS;
}

bool Visible(const engine::Component& c) {
    return c.gameObject() && c.gameObject()->activeInHierarchy();
}

// The centre of a button on screen, when a player could press it now.
std::optional<glm::vec2> PressableCentre(engine::Button* button) {
    if (!button || !button->IsInteractable() || !Visible(*button)) return std::nullopt;
    engine::RectTransform* rt = button->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    engine::EventSystem::UpdateCanvases();
    return rt->screenRect().center();
}

engine::GameObject* FindNamedButtonBelow(engine::Transform* t, const std::string& name) {
    if (!t) return nullptr;
    engine::GameObject* go = t->gameObject();
    if (go->name() == name && go->GetComponent<engine::Button>()) return go;
    for (size_t i = 0; i < t->childCount(); ++i)
        if (engine::GameObject* found = FindNamedButtonBelow(t->GetChild(i), name)) return found;
    return nullptr;
}

std::string StageScreenshotName(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "stage_%02d.png", stage);
    return name;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, BotConfig config)
    : engine_(engine), config_(std::move(config)) {
    systemId_ = engine_.AddSystem(engine::FramePhase::EndOfFrame, [this] { Tick(); });
    engine::Log::Info("[Autoplay] playing" +
                      (config_.stages ? " " + std::to_string(*config_.stages) + " stages" : std::string()));
}

AutoplayBot::~AutoplayBot() {
    engine_.RemoveSystem(systemId_);
}

bool AutoplayBot::anyStageFailed() const {
    return std::any_of(records_.begin(), records_.end(), [](const StageRecord& r) { return !r.cleared; });
}

void AutoplayBot::Tap(glm::vec2 at) {
    engine::InputDevice& input = engine_.Service<engine::InputDevice>();
    input.PressPointer(at);
    releasePending_ = true;
    releaseAt_ = at;
    cooldown_ = kPressInterval;
}

void AutoplayBot::ReleaseDrag() {
    if (!dragging_) return;
    engine_.Service<engine::InputDevice>().ReleasePointer(dragAt_);
    dragging_ = false;
}

void AutoplayBot::Tick() {
    if (finished_) return;
    ++frame_;
    if (releasePending_) {
        engine_.Service<engine::InputDevice>().ReleasePointer(releaseAt_);
        releasePending_ = false;
        return;
    }
    if (cooldown_ > 0) --cooldown_;
    BattleManager* bm = BattleManager::Find();
    if (bm != seenManager_) {
        // A new game scene: the last run is over, however it ended.
        seenManager_ = bm;
        ReleaseDrag();
        videoTried_ = false;
        if (attempt_.active) EndAttempt();
        if (finished_) {
            engine_.Quit();
            return;
        }
    }
    if (!bm) return;
    if (bm->phase == E_GamePhase::RUNNING && !attempt_.active) BeginAttempt(*bm);
    Observe(*bm);
    if (finished_) {
        engine_.Quit();
        return;
    }
    switch (bm->phase) {
        case E_GamePhase::LOBBY:
            InLobby(*bm);
            break;
        case E_GamePhase::RUNNING:
            InRun(*bm);
            break;
        case E_GamePhase::RESULT_DIA_CALCULATE:
        case E_GamePhase::WAIT_FOR_NEXT_STAGE:
        case E_GamePhase::DEAD:
            // Whichever phase the result screen shows in, its buttons are pressed.
            ReleaseDrag();
            InResult();
            break;
        default:
            ReleaseDrag();
            break;
    }
}

void AutoplayBot::Observe(BattleManager& bm) {
    if (!attempt_.active) return;
    ++attempt_.frames;
    attempt_.gameSeconds += engine::Time::DeltaTime();
    // The run's figures up to the finish line: the end game spends the level
    // on the point bars and ends with the player down on purpose.
    if (Player* p = bm.player.Get(); p && bm.phase == E_GamePhase::RUNNING) {
        attempt_.level = p->level;
        if (p->isDead()) attempt_.died = true;
    }
    attempt_.playSeconds += engine::Time::UnscaledDeltaTime();
    if (attempt_.playSeconds > config_.attemptSecondsLimit) {
        engine::Log::Error("[Autoplay] stage " + std::to_string(attempt_.stage) + " did not end within " +
                           std::to_string(static_cast<int>(config_.attemptSecondsLimit)) + " s of play (" +
                           std::to_string(attempt_.frames) + " frames); giving up");
        gaveUp_ = true;
        EndAttempt();
        return;
    }
    if (bm.phase == E_GamePhase::RESULT_DIA_CALCULATE || bm.phase == E_GamePhase::WAIT_FOR_NEXT_STAGE)
        attempt_.reachedResult = true;
    attempt_.diamonds = DiaHelper::EarnedDiaCount();
    attempt_.multiplier = DiaHelper::EndGameMultiplyValue();
    // A fighter that leaves the registry was beaten.
    std::set<const void*> alive;
    for (const auto& ref : bm.enemies)
        if (const Enemy* e = ref.Get(); e && IsFighter(*e) && e->isAlive()) alive.insert(e);
    for (const void* before : lastAlive_)
        if (!alive.count(before)) attempt_.killed.insert(before);
    lastAlive_ = std::move(alive);
}

engine::GameObject* AutoplayBot::FindStartArea(BattleManager& bm) const {
    // Under the lobby canvas first, then anywhere: the lobby's layout may change.
    if (engine::Component* canvas = bm._uiMain.Get())
        if (engine::GameObject* go = FindNamedButtonBelow(canvas->transform()->root(), "StartArea"))
            return go;
    for (engine::GameObject* root : engine::AllRootObjects())
        if (engine::GameObject* go = FindNamedButtonBelow(root->transform(), "StartArea")) return go;
    return nullptr;
}

void AutoplayBot::InLobby(BattleManager& bm) {
    if (cooldown_ > 0) return;
    engine::GameObject* area = FindStartArea(bm);
    if (!area) return;
    const auto centre = PressableCentre(area->GetComponent<engine::Button>());
    if (!centre) return;
    if (!pressedStart_) {
        pressedStart_ = true;
        firstPressFrame_ = frame_;
        // The start-time benchmark waits for this line.
        engine::Log::Info("[Autoplay] the lobby takes input at frame " + std::to_string(frame_));
    }
    Tap(*centre);
}

void AutoplayBot::BeginAttempt(BattleManager& bm) {
    if (records_.empty() && attemptsThisStage_ == 0)
        engine::Log::Info("[Autoplay] the first run started at frame " + std::to_string(frame_) +
                          " (the start area pressed at frame " + std::to_string(firstPressFrame_) + ")");
    attempt_ = Attempt{};
    attempt_.active = true;
    attempt_.stage = Quillnest::Core::User::Stage();
    attempt_.wave = BattleManager::WaveNumberForStage(attempt_.stage, bm.config().totalWaveCount);
    attempt_.coinsBefore = Quillnest::Core::User::Coin();
    lastAlive_.clear();
    ++attemptsThisStage_;
}

float AutoplayBot::ChooseLane(BattleManager& bm) const {
    const Player* p = bm.player.Get();
    const glm::vec3 me = p->transform()->position();
    const float M = bm.config().Player_MoveMaxX;
    // The player runs either on the main track or in the other dimension.
    const float c =
        std::abs(me.x - WaveInfo::anotherDimensionPosX) <= M + 0.5f ? WaveInfo::anotherDimensionPosX : 0.f;
    float best = me.x;
    float bestScore = -1e30f;
    for (int i = 0; i < kLaneSamples; ++i) {
        const float lane = c - M + 2.f * M * static_cast<float>(i) / (kLaneSamples - 1);
        float score = -0.2f * std::abs(lane - me.x);
        for (const auto& ref : bm.enemies) {
            const Enemy* e = ref.Get();
            if (!e || e->isDead() || !Visible(*e)) continue;
            const glm::vec3 at = e->transform()->position();
            const float dz = at.z - me.z;
            const float dx = std::abs(at.x - lane);
            // A stronger enemy still touches the player for a body's length
            // after its centre has been passed.
            if (dz < -kBodyLength || dz > kLookAhead || dx > kAvoidHalfWidth) continue;
            const float w = 1.f / (1.f + std::max(dz, 0.f) / 10.f);
            switch (e->unitType) {
                case E_UnitType::E_FINISHLINE:
                case E_UnitType::E_PORTAL_OUT:
                    continue;
                case E_UnitType::E_PORTAL:  // the other world pays: cross when allowed
                    if (p->level >= e->initialLevel && dz >= 0.f && dx <= kBodyHalfWidth) score += 8.f * w;
                    continue;
                case E_UnitType::E_JUMPPAD:
                    if (dz >= 0.f && dx <= kBodyHalfWidth) score += 6.f * w;
                    continue;
                default:
                    break;
            }
            const bool beatable =
                e->isAlwaysPlayerWinThis || (!e->isAlwaysPlayerDefeatThis && p->level >= e->level);
            if (!beatable) {
                if (dz <= kDodgeAhead) score -= 1000.f * w;
            } else if (dz >= 0.f && dx <= kBodyHalfWidth)
                score += (4.f + static_cast<float>(e->level)) * w;
        }
        for (const auto& ref : bm.items) {
            const BattleItem* item = ref.Get();
            if (!item || !Visible(*item)) continue;
            const glm::vec3 at = item->transform()->position();
            const float dz = at.z - me.z;
            if (dz < -0.5f || dz > kLookAhead || std::abs(at.x - lane) > kBodyHalfWidth) continue;
            score += 3.f / (1.f + std::max(dz, 0.f) / 10.f);
        }
        if (score > bestScore) {
            bestScore = score;
            best = lane;
        }
    }
    return best;
}

void AutoplayBot::InRun(BattleManager& bm) {
    Player* p = bm.player.Get();
    if (!p || p->isDead()) {
        ReleaseDrag();
        return;
    }
    engine::InputDevice& input = engine_.Service<engine::InputDevice>();
    const float w = static_cast<float>(input.screenWidth());
    const float h = static_cast<float>(input.screenHeight());
    if (!dragging_) {
        dragAt_ = {w * 0.5f, h * 0.3f};
        input.PressPointer(dragAt_);
        dragging_ = true;
        return;
    }
    // The drag moves the player by 2 * k * M per screen width, from where the finger went down.
    const SO_StageConfigData& cfg = bm.config();
    const float perPixel = 2.f * cfg.Player_HoriMoveSpeedMultByDrag * cfg.Player_MoveMaxX / w;
    if (perPixel <= 0.f) return;
    const float target = ChooseLane(bm);
    const float x = p->transform()->position().x;
    dragAt_.x += (target - x) / perPixel;
    if (dragAt_.x < 0.f || dragAt_.x > w) {
        // Out of room on the screen: lift the finger and put it down again in the middle.
        ReleaseDrag();
        return;
    }
    input.MovePointer(dragAt_);
}

void AutoplayBot::CaptureEndScreen() {
    if (config_.screenshotDir.empty() || !attempt_.active || attempt_.screenshotTaken) return;
    attempt_.screenshotTaken = true;
    const std::filesystem::path file = config_.screenshotDir / StageScreenshotName(attempt_.stage);
    const std::vector<unsigned char> png = engine::CaptureFramePng();
    if (png.empty()) {
        engine::Log::Error("[Autoplay] no picture of stage " + std::to_string(attempt_.stage) +
                           "'s end: nothing draws the frames in this run");
        return;
    }
    if (!engine::AtomicFile::Write(file,
                                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        return;  // the write said why
    attempt_.screenshotWritten = true;
    engine::Log::Info("[Autoplay] stage " + std::to_string(attempt_.stage) + " end screen " + file.string());
}

void AutoplayBot::InResult() {
    if (cooldown_ > 0) return;
    auto* view = engine::FindObjectOfType<Lobby::UI::ResultView>();
    if (!view || view->lockedButtons()) return;  // a stand-in result moves on by itself
    // The picture is of the result as the player sees it before the first
    // press: counted, with its buttons up.
    if (config_.takeResultVideo && !videoTried_) {
        if (const auto centre = PressableCentre(view->BTN_Ads.Get())) {
            CaptureEndScreen();
            videoTried_ = true;
            Tap(*centre);
            return;
        }
    }
    if (const auto centre = PressableCentre(view->BTN_NextStage.Get())) {
        CaptureEndScreen();
        Tap(*centre);
    }
}

void AutoplayBot::EndAttempt() {
    // An attempt that ended without a result screen is pictured where it ended up.
    CaptureEndScreen();
    attempt_.active = false;
    const bool cleared = Quillnest::Core::User::Stage() > attempt_.stage;
    const bool died = attempt_.died || !cleared;
    if (died) ++deathsThisStage_;
    if (!cleared && attemptsThisStage_ < config_.maxAttempts && !gaveUp_) {
        engine::Log::Info("[Autoplay] stage " + std::to_string(attempt_.stage) + " failed, attempt " +
                          std::to_string(attemptsThisStage_));
        return;
    }
    StageRecord r;
    r.stage = attempt_.stage;
    r.wave = attempt_.wave;
    r.cleared = cleared;
    r.attempts = attemptsThisStage_;
    r.frames = attempt_.frames;
    r.gameSeconds = attempt_.gameSeconds;
    r.level = attempt_.level;
    r.kills = static_cast<int>(attempt_.killed.size());
    r.diamonds = attempt_.diamonds;
    r.multiplier = attempt_.multiplier;
    r.coinsBefore = attempt_.coinsBefore;
    r.coinsAfter = Quillnest::Core::User::Coin();
    r.deaths = deathsThisStage_;
    records_.push_back(r);
    if (!config_.screenshotDir.empty() && !attempt_.screenshotWritten) ++missedScreenshots_;
    attemptsThisStage_ = 0;
    deathsThisStage_ = 0;
    engine::Log::Info("[Autoplay] " + StageLine(r));
    if (!config_.report.empty()) WriteStageReport(config_.report, records_);
    if (!cleared || (config_.stages && static_cast<int>(records_.size()) >= *config_.stages))
        finished_ = true;
}

}  // namespace Kestrun::Autoplay
