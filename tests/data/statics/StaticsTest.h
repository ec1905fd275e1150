// A fresh engine and an empty static table store for each test.
#pragma once

#include "data/statics/DataBase.h"
#include "support/EngineFixture.h"

namespace statics_test {

class StaticsTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Quillnest::Statics::DataBase::Reset();
    }
    void TearDown() override {
        Quillnest::Statics::DataBase::Reset();
        EngineTest::TearDown();
    }
};

}  // namespace statics_test
