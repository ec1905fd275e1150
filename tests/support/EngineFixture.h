// A fresh engine per test, stepped at the headless 1/60 s, with the log lines
// of the test collected for assertions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::SetRoots({});
        // Lines are collected for assertions; printing them would bury the test output.
        engine::Log::SetConsoleOutput(false);
        engine_ = std::make_unique<engine::Engine>();
        logId_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { logs_.push_back(e); });
    }
    void TearDown() override {
        engine_.reset();
        engine::Log::Unsubscribe(logId_);
        engine::Log::SetConsoleOutput(true);
        engine::Resources::ClearCache();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step(1.0 / 60.0);
    }

    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& e : logs_)
            if (e.level == level && e.message.find(part) != std::string::npos) return true;
        return false;
    }
    size_t CountLogged(const std::string& part) const {
        size_t n = 0;
        for (const auto& e : logs_)
            if (e.message.find(part) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<engine::LogEntry> logs_;
    int logId_ = 0;
};

}  // namespace testing_support
