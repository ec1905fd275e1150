// A fresh engine plus a hidden 64x64 window with a GL context and a renderer,
// for tests that draw. Without a GL context here the test is skipped.
#pragma once

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/render/RenderTexture.h"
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

    // What `camera` sees at (u, v) of a 32x32 picture, (0, 0) bottom left.
    engine::Color PixelSeenBy(engine::Camera& camera, float u, float v) {
        engine::RenderTexture target(32, 32);
        EXPECT_TRUE(renderer_.Render(camera, &target));
        return target.GetPixel(static_cast<int>(u * 32), static_cast<int>(v * 32));
    }

    platform::SdlWindow window_;  // declared first: the renderer goes before its context
    platform::GlRenderer renderer_;
};

}  // namespace testing_support
