// Base of one state of a SimpleStateMachine: the machine tells it when it is
// entered and left (with the neighbouring state's key), steps it each frame, and
// lends it a component to run routines on. Concrete states override the On*
// hooks; all of them do nothing by default.
#pragma once

#include <any>
#include <functional>
#include <utility>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "kit/fsm/StateKeyText.h"

namespace Quillnest::Util::SimpleFSM {

template <class TKey>
class SimpleState {
  public:
    // The machine's ChangeState, handed to each state so that it can ask for a
    // switch without knowing the machine.
    using ChangeStateCallback = std::function<void(const TKey&, const std::any&)>;

    virtual ~SimpleState() = default;

    virtual TKey StateKey() const = 0;

    // Called by the machine.
    void Init(engine::Component* owner, ChangeStateCallback onChangeState, const std::any& initParam) {
        Release();
        _owner = owner;
        _onChangeState = std::move(onChangeState);
        OnInit(initParam);
    }
    void Release() {
        _owner.Reset();
        _onChangeState = nullptr;
        OnRelease();
    }
    void Start(const TKey& preStateKey, const std::any& startParam) { OnStart(preStateKey, startParam); }
    void Finish(const TKey& nextStateKey) { OnFinish(nextStateKey); }
    void Tick() { OnTick(); }

  protected:
    virtual void OnInit(const std::any& /*initParam*/) {}
    virtual void OnRelease() {}
    virtual void OnStart(const TKey& /*preStateKey*/, const std::any& /*startParam*/) {}
    virtual void OnFinish(const TKey& /*nextStateKey*/) {}
    virtual void OnTick() {}

    // Routines run on the owner component, so they end with it.
    engine::RoutineHandle StartRoutine(engine::Routine routine) {
        engine::Component* owner = _owner.Get();
        if (!owner) {
            engine::Log::Error(
                "[SimpleFSM.SimpleState.StartCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다.");
            return {};
        }
        return owner->StartCoroutine(std::move(routine));
    }
    void StopRoutine(const engine::RoutineHandle& handle) {
        if (engine::Component* owner = _owner.Get(); owner && handle.IsRunning())
            owner->StopCoroutine(handle);
    }

    void ChangeState(const TKey& key, const std::any& param = {}) {
        if (!_onChangeState) {
            engine::Log::Error(
                "[SimpleFSM.SimpleState.ChangeState] 상태 머신에 연결되어 있지 않습니다. 변경할 상태: " +
                StateKeyText(key));
            return;
        }
        // A copy: the machine may release this state (and clear the stored
        // callback) while the switch is under way.
        const ChangeStateCallback callback = _onChangeState;
        callback(key, param);
    }

    engine::Component* Owner() const { return _owner.Get(); }

  private:
    engine::Ref<engine::Component> _owner;
    ChangeStateCallback _onChangeState;
};

}  // namespace Quillnest::Util::SimpleFSM
