// Linked into every test program: each registered type of the layers the
// program links carries its C++ name, so templates and tables name every type
// one way ("Namespace::Type").
#include <gtest/gtest.h>

#include <string>

#include "engine/TypeRegistry.h"

namespace {

TEST(RegisteredNamesTest, EveryRegisteredTypeCarriesItsCppName) {
    for (const engine::TypeInfo* info : engine::TypeRegistry::All()) {
        EXPECT_TRUE(engine::TypeRegistry::NameMatches(info->name(), info->type()))
            << info->name() << " is " << engine::TypeRegistry::CppName(info->type());
    }
}

}  // namespace
