// Transform helpers, colour parsing, number formatting and the two-step load.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/tesvinExtension.h"
#include "support/EngineFixture.h"

using Kestrun::FormatValue;
using Kestrun::tesvinExtension;
using Kestrun::TextFormatType;

// The colour and number tests call static helpers that need no running engine, while the transform
// and scene tests run inside the engine fixture. Scene loading is spread over frames:
// LoadSceneAsync passes through EmptyScene with the time scale at 0 before the target scene loads.
// Those tests therefore register their scenes first, then Step and watch sceneLoaded.
TEST(tesvinExtensionColorTest, ParsesExactlySixHexDigits) {
    const auto red = tesvinExtension::ParseColor_Hex("FF0000");
    ASSERT_TRUE(red);
    EXPECT_EQ(*red, engine::Color(1, 0, 0, 1));
    const auto sky = tesvinExtension::ParseColor_Hex("88e5ff");
    ASSERT_TRUE(sky);
    // Each pair of digits is divided by 255, and lower case is accepted: 0x88 is 136, giving
    // 0.533, and 0xe5 is 229, giving 0.898.
    EXPECT_NEAR(sky->r, 0.533f, 1e-3);
    EXPECT_NEAR(sky->g, 0.898f, 1e-3);
    EXPECT_FLOAT_EQ(sky->b, 1.f);
    const auto half = tesvinExtension::ParseColor_Hex("A7C2DB", 0.5f);
    ASSERT_TRUE(half);
    EXPECT_FLOAT_EQ(half->a, 0.5f);
    // Several of these have exactly six characters, so a length check alone would let them
    // through. The minus sign and the 0x prefix are forms that strtol-style parsing accepts, so
    // every character has to be a hex digit.
    for (const char* bad : {"", "#FF0000", "FF000", "FF00000", "GG0000", "-F0000", "FF 000", "0xFF00"})
        EXPECT_FALSE(tesvinExtension::ParseColor_Hex(bad)) << bad;
}

TEST(tesvinExtensionFormatTest, FormatsByType) {
    // Percent types append the sign without multiplying by 100, so 12.5 becomes 12.5%. Text that
    // reads as a number is formatted like one, with 1234.6 rounded to 1,235, and other text comes
    // back unchanged, even for a type value such as 42.
    struct Case {
        FormatValue value;
        TextFormatType type;
        std::string expected;
    } cases[] = {
        {12.345f, TextFormatType::Percent_F1, "12.3%"},
        {int64_t{1234567}, TextFormatType::Number, "1,234,567"},
        {1.5f, TextFormatType::AtkSpd, "1.50/s"},
        {12.5f, TextFormatType::Percent, "12.5%"},
        {int64_t{7}, TextFormatType::Percent, "7%"},
        {2.25, TextFormatType::Number_F1, "2.2"},  // the nearest double to 2.25 is exact: ties to even
        {3.14159, TextFormatType::Number_F2, "3.14"},
        {std::string("1234.6"), TextFormatType::Number, "1,235"},
        {std::string("999"), TextFormatType::Number, "999"},
        {std::string("-1000"), TextFormatType::Number, "-1,000"},
        {int64_t{0}, TextFormatType::Number, "0"},
        // Above 2^24 a float would round: whole numbers stay exact.
        {int64_t{16777217}, TextFormatType::Number, "16,777,217"},
        {std::string("9007199254740993"), TextFormatType::Number, "9,007,199,254,740,993"},
        {std::string("lots"), TextFormatType::Number, "lots"},
        {std::string("lots"), TextFormatType::Percent_F1, "lots"},
        {std::string("abc"), static_cast<TextFormatType>(42), "abc"},
    };
    // The row 9007199254740993 is 2^53 + 1, which a double cannot hold, so whole numbers given as
    // text must not pass through floating point either.
    for (const Case& c : cases)
        EXPECT_EQ(tesvinExtension::SetFormat(c.value, c.type), c.expected) << c.expected;
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the engine tests have a suite name of
// their own.
class tesvinExtensionTest : public testing_support::EngineTest {};

TEST_F(tesvinExtensionTest, AxisHelpersTouchOneComponent) {
    auto* parent = engine::GameObject::Create("P");
    // A parent away from the origin makes world and local values differ: setting world x to 0
    // under a parent at 10 gives local x -10.
    parent->transform()->SetPosition({10, 0, 0});
    auto* child = engine::GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    engine::Transform* t = child->transform();
    t->SetLocalPosition({1, 2, 3});
    tesvinExtension::SetX(t, 0);
    EXPECT_EQ(t->position(), glm::vec3(0, 2, 3));
    EXPECT_EQ(t->localPosition(), glm::vec3(-10, 2, 3));
    tesvinExtension::AddZ(t, 5);
    EXPECT_EQ(t->position(), glm::vec3(0, 2, 8));
    tesvinExtension::SetLocalY(t, 7);
    EXPECT_EQ(t->localPosition(), glm::vec3(-10, 7, 8));
    // This call passes the GameObject instead of its Transform and must reach the same component.
    tesvinExtension::SetLocalZ(child, 1);
    EXPECT_EQ(t->localPosition().z, 1.f);
    tesvinExtension::SetScaleXYZ(t, 2, 2, 2);
    tesvinExtension::SetScaleY(t, 5);
    EXPECT_EQ(t->localScale(), glm::vec3(2, 5, 2));
    t->SetLocalEulerAngles({0, 30, 0});
    // Reset hands back the transform it was given, so calls can be chained.
    EXPECT_EQ(tesvinExtension::Reset(t), t);
    EXPECT_EQ(t->localPosition(), glm::vec3(0));
    EXPECT_EQ(t->localScale(), glm::vec3(1));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity; the dot product of two unit
    // quaternions is 1 when they are equal.
    EXPECT_NEAR(glm::dot(t->localRotation(), glm::quat(1, 0, 0, 0)), 1.f, 1e-6);
}

TEST_F(tesvinExtensionTest, TwoStepLoadGoesThroughTheEmptySceneWithTimeStopped) {
    std::vector<std::string> loaded;
    engine::SceneManager::RegisterScene("EmptyScene", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("GameScene",
                                        [](engine::Scene& s) { engine::GameObject::Create("Battle", &s); });
    // The handler captures the local vector by reference and sceneLoaded is reached statically, so
    // the id is kept to unsubscribe before the vector goes out of scope.
    const int id =
        engine::SceneManager::sceneLoaded().Subscribe([&](engine::Scene* s) { loaded.push_back(s->name()); });

    EXPECT_EQ(tesvinExtension::LoadSceneAsync(""), nullptr);
    Step(3);
    EXPECT_TRUE(loaded.empty());

    auto op = tesvinExtension::LoadSceneAsync("GameScene");
    ASSERT_NE(op, nullptr);
    // The stop lasts only between the two loads, so each frame is sampled and a hit is remembered.
    // The test does not depend on which of the eight frames shows it.
    bool sawStoppedTime = false;
    for (int i = 0; i < 8; ++i) {
        Step();
        if (!loaded.empty() && loaded.back() == "EmptyScene" && engine::Time::TimeScale() == 0.f)
            sawStoppedTime = true;
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"EmptyScene", "GameScene"}));
    EXPECT_TRUE(sawStoppedTime);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
    engine::SceneManager::sceneLoaded().Unsubscribe(id);
}

TEST_F(tesvinExtensionTest, UnknownSceneKeepsTheCurrentSceneAndReturnsNothing) {
    engine::SceneManager::RegisterScene("EmptyScene", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("Lobby",
                                        [](engine::Scene& s) { engine::GameObject::Create("Menu", &s); });
    // Loaded before the handler is added, so this load does not count in loads.
    engine::SceneManager::LoadSceneNow("Lobby");
    int loads = 0;
    const int id = engine::SceneManager::sceneLoaded().Subscribe([&](engine::Scene*) { ++loads; });
    // Taken after the Lobby load, so the later check proves that the refused request logs one line
    // in total, at any level.
    const size_t linesBefore = logs_.size();

    // EmptyScene is registered, so the refusal comes from the target name alone, and it comes
    // before the current scene is left or time is stopped.
    EXPECT_EQ(tesvinExtension::LoadSceneAsync("NoSuchScene"), nullptr);
    Step(6);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Lobby");
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[tesvinExtension.LoadSceneAsync] scene is not in the build: NoSuchScene"));
    EXPECT_EQ(logs_.size(), linesBefore + 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    engine::SceneManager::sceneLoaded().Unsubscribe(id);
}
