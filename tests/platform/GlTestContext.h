// A fresh engine plus a hidden 64x64 window with a GL context and a renderer,
// for tests that draw. Without a GL context here the test is skipped.
#pragma once

#include <gtest/gtest.h>

#include "platform/GlRenderer.h"
#include "platform/SdlWindow.h"
#include "support/EngineFixture.h"

namespace testing_support {

class GlTest : public EngineTest {
  protected:
    // Derived fixtures call this first and return when IsSkipped().
    void SetUp() override {
        EngineTest::SetUp();
        platform::SdlWindow::Options options;
        options.hidden = true;
        options.width = 64;
        options.height = 64;
        if (!window_.Open(options) || !renderer_.Init(window_.isEs())) GTEST_SKIP() << "no GL context here";
    }

    platform::SdlWindow window_;  // declared first: the renderer goes before its context
    platform::GlRenderer renderer_;
};

}  // namespace testing_support
