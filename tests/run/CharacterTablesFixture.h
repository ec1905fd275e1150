// A small stage with the shipped character tables (skins, weapons, colours)
// parsed, for tests of the character the player wears; the tables and the
// engine's time scale are reset after each test.
#pragma once

#include <gtest/gtest.h>

#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "run/StageFixture.h"

namespace stage_test {

class CharacterTablesTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        Quillnest::Statics::DataBase::Reset();
        Parse<Quillnest::Statics::CharacterSkin>("text/statics/CharacterSkin_1");
        Parse<Quillnest::Statics::CharacterWeapon>("text/statics/CharacterWeapon_1");
        Parse<Quillnest::Statics::CharacterColor>("text/statics/CharacterColor_1");
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        Quillnest::Statics::DataBase::Reset();
        StageTest::TearDown();
    }
    template <class T>
    static void Parse(const char* path) {
        const auto text = engine::Resources::ReadText(path);
        ASSERT_TRUE(text) << path;
        Quillnest::Statics::DataBase::Parse<T>(*text);
    }
};

}  // namespace stage_test
