/*
 * Shows the coin balance and animates a gain: sprites spread from a centre, fly to the coin icon,
 * and the number counts up as they land. Co_Start fills the sprite pool and enters the counter in
 * a process-wide list that shares one coin subscription. On a change, Refresh visits that list and
 * OnRefresh either starts the animation or sets the number at once, after stopping whatever was
 * running. Co_SpreadCoin leaves the first and last arrival times in two members, so Co_ObtainCoin
 * must await it before using them.
 */
#include "meta/lobby/CoinHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/profile/User.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "presentation/HapticUtil.h"

namespace Kestrun::Lobby::UI {
namespace {

constexpr int kLightImpact = 4;
constexpr float kAngleStepMin = 0.31415927f;  // pi / 10
constexpr float kAngleStepMax = 0.70685834f;  // 9 pi / 40

// Never deleted, so an OnDestroy that runs late in shutdown still finds a valid list.
std::vector<engine::Ref<CoinHud>>& HudList() {
    static auto* list = new std::vector<engine::Ref<CoinHud>>();  // lives for the process
    return *list;
}

uint64_t& CoinListener() {
    static uint64_t id = 0;  // 0: not listening
    return id;
}

// Does not clamp t: Lerp(10, 20, 1.2) gives 22, which lets a curve that overshoots enlarge a
// sprite past its target scale.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// Returns a separate vector, so Refresh can walk it even if the list changes meanwhile.
std::vector<CoinHud*> CoinHud::LiveCounters() {
    std::vector<CoinHud*> live;
    for (const auto& hud : HudList())
        if (CoinHud* h = hud.Get()) live.push_back(h);
    return live;
}

bool CoinHud::IsListening() {
    return CoinListener() != 0;
}

void CoinHud::Start() {
    StartCoroutine(Co_Start());
}

engine::Routine CoinHud::Co_Start() {
    // Hidden until the balance has been written, so the text stored in the layout is not seen
    // during the wait; only Coin is enabled again below.
    for (TMP index : {TMP::Coin, TMP::FXCoin})
        if (engine::Text* text = GetTMP(index)) text->SetEnabled(false);
    if (PartialCoin* origin = m_OriginPartial.Get()) {
        engine::Transform* root = m_PoolRoot ? m_PoolRoot.Get() : transform();
        // Counts entries already in the list, so the pool is topped up to m_PartialCount and not
        // duplicated. The break prevents an endless loop when no copy can be made.
        while (static_cast<int32_t>(m_PartialList.size()) < m_PartialCount) {
            PartialCoin* copy = engine::Instantiate(origin, root);
            if (!copy) break;
            m_PartialList.emplace_back(copy);
        }
    }
    HideAllPartials();
    co_await engine::NextFrame{};

    HudList().emplace_back(this);
    _registered = true;
    SetCoinText(Quillnest::Core::User::Coin());
    if (engine::Text* coin = GetTMP(TMP::Coin)) coin->SetEnabled(true);
    // One listener serves every counter, however many are shown or how often.
    if (CoinListener() == 0)
        CoinListener() = Quillnest::Core::User::OnChangedCoinEvent().Subscribe(&CoinHud::Refresh);
}

// A counter destroyed before Co_Start registered it has nothing to undo. The erase also drops
// references that are already dead; when the list becomes empty, the id goes back to 0 so the next
// counter subscribes again.
void CoinHud::OnDestroy() {
    if (!_registered) return;
    _registered = false;
    auto& list = HudList();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const engine::Ref<CoinHud>& h) { return !h || h.Get() == this; }),
               list.end());
    if (list.empty() && CoinListener() != 0) {
        Quillnest::Core::User::OnChangedCoinEvent().Unsubscribe(CoinListener());
        CoinListener() = 0;
    }
}

void CoinHud::Refresh(int32_t /*coin*/) {
    const std::vector<CoinHud*> live = LiveCounters();
    bool first = true;
    // Runs from the newest to the oldest, and only the first visited may animate. With A
    // registered before B, B animates and A just changes its number, even if B turns out to be
    // hidden.
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        (*it)->OnRefresh(!first);
        first = false;
    }
}

void CoinHud::OnRefresh(bool skipAnim) {
    // Also stops the sprite flights, which run as coroutines of their own and could then no longer
    // hide their sprites; HideAllPartials does that for them.
    StopAllCoroutines();
    _obtain = {};
    HideAllPartials();
    const int32_t coin = Quillnest::Core::User::Coin();
    // Measured from the number on screen, not the previous balance. If a count from 100 to 150 is
    // at 130 when the balance becomes 160, the gain is 30 and counting goes on from 130.
    const int32_t gain = coin - m_PrevCoin;
    if (gain > 0 && IsShown() && !skipAnim && !_useImmediatelyRefresh) {
        _obtain = StartCoroutine(Co_ObtainCoin(gain));
        return;
    }
    SetCoinText(coin);
    RestartPulses();
}

// Without a canvas group, being active in the hierarchy is enough.
bool CoinHud::IsShown() const {
    if (!gameObject()->activeInHierarchy()) return false;
    const engine::CanvasGroup* group = m_Group.Get();
    return !group || group->alpha > 0.f;
}

// Changes only the alpha, so the object stays active and keeps its number current; IsShown then
// sees 0 and gains skip the animation.
void CoinHud::SetVisible(bool show) {
    if (engine::CanvasGroup* group = m_Group.Get()) group->alpha = show ? 1.f : 0.f;
}

void CoinHud::SetSpreadCenter_WorldPosition_WithoutZ(const glm::vec3& worldPosition) {
    engine::RectTransform* centre = m_SpreadCoinCenter.Get();
    if (!centre) return;
    centre->transform()->SetPosition(worldPosition);
    centre->SyncTransforms();
    // z is cleared in local space, so the centre lies in its parent's plane whatever depth the
    // world position had.
    glm::vec3 local = centre->transform()->localPosition();
    local.z = 0.f;
    centre->transform()->SetLocalPosition(local);
}

// Records the number shown as the base for the next gain. Auto sizing goes off so that Update
// measures the text unshrunk, and the flag asks for that measurement.
void CoinHud::SetCoinText(int32_t coin) {
    m_PrevCoin = coin;
    if (engine::Text* text = GetTMP(TMP::Coin)) {
        text->text = std::to_string(coin);
        text->enableAutoSizing = false;
    }
    m_NeedRefreshFrameRect = true;
}

void CoinHud::RestartPulses() {
    for (engine::Animation* anim : {m_IconCoinAnim.Get(), m_TMPCoinAnim.Get()})
        if (anim) anim->Play();
}

void CoinHud::HideAllPartials() {
    for (const auto& p : m_PartialList)
        if (PartialCoin* partial = p.Get()) {
            partial->Initialize();
            partial->gameObject()->SetActive(false);
        }
}

int CoinHud::ActiveSprites() const {
    int n = 0;
    for (const auto& p : m_PartialList)
        if (const PartialCoin* partial = p.Get()) n += partial->gameObject()->activeSelf();
    return n;
}

void CoinHud::Update() {
    if (!m_useFrameFactor || !m_NeedRefreshFrameRect) return;
    engine::RectTransform* frame = m_Fram.Get();
    engine::Text* text = GetTMP(TMP::Coin);
    if (!frame || !text) return;
    // Cleared only once the frame and text are found, so a request made earlier stays pending.
    m_NeedRefreshFrameRect = false;
    const float w = text->preferredSize().x;
    // With a factor of 20, a minimum of 80 and a maximum of 200, a text 40 wide gives 80, one of
    // 100 gives 120, and one of 190 gives 200 with auto sizing on to fit it.
    if (m_FrameMaxWidth >= w + m_FrameFactor) {
        frame->SetSizeWithCurrentAnchors(0, std::max(m_FrameMinWidth, w + m_FrameFactor));
    } else {
        frame->SetSizeWithCurrentAnchors(0, m_FrameMaxWidth);
        text->enableAutoSizing = true;
    }
}

engine::Routine CoinHud::Co_ObtainCoin(int32_t coinCount) {
    if (coinCount <= 0) co_return;
    co_await Co_SpreadCoin(coinCount);
    // Waits for the first sprite to land; the counting then lasts until the last one is due.
    co_await engine::WaitForSeconds{m_AbsorbMinTimeFactor};
    const float start = static_cast<float>(m_PrevCoin);
    const float finish = static_cast<float>(Quillnest::Core::User::Coin());
    const float length = m_AbsorbMaxTimeFactor - m_AbsorbMinTimeFactor;
    float elapsed = 0.f;
    while (true) {
        elapsed += engine::Time::DeltaTime();
        // Tested before the division, so a length of 0, as with a single sprite, ends the loop at
        // once.
        if (!(elapsed < length)) break;
        const float shown = std::round(Lerp(start, finish, elapsed / length));
        // A change arriving now starts over from the number on screen.
        SetCoinText(static_cast<int32_t>(shown));
        co_await engine::NextFrame{};
    }
    // The loop stops short of the end value and works in float, so the exact current balance is
    // written last.
    SetCoinText(Quillnest::Core::User::Coin());
}

engine::Routine CoinHud::Co_SpreadCoin(int32_t coinCount) {
    // One sprite per coin until the pool runs out: a gain of 3 uses at most 3.
    const size_t count = std::min(static_cast<size_t>(coinCount), m_PartialList.size());
    const glm::vec2 centre = m_SpreadCoinCenter ? m_SpreadCoinCenter->anchoredPosition : glm::vec2(0.f);
    const glm::vec2 icon = m_IconCoin ? m_IconCoin->anchoredPosition : glm::vec2(0.f);
    float angle = 0.f;
    float nearest = 10000.f;
    float farthest = 0.f;
    std::vector<engine::Ref<PartialCoin>> used;
    std::vector<glm::vec2> targets;
    std::vector<float> distances;
    for (size_t i = 0; i < count; ++i) {
        PartialCoin* partial = m_PartialList[i].Get();
        if (!partial) continue;
        // Each sprite turns 18 to 40.5 degrees further than the one before, so neighbours do not
        // share a direction and ten of them span 180 to 405 degrees.
        angle += engine::Random::Range(kAngleStepMin, kAngleStepMax);
        const float radius = engine::Random::Range(m_SpreadCoinMinDistance, m_SpreadCoinMaxDistance);
        const glm::vec2 target = centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
        const float distance = glm::length(target - icon);
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
        partial->SetAnchoredPosition(centre);
        partial->SetLocalScale(glm::vec3(0.f));
        partial->SetAdditiveAlpha(0.f);
        partial->gameObject()->SetActive(true);
        used.emplace_back(partial);
        targets.push_back(target);
        distances.push_back(distance);
    }

    float elapsed = 0.f;
    while (elapsed < m_SpreadCoinTimeLength) {
        elapsed += engine::Time::DeltaTime();
        const float p = m_SpreadCoinCurve.Evaluate(elapsed / m_SpreadCoinTimeLength);
        for (size_t i = 0; i < used.size(); ++i) {
            PartialCoin* partial = used[i].Get();
            if (!partial) continue;
            // The last step can pass the full time and the curve can leave 0 to 1; the position is
            // clamped to the path, the scale is not.
            partial->SetAnchoredPosition(glm::mix(centre, targets[i], std::clamp(p, 0.f, 1.f)));
            partial->SetLocalScale(glm::vec3(Lerp(0.f, m_SpreadCoinMaxScale, p)));
        }
        co_await engine::NextFrame{};
    }

    // With no sprites to time, the configured limits are used, so the number still counts up.
    if (used.empty()) {
        m_AbsorbMinTimeFactor = m_AbsorbCoinMinTimeLength;
        m_AbsorbMaxTimeFactor = m_AbsorbCoinMaxTimeLength;
        co_return;
    }
    float shortest = m_AbsorbCoinMaxTimeLength;
    float longest = m_AbsorbCoinMinTimeLength;
    bool any = false;
    for (size_t i = 0; i < used.size(); ++i) {
        float q;
        // Flight time grows with distance from the icon. For limits of 0.5 and 1 s, distances of
        // 100, 150 and 200 take 0.5, 0.75 and 1 s. The test avoids dividing by 0 when the
        // distances are equal.
        if (farthest > nearest) {
            q = std::clamp((distances[i] - nearest) / (farthest - nearest), 0.f, 1.f);
        } else {
            q = distances[i] < nearest ? 0.f : 1.f;
        }
        const float flight = Lerp(m_AbsorbCoinMinTimeLength, m_AbsorbCoinMaxTimeLength, q);
        if (!any || flight < shortest) shortest = flight;
        if (!any || flight > longest) longest = flight;
        any = true;
        // Not awaited, so the sprites fly side by side while Co_ObtainCoin counts.
        StartCoroutine(Co_AbsorbCoinPartial(used[i], flight));
    }
    m_AbsorbMinTimeFactor = shortest;
    m_AbsorbMaxTimeFactor = longest;
}

engine::Routine CoinHud::Co_AbsorbCoinPartial(engine::Ref<PartialCoin> partial, float timeLength) {
    const glm::vec2 start = partial ? partial->AnchoredPosition() : glm::vec2(0.f);
    const glm::vec2 finish = m_IconCoin ? m_IconCoin->anchoredPosition : glm::vec2(0.f);
    float elapsed = 0.f;
    while (true) {
        elapsed += engine::Time::DeltaTime();
        if (!(elapsed < timeLength)) break;
        // Resolved again each frame, because the sprite may be destroyed during the flight.
        if (PartialCoin* p = partial.Get()) {
            const float t = m_AbsorbCoinCurve.Evaluate(elapsed / timeLength);
            p->SetLocalScale(glm::vec3(Lerp(m_SpreadCoinMaxScale, m_AbsorbCoinMaxScale, t)));
            p->SetAnchoredPosition(glm::mix(start, finish, std::clamp(t, 0.f, 1.f)));
            p->SetAdditiveAlpha(t);
        }
        co_await engine::NextFrame{};
    }
    if (PartialCoin* p = partial.Get()) {
        p->Initialize();
        p->gameObject()->SetActive(false);
    }
    const int32_t frame = engine::Time::FrameCount();
    // Arrivals on the same or the next frame share a pulse: landings at frames 100, 101 and 102
    // pulse at 100 and 102.
    if (frame - m_LastAnimFrame > 1) {
        RestartPulses();
        m_LastAnimFrame = frame;
        ++_arrivalPulses;
    }
    const float now = static_cast<float>(engine::Time::ScaledTime());
    // Limits the haptics by scaled game time, separately from the pulses, so a burst of landings
    // does not buzz for each sprite.
    if (now - m_LastHapticAt >= HAPTICE_INTERVAL) {
        Common::HapticUtil::Haptic(kLightImpact);
        m_LastHapticAt = now;
        ++_arrivalHaptics;
    }
}

}  // namespace Kestrun::Lobby::UI

// Registers the layout references and tuning values; running state such as m_PrevCoin and
// m_PartialList is left out.
ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::CoinHud, "Kestrun::Lobby::UI::CoinHud") {
    using Kestrun::Lobby::UI::CoinHud;
    type.Base<Kestrun::Lobby::UI::CoinHud_Base>()
        .Field("m_Group", &CoinHud::m_Group)
        .Field("m_IconCoin", &CoinHud::m_IconCoin)
        .Field("m_IconCoinAnim", &CoinHud::m_IconCoinAnim)
        .Field("m_TMPCoinAnim", &CoinHud::m_TMPCoinAnim)
        .Field("m_PoolRoot", &CoinHud::m_PoolRoot)
        .Field("m_OriginPartial", &CoinHud::m_OriginPartial)
        .Field("m_PartialCount", &CoinHud::m_PartialCount)
        .Field("m_Fram", &CoinHud::m_Fram)
        .Field("m_FrameMinWidth", &CoinHud::m_FrameMinWidth)
        .Field("m_FrameMaxWidth", &CoinHud::m_FrameMaxWidth)
        .Field("m_FrameFactor", &CoinHud::m_FrameFactor)
        .Field("m_useFrameFactor", &CoinHud::m_useFrameFactor)
        .Field("_useImmediatelyRefresh", &CoinHud::_useImmediatelyRefresh)
        .Field("m_SpreadCoinMinDistance", &CoinHud::m_SpreadCoinMinDistance)
        .Field("m_SpreadCoinMaxDistance", &CoinHud::m_SpreadCoinMaxDistance)
        .Field("m_SpreadCoinTimeLength", &CoinHud::m_SpreadCoinTimeLength)
        .Field("m_SpreadCoinMaxScale", &CoinHud::m_SpreadCoinMaxScale)
        .Field("m_SpreadCoinCurve", &CoinHud::m_SpreadCoinCurve)
        .Field("m_AbsorbCoinCurve", &CoinHud::m_AbsorbCoinCurve)
        .Field("m_SpreadCoinCenter", &CoinHud::m_SpreadCoinCenter)
        .Field("m_AbsorbCoinMinTimeLength", &CoinHud::m_AbsorbCoinMinTimeLength)
        .Field("m_AbsorbCoinMaxTimeLength", &CoinHud::m_AbsorbCoinMaxTimeLength)
        .Field("m_AbsorbCoinMaxScale", &CoinHud::m_AbsorbCoinMaxScale);
}
