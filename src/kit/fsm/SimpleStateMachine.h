// A small finite-state machine keyed by TKey: it switches between the states it
// was given, telling the one left and the one entered about each other, and
// forwards the per-frame step to the current state. Its user calls Tick() once a
// frame; states run their routines on the owner component given to Init.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <utility>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "kit/fsm/SimpleState.h"
#include "kit/fsm/StateKeyText.h"

namespace Quillnest::Util::SimpleFSM {

template <class TKey>
class SimpleStateMachine {
  public:
    using State = SimpleState<TKey>;
    // States are shared with the caller; an entry may be empty (reported when
    // it is switched to). Iterated in key order.
    using StateSet = std::map<TKey, std::shared_ptr<State>>;

    SimpleStateMachine() = default;
    // The states hold callbacks into this machine, so it stays where it is.
    SimpleStateMachine(const SimpleStateMachine&) = delete;
    SimpleStateMachine& operator=(const SimpleStateMachine&) = delete;
    // Unhooks the states, which may outlive the machine in the caller's map.
    virtual ~SimpleStateMachine() { SimpleStateMachine::Release(); }

    virtual State* CurrentState() const { return _currentState.get(); }
    virtual TKey CurrentStateKey() const { return _currentState ? _currentState->StateKey() : TKey{}; }

    // Takes its own copy of the set, so the caller's map is never changed and can
    // be used for another Init. No state is entered until the first ChangeState.
    virtual void Init(const StateSet& stateSet, engine::Component* owner, const std::any& initParam = {}) {
        Release();
        if (stateSet.empty()) {
            engine::Log::Error("[SimpleFSM.SimpleStateMachine.Init] 사용할 상태가 하나도 없습니다.");
            return;
        }
        if (!owner) {
            engine::Log::Error(
                "[SimpleFSM.SimpleStateMachine.Init] coroutineOwner 가 없습니다. 상태 내부에서 코루틴을 "
                "사용하지 "
                "못할 수 있습니다.");
            return;
        }
        _stateSet = stateSet;
        _owner = owner;
        _isInited = true;
        for (const auto& [key, state] : _stateSet) {
            if (!state) continue;
            state->Init(
                owner, [this](const TKey& next, const std::any& param) { ChangeState(next, param); },
                initParam);
        }
    }

    virtual void Tick() {
        // Held for the call: the state may switch away from itself, or release
        // the machine, while it runs.
        if (const std::shared_ptr<State> state = _currentState) state->Tick();
    }

    virtual void Release() {
        _isInited = false;
        _currentState.reset();
        _owner.Reset();
        // Emptied before the states hear of it, so a state that asks for a switch
        // while being released finds no states instead of a half-released set.
        StateSet released = std::exchange(_stateSet, {});
        for (const auto& [key, state] : released)
            if (state) state->Release();
    }

    // Switching to the current state finishes and restarts it. A state may ask
    // for another switch from its OnStart; that one completes inside this call.
    virtual void ChangeState(const TKey& key, const std::any& param = {}) {
        if (_stateSet.empty()) {
            engine::Log::Error("[SimpleFSM.SimpleStateMachine.ChangeState] 사용할 상태가 하나도 없습니다.");
            return;
        }
        const auto found = _stateSet.find(key);
        if (found == _stateSet.end()) {
            engine::Log::Error(
                "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태를 찾을 수 없습니다. 변경할 상태: " +
                StateKeyText(key));
            return;
        }
        if (!found->second) {
            engine::Log::Error(
                "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태가 정상이 아닙니다. 변경할 상태: " +
                StateKeyText(key));
            return;
        }
        const std::shared_ptr<State> next = found->second;
        TKey previousKey{};
        if (const std::shared_ptr<State> previous = _currentState) {
            previousKey = previous->StateKey();
            previous->Finish(next->StateKey());
        }
        _currentState = next;
        next->Start(previousKey, param);
    }

    bool IsInited() const { return _isInited; }

  private:
    bool _isInited = false;
    engine::Ref<engine::Component> _owner;
    StateSet _stateSet;
    std::shared_ptr<State> _currentState;
};

}  // namespace Quillnest::Util::SimpleFSM
