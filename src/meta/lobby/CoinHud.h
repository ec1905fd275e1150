// The coin counter of the lobby, the result view and the shop. It shows the
// profile's coins and follows every change: a gain while it is visible (and
// animated refresh is on) bursts up to 35 coin sprites out of a spread centre
// and flies them one by one into the coin icon, pulsing the icon and the
// number at each arrival while the number counts up; any other change shows
// at once with one pulse. Every live counter shares one listener on the
// profile's coin event, held while at least one counter lives.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "meta/lobby/CoinHud_Base.h"
#include "meta/lobby/PartialCoin.h"

namespace Kestrun::Lobby::UI {

class CoinHud : public CoinHud_Base {
  public:
    static constexpr float HAPTICE_INTERVAL = 0.1f;

    engine::Ref<engine::CanvasGroup> m_Group;
    engine::Ref<engine::RectTransform> m_IconCoin;
    engine::Ref<engine::Animation> m_IconCoinAnim;
    engine::Ref<engine::Animation> m_TMPCoinAnim;
    engine::Ref<engine::Transform> m_PoolRoot;
    engine::Ref<PartialCoin> m_OriginPartial;
    std::vector<engine::Ref<PartialCoin>> m_PartialList;
    int32_t m_PartialCount = 35;
    engine::Ref<engine::RectTransform> m_Fram;
    float m_FrameMinWidth = 160.f;
    float m_FrameMaxWidth = 256.f;
    float m_FrameFactor = 72.f;
    bool m_useFrameFactor = false;
    bool _useImmediatelyRefresh = false;
    float m_SpreadCoinMinDistance = 50.f;
    float m_SpreadCoinMaxDistance = 250.f;
    float m_SpreadCoinTimeLength = 0.25f;
    float m_SpreadCoinMaxScale = 0.7f;
    engine::AnimationCurve m_SpreadCoinCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    engine::AnimationCurve m_AbsorbCoinCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    engine::Ref<engine::RectTransform> m_SpreadCoinCenter;
    float m_AbsorbCoinMinTimeLength = 0.5f;
    float m_AbsorbCoinMaxTimeLength = 1.5f;
    float m_AbsorbCoinMaxScale = 1.f;

    bool UseImmediatelyRefresh() const { return _useImmediatelyRefresh; }
    void UseImmediatelyRefresh(bool value) { _useImmediatelyRefresh = value; }

    // Places the spread centre at a world position (a paying button's), its
    // anchored Z then 0. Nothing without a spread centre.
    void SetSpreadCenter_WorldPosition_WithoutZ(const glm::vec3& worldPosition);
    // Alpha 1 or 0; the counter keeps blocking touches either way.
    void SetVisible(bool show);

    // The coin event's handler: the newest live counter refreshes with the
    // show allowed, every other one at once. The argument is not used; the
    // profile's coins are read instead.
    static void Refresh(int32_t coin);
    // Counters that finished starting and still live, in start order.
    static std::vector<CoinHud*> LiveCounters();
    // Whether the shared coin-event listener is held.
    static bool IsListening();

    int32_t PrevCoin() const { return m_PrevCoin; }
    bool IsShowRunning() const { return _obtain.IsRunning(); }
    int ActiveSprites() const;
    float AbsorbMinTimeFactor() const { return m_AbsorbMinTimeFactor; }
    float AbsorbMaxTimeFactor() const { return m_AbsorbMaxTimeFactor; }
    // Arrival pulses and haptics played so far (the pulse and haptic spacing).
    int ArrivalPulses() const { return _arrivalPulses; }
    int ArrivalHaptics() const { return _arrivalHaptics; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine Co_Start();
    void OnRefresh(bool skipAnim);
    void SetCoinText(int32_t coin);
    void RestartPulses();
    void HideAllPartials();
    bool IsShown() const;
    engine::Routine Co_ObtainCoin(int32_t coinCount);
    engine::Routine Co_SpreadCoin(int32_t coinCount);
    engine::Routine Co_AbsorbCoinPartial(engine::Ref<PartialCoin> partial, float timeLength);

    float m_LastHapticAt = 0.f;
    int32_t m_LastAnimFrame = 0;
    int32_t m_PrevCoin = 0;
    bool m_NeedRefreshFrameRect = false;
    float m_AbsorbMinTimeFactor = 0.f;
    float m_AbsorbMaxTimeFactor = 0.f;
    bool _registered = false;
    engine::RoutineHandle _obtain;
    int _arrivalPulses = 0;
    int _arrivalHaptics = 0;
};

}  // namespace Kestrun::Lobby::UI
