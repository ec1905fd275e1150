// An engine with the application object's services replaced by recorders:
// every call lands in `trace` with the frame it happened in, and the table
// load and the dependency check answer when the test says.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/App.h"
#include "app/core/AppServices.h"
#include "app/core/BuildSetting.h"
#include "app/core/Loader.h"
#include "app/core/SlackLogger.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace app_test {

// Stands in for the services the application object calls, so a test can drive a start-up without
// them and then read what was asked for and in which frame. Install() hands over lambdas that
// write to the trace through Record() and answer from the fixture's flags. The table load and the
// dependency check leave their callbacks in the fixture, to be answered within the call or later
// through AnswerTables() and AnswerCheck(). Names(), FrameOf() and Count() read the trace back.
struct Call {
    std::string name;
    int frame;
};

class AppTest : public testing_support::EngineTest {
  protected:
    // Build settings, loader and application state outlive a single test, so they are put back
    // before the recorders go in. The development build is the default, which a test may override.
    void SetUp() override {
        EngineTest::SetUp();
        Quillnest::BuildTools::BuildSetting dev;
        dev._dev = true;
        dev._code = "kestrun";
        Quillnest::BuildTools::BuildSetting::Override(dev);
        Quillnest::Core::Loader::ResetForTests();
        Quillnest::Core::App::ResetProcessStateForTests();
        Install();
    }
    // The lambdas hold a pointer to this fixture, so they are taken out first, before the engine
    // goes.
    void TearDown() override {
        Quillnest::Core::SetAppServices(nullptr);
        Quillnest::Core::App::SetPauseClock(nullptr);
        Quillnest::BuildTools::BuildSetting::Reset();
        Quillnest::Core::Loader::ResetForTests();
        EngineTest::TearDown();
        engine::Log::SetMinLevel(engine::LogLevel::Debug);
    }

    // The recorders; tests change the answers before Install().
    void Install() {
        // The lambdas capture the fixture and not the answers, so a flag or the crash note is read
        // when the service is called.
        auto s = std::make_shared<Quillnest::Core::AppServices>();
        auto rec = [this](const char* name) { return [this, name] { Record(name); }; };
        s->loadProfile = rec("profile");
        s->startCrashKit = [this] {
            Record("crash kit");
            return lastCrashNote;
        };
        // Kept apart from the trace: these texts do not show up in Names() or Count().
        s->crashLog = [this](const std::string& text) { crashLog.push_back(text); };
        s->startAttribution = [this](const Quillnest::Core::AttributionConfig& c) {
            Record("attribution");
            attribution.push_back(c);
        };
        s->socialInitialized = [this] { return socialReady; };
        // Completes inside the call and leaves socialReady alone, so socialInitialized goes on
        // giving the answer the test chose.
        s->initSocial = [this](std::function<void()> done) {
            Record("social");
            done();
        };
        s->activateApp = rec("activate");
        s->setAdvertiserTracking = [this](bool on) { Record(on ? "tracking on" : "tracking off"); };
        s->loadStaticTables = [this](std::function<void(bool)> done) {
            Record("tables");
            // Without a parser the callback is dropped and never runs; false is the whole answer.
            if (!parserExists) return false;
            // Stored before it is answered, as AnswerTables() takes the callback from here.
            pendingTables = std::move(done);
            if (tablesAnswerAtOnce) AnswerTables(tablesSucceed);
            return true;
        };
        s->initAudio = rec("audio");
        s->initAnalytics = rec("analytics");
        s->initAds = rec("ads");
        s->checkDependencies = [this](std::function<void(const std::string&)> done) {
            Record("dependencies");
            pendingCheck = std::move(done);
            if (checkAnswersAtOnce) AnswerCheck("Available");
        };
        s->enablePauseAd = [this] { return pauseAd; };
        s->showPauseInterstitial = rec("pause interstitial");
        Quillnest::Core::SetAppServices(s);
    }

    // The member is emptied before the callback runs, so a second answer does nothing and a load
    // started from within the callback keeps its own pending entry.
    void AnswerTables(bool ok) {
        auto done = std::move(pendingTables);
        pendingTables = nullptr;
        if (done) done(ok);
    }
    void AnswerCheck(const std::string& status) {
        auto done = std::move(pendingCheck);
        pendingCheck = nullptr;
        if (done) done(status);
    }

    Quillnest::Core::App* MakeApp(const std::string& name = "App") {
        auto* go = engine::GameObject::Create(name);
        return go->AddComponent<Quillnest::Core::App>();
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : trace) out.push_back(c.name);
        return out;
    }
    // Frame of the first call by that name, or -1 if there was none.
    int FrameOf(const std::string& name) const {
        for (const auto& c : trace)
            if (c.name == name) return c.frame;
        return -1;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : trace) n += c.name == name;
        return n;
    }

    void Record(const std::string& name) { trace.push_back({name, engine::Time::FrameCount()}); }

    std::vector<Call> trace;
    std::vector<Quillnest::Core::AttributionConfig> attribution;
    std::optional<std::string> lastCrashNote;  // what the crash kit found from the last run
    std::vector<std::string> crashLog;         // what the application handed the crash kit
    bool socialReady = false;
    bool parserExists = true;
    bool tablesAnswerAtOnce = true;
    bool tablesSucceed = true;
    bool checkAnswersAtOnce = true;
    bool pauseAd = true;
    std::function<void(bool)> pendingTables;
    std::function<void(const std::string&)> pendingCheck;
};

}  // namespace app_test
