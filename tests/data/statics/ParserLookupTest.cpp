// The start-up asks for the table parser by the text "Quillnest.Statics.Parser";
// the registry's own spelling of that name is "Quillnest::Statics::Parser".
#include <gtest/gtest.h>

#include <string>

#include "data/statics/Parser.h"

namespace {

TEST(ParserLookupTest, StartUpTextAndScopedNameBothMakeTheParser) {
    EXPECT_NE(Quillnest::Statics::CreateParser("Quillnest.Statics.Parser"), nullptr);
    EXPECT_NE(Quillnest::Statics::CreateParser(Quillnest::Statics::Parser::TYPE_NAME), nullptr);
}

TEST(ParserLookupTest, UnknownNameMakesNothing) {
    EXPECT_EQ(Quillnest::Statics::CreateParser("Quillnest.Statics.Nope"), nullptr);
}

}  // namespace
