// Simple state machine: entering and leaving states with their neighbours' keys,
// the errors for missing and broken states, a second Init from the same map,
// switches asked for from inside a state, and routines on the owner component.
#include "kit/fsm/SimpleStateMachine.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "support/EngineFixture.h"

namespace fsm_test {
// Unnamed is left out of the name table below, so its text falls back to the number 42. None is
// the zero value, which the machine reports as its key while no state is current.
enum class Mode { None, Idle, Run, Jump, Unnamed = 42 };
}
ENGINE_ENUM_NAMES(fsm_test::Mode, {fsm_test::Mode::None, "None"}, {fsm_test::Mode::Idle, "Idle"},
                  {fsm_test::Mode::Run, "Run"}, {fsm_test::Mode::Jump, "Jump"});

namespace Quillnest::Util::SimpleFSM {
namespace {

using fsm_test::Mode;
using Trace = std::vector<std::string>;

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so the types can
// be tried in turn. The match is exact: a string literal would come out as "?", which is why the
// tests wrap text in std::string. An empty parameter reads as "-".
std::string ParamText(const std::any& param) {
    if (const int* i = std::any_cast<int>(&param)) return std::to_string(*i);
    if (const std::string* s = std::any_cast<std::string>(&param)) return *s;
    return param.has_value() ? "?" : "-";
}

// Writes every notification it receives to a shared trace; a few knobs let a
// test make it ask for switches or run a routine.
class TracingState : public SimpleState<Mode> {
  public:
    TracingState(Mode key, Trace* trace) : key_(key), trace_(trace) {}
    Mode StateKey() const override { return key_; }

    Mode switchOnStart = Mode::None;  // asked for from OnStart when not None
    bool countFramesOnStart = false;
    int frames = 0;
    engine::RoutineHandle routine;

    using SimpleState::ChangeState;  // for tests standing in for the state's own logic
    using SimpleState::Owner;
    using SimpleState::StartRoutine;
    using SimpleState::StopRoutine;

  protected:
    void OnInit(const std::any& p) override { Write("init " + ParamText(p)); }
    void OnRelease() override { Write("release"); }
    // The note is written before the switch is asked for. The switch may run at once inside this
    // call, and the trace must still show this state's start ahead of its finish.
    void OnStart(const Mode& pre, const std::any& p) override {
        Write("start from " + StateKeyText(pre) + " " + ParamText(p));
        if (countFramesOnStart) routine = StartRoutine(CountFrames());
        if (switchOnStart != Mode::None) ChangeState(switchOnStart, std::string("asked"));
    }
    void OnFinish(const Mode& next) override { Write("finish to " + StateKeyText(next)); }
    void OnTick() override { Write("tick"); }

  private:
    void Write(const std::string& what) { trace_->push_back(StateKeyText(key_) + " " + what); }
    // Counts before it waits, so merely starting the routine brings frames to 1. The loop has no
    // exit of its own: it ends when it is stopped or when its owner goes.
    engine::Routine CountFrames() {
        for (;;) {
            ++frames;
            co_await engine::NextFrame{};
        }
    }

    Mode key_;
    Trace* trace_;
};

// Members are destroyed in reverse order, so the machine goes first, while the states it holds and
// the trace they write to still exist. Keep trace declared ahead of the states and the machine
// last.
class SimpleStateMachineTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = engine::GameObject::Create("Owner")->AddComponent<engine::Component>();
        idle = std::make_shared<TracingState>(Mode::Idle, &trace);
        run = std::make_shared<TracingState>(Mode::Run, &trace);
        states = {{Mode::Idle, idle}, {Mode::Run, run}};
    }
    // Hands over the lines recorded so far and leaves the trace empty, so each expectation covers
    // only what happened since the previous call. Tests also call it and drop the result to skip
    // the setup lines.
    Trace TakeTrace() { return std::exchange(trace, {}); }

    Trace trace;
    engine::Component* owner = nullptr;
    std::shared_ptr<TracingState> idle, run;
    SimpleStateMachine<Mode>::StateSet states;
    SimpleStateMachine<Mode> machine;
};

TEST_F(SimpleStateMachineTest, ChangeStateBeforeInitReportsThatThereAreNoStates) {
    machine.ChangeState(Mode::Idle);
    // With no current state a tick does nothing, and it must not crash.
    machine.Tick();
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[SimpleFSM.SimpleStateMachine.ChangeState] 사용할 상태가 하나도 없습니다."));
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.CurrentStateKey(), Mode::None);
    EXPECT_TRUE(trace.empty());
}

TEST_F(SimpleStateMachineTest, InitWithoutStatesOrOwnerIsRefused) {
    struct Case {
        const char* name;
        bool withStates;
        bool withOwner;
        const char* log;
    };
    const Case cases[] = {
        {"no states", false, true, "[SimpleFSM.SimpleStateMachine.Init] 사용할 상태가 하나도 없습니다."},
        {"no owner", true, false,
         "[SimpleFSM.SimpleStateMachine.Init] coroutineOwner 가 없습니다. 상태 내부에서 코루틴을 사용하지 "
         "못할 수 "
         "있습니다."},
    };
    // Both cases use the same machine, so a refused Init must also leave it fit for the next
    // attempt. Logs and trace are emptied each round to keep one case from satisfying the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs_.clear();
        trace.clear();
        machine.Init(c.withStates ? states : SimpleStateMachine<Mode>::StateSet{},
                     c.withOwner ? owner : nullptr, 1);
        EXPECT_TRUE(Logged(engine::LogLevel::Error, c.log));
        EXPECT_FALSE(machine.IsInited());
        EXPECT_TRUE(trace.empty()) << "no state may be initialised";
        // A refused Init must not leave half a setup behind. In the second case the states were
        // valid, yet none of them may be entered.
        machine.ChangeState(Mode::Idle);
        EXPECT_EQ(machine.CurrentState(), nullptr);
    }
}

TEST_F(SimpleStateMachineTest, InitInitialisesEveryPresentStateAndEntersNone) {
    states[Mode::Jump] = nullptr;  // an empty entry is skipped, not a crash
    // The 7 is handed to each present state's OnInit, which is why it shows up in both init lines.
    machine.Init(states, owner, 7);
    EXPECT_TRUE(machine.IsInited());
    // Each state is released before it is initialised, in key order.
    EXPECT_EQ(TakeTrace(), (Trace{"Idle release", "Idle init 7", "Run release", "Run init 7"}));
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.CurrentStateKey(), Mode::None);
    EXPECT_EQ(idle->Owner(), owner);
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SimpleStateMachineTest, SwitchesTellEachStateItsNeighbour) {
    machine.Init(states, owner);
    TakeTrace();

    // The parameter goes to the OnStart of the state being entered. The state being left learns
    // only the next key.
    machine.ChangeState(Mode::Idle, 5);
    EXPECT_EQ(TakeTrace(), (Trace{"Idle start from None 5"}));
    EXPECT_EQ(machine.CurrentState(), idle.get());

    machine.Tick();
    machine.ChangeState(Mode::Run, std::string("go"));
    machine.Tick();
    EXPECT_EQ(TakeTrace(), (Trace{"Idle tick", "Idle finish to Run", "Run start from Idle go", "Run tick"}));
    EXPECT_EQ(machine.CurrentStateKey(), Mode::Run);

    // Switching to the current state finishes and restarts it.
    machine.ChangeState(Mode::Run);
    // The finish still comes before the start, and the state sees its own key as the neighbour
    // both times. No parameter was passed, hence the "-".
    EXPECT_EQ(TakeTrace(), (Trace{"Run finish to Run", "Run start from Run -"}));
}

TEST_F(SimpleStateMachineTest, BadSwitchesAreReportedAndLeaveTheCurrentState) {
    states[Mode::Jump] = nullptr;
    machine.Init(states, owner);
    machine.ChangeState(Mode::Idle);
    TakeTrace();

    struct Case {
        Mode key;
        const char* log;
    };
    // Two different errors are told apart here. Jump is in the map but holds no state, while None
    // and 42 are not in the map at all. The last key also shows the numeric fallback inside a
    // message.
    const Case cases[] = {
        {Mode::Jump,
         "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태가 정상이 아닙니다. 변경할 상태: Jump"},
        {Mode::None,
         "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태를 찾을 수 없습니다. 변경할 상태: None"},
        {Mode::Unnamed,
         "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태를 찾을 수 없습니다. 변경할 상태: 42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        logs_.clear();
        machine.ChangeState(c.key);
        EXPECT_EQ(CountLogged(c.log), 1u);
        // The target has to be checked before the current state is finished. Otherwise a bad key
        // would leave the machine between states.
        EXPECT_EQ(machine.CurrentState(), idle.get());
        EXPECT_TRUE(trace.empty()) << "the current state must not be finished";
    }
}

TEST_F(SimpleStateMachineTest, KeysOfOtherTypesReadAsThemselvesInMessages) {
    EXPECT_EQ(StateKeyText(std::string("Lobby")), "Lobby");
    EXPECT_EQ(StateKeyText(12), "12");
    EXPECT_EQ(StateKeyText(Mode::Run), "Run");
    EXPECT_EQ(StateKeyText(Mode::Unnamed), "42");

    // Also makes the template compile with a key that isn't an enum, including its error path.
    SimpleStateMachine<std::string> byName;
    byName.ChangeState("Lobby");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "사용할 상태가 하나도 없습니다."));
}

TEST_F(SimpleStateMachineTest, SecondInitWithTheSameMapWorks) {
    machine.Init(states, owner, 1);
    machine.ChangeState(Mode::Run);
    TakeTrace();

    // Run is current at this point. The first two releases in the expected trace drop the old
    // setup, and the rest is the usual release and init for each state. Run gets no finish line,
    // because releasing is not a switch. If the release emptied the caller's map, this call would
    // find no states.
    machine.Init(states, owner, 2);
    ASSERT_EQ(states.size(), 2u) << "the caller's map is left alone";
    EXPECT_TRUE(machine.IsInited());
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(TakeTrace(), (Trace{"Idle release", "Run release", "Idle release", "Idle init 2", "Run release",
                                  "Run init 2"}));

    machine.ChangeState(Mode::Idle);
    EXPECT_EQ(TakeTrace(), (Trace{"Idle start from None -"}));
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SimpleStateMachineTest, ReleaseUnhooksTheStatesAndKeepsTheCallersMap) {
    machine.Init(states, owner);
    machine.ChangeState(Mode::Idle);
    TakeTrace();

    machine.Release();
    // Idle was current, yet it is only released and not finished, the same as Run.
    EXPECT_EQ(TakeTrace(), (Trace{"Idle release", "Run release"}));
    EXPECT_FALSE(machine.IsInited());
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(states.size(), 2u);
    EXPECT_EQ(states.at(Mode::Idle), idle);

    machine.Tick();
    EXPECT_TRUE(trace.empty());

    // A released state can no longer reach the machine or the owner.
    idle->ChangeState(Mode::Run);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error,
               "[SimpleFSM.SimpleState.ChangeState] 상태 머신에 연결되어 있지 않습니다. 변경할 상태: Run"));
    // The caller gets back a handle that isn't running rather than an error it must catch, so
    // asking IsRunning afterwards is fine.
    EXPECT_FALSE(idle->StartRoutine(engine::Routine()).IsRunning());
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[SimpleFSM.SimpleState.StartCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다."));
    EXPECT_EQ(machine.CurrentState(), nullptr);
}

TEST_F(SimpleStateMachineTest, StatesOutlivingTheMachineDoNotCallIntoIt) {
    {
        SimpleStateMachine<Mode> shortLived;
        shortLived.Init(states, owner);
        shortLived.ChangeState(Mode::Idle);
    }
    // Drops what Init, the switch and the machine's destruction wrote, so the check at the end
    // sees only the effect of the late request.
    TakeTrace();
    idle->ChangeState(Mode::Run);  // would reach a destroyed machine if still hooked
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "상태 머신에 연결되어 있지 않습니다."));
    EXPECT_TRUE(trace.empty());
}

TEST_F(SimpleStateMachineTest, SwitchAskedForFromOnStartCompletesWithinTheSameCall) {
    // Only Idle asks for a switch. Run keeps None, so the chain stops after one hop.
    idle->switchOnStart = Mode::Run;
    machine.Init(states, owner);
    TakeTrace();

    machine.ChangeState(Mode::Idle, 3);
    EXPECT_EQ(TakeTrace(),
              (Trace{"Idle start from None 3", "Idle finish to Run", "Run start from Idle asked"}));
    // The outer call asked for Idle, but the inner switch came later and wins. The outer call must
    // not put Idle back as current when it ends.
    EXPECT_EQ(machine.CurrentState(), run.get());
    machine.Tick();
    EXPECT_EQ(TakeTrace(), (Trace{"Run tick"}));
}

TEST_F(SimpleStateMachineTest, StateAskingFromTickSwitchesTheMachine) {
    machine.Init(states, owner);
    machine.ChangeState(Mode::Idle);
    TakeTrace();
    // Stands in for a state deciding in its step that it is done.
    idle->ChangeState(Mode::Run, 9);
    EXPECT_EQ(TakeTrace(), (Trace{"Idle finish to Run", "Run start from Idle 9"}));
    EXPECT_EQ(machine.CurrentStateKey(), Mode::Run);
}

TEST_F(SimpleStateMachineTest, StatesRunRoutinesOnTheOwner) {
    idle->countFramesOnStart = true;
    machine.Init(states, owner);
    machine.ChangeState(Mode::Idle);
    ASSERT_TRUE(idle->routine.IsRunning());
    EXPECT_EQ(idle->frames, 1) << "a routine runs at once up to its first wait";
    Step(1);
    // The count after the first step is taken as a baseline instead of being asserted. From there
    // each step must add exactly one.
    const int settled = idle->frames;
    Step(3);
    EXPECT_EQ(idle->frames, settled + 3);

    idle->StopRoutine(idle->routine);
    EXPECT_FALSE(idle->routine.IsRunning());
    Step(2);
    EXPECT_EQ(idle->frames, settled + 3);

    // Routines end with their owner.
    machine.ChangeState(Mode::Idle);
    ASSERT_TRUE(idle->routine.IsRunning());
    // Destroys at once rather than at the end of the frame, so the checks below need no step. The
    // fixture's raw owner pointer must not be used after this; the state's Owner() reads as null
    // instead.
    engine::DestroyImmediate(owner->gameObject());
    EXPECT_FALSE(idle->routine.IsRunning());
    EXPECT_EQ(idle->Owner(), nullptr);
    EXPECT_FALSE(idle->StartRoutine(engine::Routine()).IsRunning());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "코루틴을 사용할 수 있는 상태가 아닙니다."));
}

}  // namespace
}  // namespace Quillnest::Util::SimpleFSM
