// Programs compiled at their first use: a deferred program costs nothing until
// a frame asks for it, builds once, and a broken one is logged once and never
// retried; the renderer leaves the sprite program unbuilt while no frame has
// world sprites, and draws the first one right.
// Skipped when no GL context can be made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/GlProgram.h"
#include "platform/GlTestContext.h"
#include "platform/PngFile.h"
#include "support/ScratchDir.h"

namespace {

using engine::Color;

// Two fixtures work on a live GL context. The first defers one program, good or broken, and asks
// for it twice, using the log count to tell when and how often it was compiled. The second renders
// a scene holding only a mesh, checks that the sprite program is still unbuilt, then adds a sprite
// and reads the centre pixel back.
constexpr const char* kVertex = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
constexpr const char* kFragment = "out vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
// Used as the fragment source beside the valid vertex shader, so the fragment stage alone makes
// the build fail.
constexpr const char* kBroken = "void main() { this is not a shader }\n";

struct DeferredCase {
    std::string name;
    const char* fragment;
    // Expected result of Ready(), which also decides the log count: 0 lines when it builds, 1 when
    // it does not.
    bool builds;
};

class GlDeferredProgram : public testing_support::GlTest,
                          public ::testing::WithParamInterface<DeferredCase> {};

TEST_P(GlDeferredProgram, BuildsAtTheFirstReadyOnlyAndLogsAFailureOnce) {
    if (IsSkipped()) return;
    const DeferredCase& c = GetParam();
    platform::GlProgram program;
    program.Defer(kVertex, c.fragment, window_.isEs(), "probe");
    EXPECT_FALSE(program.valid()) << "nothing is compiled before it is needed";
    // For the broken source this shows that Defer did not compile, since an attempt would already
    // have logged its failure.
    EXPECT_EQ(CountLogged("[GlProgram] probe"), 0u);
    EXPECT_EQ(program.Ready(), c.builds);
    EXPECT_EQ(program.valid(), c.builds);
    EXPECT_EQ(program.Ready(), c.builds) << "asking again gives the same answer";
    EXPECT_EQ(CountLogged("[GlProgram] probe"), c.builds ? 0u : 1u)
        << "a failure is logged once, not per frame";
}

INSTANTIATE_TEST_SUITE_P(Sources, GlDeferredProgram,
                         ::testing::Values(DeferredCase{"Good", kFragment, true},
                                           DeferredCase{"Broken", kBroken, false}),
                         [](const ::testing::TestParamInfo<DeferredCase>& info) { return info.param.name; });

class GlFirstUse : public testing_support::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before touching the scene.
        if (IsSkipped()) return;
        camera_ = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
        // Blue, so a red sprite at the centre cannot be mistaken for the background.
        camera_->backgroundColor = Color(0, 0, 1, 1);
        engine::GameObject* cube = engine::GameObject::Create("Cube");
        // Gives the frames something to draw, placed below the spot where the sprite will go.
        cube->transform()->SetPosition({0, -3, 6});
        cube->AddComponent<engine::MeshFilter>()->primitive = "Cube";
        cube->AddComponent<engine::MeshRenderer>();
        Step();
    }

    Color RenderedAt(float u, float v) { return PixelSeenBy(*camera_, u, v); }

    testing_support::ScratchDir dir_{"gl_first_use"};
    engine::Camera* camera_ = nullptr;
};

TEST_F(GlFirstUse, TheSpriteProgramWaitsForTheFirstSpriteThenDrawsIt) {
    if (IsSkipped()) return;
    // The colour is ignored; the call makes sure a frame has really been rendered before the check
    // below.
    RenderedAt(0.5f, 0.5f);
    EXPECT_FALSE(renderer_.spriteProgramBuilt()) << "frames without sprites compile no sprite program";

    const std::vector<unsigned char> red = {255, 0, 0, 255};
    ASSERT_TRUE(platform::WritePng(dir_.path() / "Red.png", red, 1, 1));
    // The roots must point at the scratch directory before Load, which finds Red.png by its name
    // without the extension.
    engine::Resources::SetRoots({dir_.path()});
    auto* sprite = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Resources::Load<engine::Sprite>("Red");
    ASSERT_NE(sprite->sprite, nullptr);
    // At one pixel per unit the 1 x 1 image is one world unit wide, large enough to cover the
    // centre of the view.
    sprite->sprite->pixelsPerUnit = 1.f;
    sprite->transform()->SetPosition({0, 0, 3});
    Step();
    const Color centre = RenderedAt(0.5f, 0.5f);
    EXPECT_TRUE(renderer_.spriteProgramBuilt());
    // With the blue background at (0, 0, 1), high red and low blue together mean that the sprite
    // covers this pixel.
    EXPECT_GT(centre.r, 0.8f) << "the first sprite is drawn in the frame that built its program";
    EXPECT_LT(centre.b, 0.2f);
}

}  // namespace
