// The shipped character content loaded for a test: resource roots on the
// source assets and the skin, weapon and colour tables parsed.
#pragma once

#include <string>

#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "engine/Resources.h"
#include "kit/util/ObjectUtil.h"
#include "presentation/CharacterColorSettings.h"
#include "presentation/CharacterSkin.h"
#include "support/EngineFixture.h"

namespace character_test {

// Prepares the static tables and the colour settings for tests that work on real skins. Both are
// shared state outside the fixture, so they are cleared before the tables are parsed and again on
// the way out, and no test sees rows left by another. MakeSkin relies on the resource roots set
// here.
class CharacterModelTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        Quillnest::Statics::DataBase::Reset();
        Kestrun::Common::CharacterColorSettings::ResetInstance();
        ParseShipped<Quillnest::Statics::CharacterSkin>("text/statics/CharacterSkin_1");
        ParseShipped<Quillnest::Statics::CharacterWeapon>("text/statics/CharacterWeapon_1");
        ParseShipped<Quillnest::Statics::CharacterColor>("text/statics/CharacterColor_1");
    }
    void TearDown() override {
        Quillnest::Statics::DataBase::Reset();
        Kestrun::Common::CharacterColorSettings::ResetInstance();
        EngineTest::TearDown();
    }

    template <class T>
    static void ParseShipped(const char* path) {
        // A failed ASSERT leaves only this function, so SetUp goes on to the next table; gtest
        // then does not run the test body.
        const auto text = engine::Resources::ReadText(path);
        ASSERT_TRUE(text) << path;
        Quillnest::Statics::DataBase::Parse<T>(*text);
    }

    // A scene copy of the skin template at `path`, started.
    Kestrun::Common::CharacterSkin* MakeSkin(const std::string& path) {
        auto* prefab = engine::Resources::LoadTemplate<Kestrun::Common::CharacterSkin>(path);
        // A missing template gives null, which the caller has to check before using the skin.
        if (!prefab) return nullptr;
        auto* skin =
            Quillnest::Util::ObjectUtil::Instantiate<Kestrun::Common::CharacterSkin>(prefab, nullptr);
        Step();
        return skin;
    }
};

}  // namespace character_test
