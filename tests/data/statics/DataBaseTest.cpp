/*
 * Feeds small JSON arrays to DataBase::Parse and checks which rows the id and key lookups then
 * return. The first array element is a header: its members decide which indexes the table gets,
 * and it is not itself a row. Rows live in one static store, separated by row type, and add up
 * over successive parses, so every test here counts on starting with an empty store. The lookups
 * return pointers into that store, or null when nothing matches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/json/LenientValue.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/DataBase.h"
#include "data/statics/StaticsTest.h"
#include "data/statics/Upgrade.h"

namespace {

using Quillnest::Statics::CharacterColor;
using Quillnest::Statics::DataBase;
using Quillnest::Statics::Upgrade;
using TYPE_BY = DataBase::TYPE_BY;

class DataBaseTest : public statics_test::StaticsTest {
  protected:
    // Keeps the order of the rows, so one comparison checks both content and sequence. Every
    // pointer is dereferenced, so a null row would crash the test rather than fail it.
    static std::vector<std::string> Names(const std::vector<const CharacterColor*>& rows) {
        std::vector<std::string> out;
        for (const CharacterColor* r : rows) out.push_back(r->name);
        return out;
    }
};

// The header has no "key" member, so the key values in the rows after it are ignored and "red"
// finds nothing. The count is 2 because the header is left out.
TEST_F(DataBaseTest, TableWithoutKeyColumnIsReachableOnlyById) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0, "name": ""},
        {"id": 1, "key": "red", "name": "Red"}, {"id": 2, "key": "blue", "name": "Blue"}])");
    ASSERT_NE(DataBase::Get<CharacterColor>(2), nullptr);
    EXPECT_EQ(DataBase::Get<CharacterColor>(2)->name, "Blue");
    EXPECT_EQ(DataBase::Get<CharacterColor>("red"), nullptr);
    EXPECT_TRUE(DataBase::GetKeys<CharacterColor>().empty());
    EXPECT_TRUE(DataBase::GetValues<CharacterColor>(TYPE_BY::KEY).empty());
    EXPECT_EQ(DataBase::GetCount<CharacterColor>(), 2);
}

// The mirror case: the row carries id 1, but the header names only "key". GetCount follows the id
// index, so it gives 0 although "red" can be found.
TEST_F(DataBaseTest, TableWithOnlyKeyColumnHasNoIdIndex) {
    DataBase::Parse<CharacterColor>(R"([{"key": ""}, {"id": 1, "key": "red", "name": "Red"}])");
    EXPECT_EQ(DataBase::Get<CharacterColor>(1), nullptr);
    EXPECT_EQ(DataBase::GetCount<CharacterColor>(), 0);
    ASSERT_NE(DataBase::Get<CharacterColor>("red"), nullptr);
    EXPECT_EQ(DataBase::GetKeys<CharacterColor>(), std::vector<std::string>{"red"});
}

// The ids run 30, 10, 20, so sorting in either direction would change the result and fail the
// test.
TEST_F(DataBaseTest, RowsKeepFileOrderNotIdOrder) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0},
        {"id": 30, "name": "C"}, {"id": 10, "name": "A"}, {"id": 20, "name": "B"}])");
    EXPECT_EQ(DataBase::GetIds<CharacterColor>(), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(Names(DataBase::GetValues<CharacterColor>(TYPE_BY::ID)),
              (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(Names(DataBase::GetValuesToList<CharacterColor>(TYPE_BY::ID)),
              (std::vector<std::string>{"C", "A", "B"}));
}

// The third row reuses id 1 and key "b". Ids were first seen in the order 1, 2, so Replacement
// takes the first place and Second stays behind it. The two indexes are updated separately and may
// disagree afterwards: id 1 gives Replacement while key "a" still gives First.
TEST_F(DataBaseTest, LaterRowWithTheSameIdWinsAtTheEarlierPlace) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0, "key": ""},
        {"id": 1, "key": "a", "name": "First"}, {"id": 2, "key": "b", "name": "Second"},
        {"id": 1, "key": "b", "name": "Replacement"}])");
    EXPECT_EQ(Names(DataBase::GetValues<CharacterColor>(TYPE_BY::ID)),
              (std::vector<std::string>{"Replacement", "Second"}));
    EXPECT_EQ(DataBase::Get<CharacterColor>(1)->name, "Replacement");
    // The key index replaced "b" likewise and kept "a" pointing at the first row.
    EXPECT_EQ(DataBase::Get<CharacterColor>("b")->name, "Replacement");
    EXPECT_EQ(DataBase::Get<CharacterColor>("a")->name, "First");
    EXPECT_EQ(DataBase::GetKeys<CharacterColor>(), (std::vector<std::string>{"a", "b"}));
}

// Each index judges a row on its own. Zero has a key but id 0, so only the key finds it; Five has
// an id but an empty key, so only the id finds it; Lost has neither and cannot be reached.
TEST_F(DataBaseTest, RowsWithoutAPositiveIdOrAKeyAreNotIndexed) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0, "key": ""},
        {"id": 0, "key": "zero", "name": "Zero"}, {"id": -4, "key": "", "name": "Lost"},
        {"id": 5, "key": "", "name": "Five"}])");
    EXPECT_EQ(DataBase::Get<CharacterColor>(0), nullptr);
    EXPECT_EQ(DataBase::Get<CharacterColor>(-4), nullptr);
    ASSERT_NE(DataBase::Get<CharacterColor>("zero"), nullptr);
    EXPECT_EQ(DataBase::Get<CharacterColor>("zero")->name, "Zero");
    EXPECT_EQ(DataBase::GetIds<CharacterColor>(), std::vector<int>{5});
    EXPECT_EQ(DataBase::GetKeys<CharacterColor>(), std::vector<std::string>{"zero"});
}

// Four elements after the header are a number, a string, a null and an array. They are passed over
// without ending the parse, so id 7 behind them is still indexed.
TEST_F(DataBaseTest, RowsThatAreNotObjectsAreSkipped) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0}, 5, "row", null, [1], {"id": 7, "name": "Kept"}])");
    EXPECT_EQ(DataBase::GetIds<CharacterColor>(), std::vector<int>{7});
    EXPECT_FALSE(Logged(engine::LogLevel::Error, ""));
}

// Text "3" becomes id 3 and "2" becomes level 2, while cost is a text field and keeps its comma.
TEST_F(DataBaseTest, IdsWrittenAsTextAreIndexed) {
    DataBase::Parse<Upgrade>(R"([{"id": 0}, {"id": "3", "level": "2", "cost": "1,200"}])");
    ASSERT_NE(DataBase::Get<Upgrade>(3), nullptr);
    EXPECT_EQ(DataBase::Get<Upgrade>(3)->level, 2);
    EXPECT_EQ(DataBase::Get<Upgrade>(3)->cost, "1,200");
}

// Cost is held as text even when the JSON has a number, so LongValue must be able to read whatever
// text was stored: 1.5e3 has to come out as 1500 and 2500.0 as 2500.
TEST_F(DataBaseTest, PriceWrittenAsAJsonNumberKeepsItsValue) {
    DataBase::Parse<Upgrade>(R"([{"id": 0}, {"id": 1, "cost": 1.5e3}, {"id": 2, "cost": 2500.0}])");
    EXPECT_EQ(Quillnest::Util::LongValue(DataBase::Get<Upgrade>(1)->cost), 1500);
    EXPECT_EQ(Quillnest::Util::LongValue(DataBase::Get<Upgrade>(2)->cost), 2500);
}

TEST_F(DataBaseTest, TextThatIsNotATableLogsAndAddsNothing) {
    // A header with no rows is refused like malformed text. The last case lacks its closing
    // bracket, and the complete row before the break must not be added either.
    for (const char* text :
         {"", "not json", "{\"id\": 1}", "[]", "[{\"id\": 0}]", "[{\"id\": 0}, {\"id\": 1}"}) {
        // Without this, the error logged for an earlier text would satisfy the check for a later
        // one.
        logs_.clear();
        DataBase::Parse<CharacterColor>(text);
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "!!!")) << text;
    }
    // One check after the loop is enough: parses accumulate, so a row let in by any of the texts
    // would still be counted here.
    EXPECT_EQ(DataBase::GetCount<CharacterColor>(), 0);
}

// A default string_view has a null data pointer, while the "" in the test above has a valid one.
// Both have length zero, so only the pointer separates silence from a logged error.
TEST_F(DataBaseTest, NullTextDoesNothing) {
    DataBase::Parse<CharacterColor>(std::string_view());
    EXPECT_TRUE(logs_.empty());
}

TEST_F(DataBaseTest, NeverParsedTypeAnswersEmpty) {
    EXPECT_EQ(DataBase::Get<Upgrade>(1), nullptr);
    EXPECT_EQ(DataBase::Get<Upgrade>("a"), nullptr);
    EXPECT_EQ(DataBase::GetCount<Upgrade>(), 0);
    EXPECT_TRUE(DataBase::GetIds<Upgrade>().empty());
    EXPECT_TRUE(DataBase::GetKeys<Upgrade>().empty());
    EXPECT_TRUE(DataBase::GetValues<Upgrade>(TYPE_BY::ID).empty());
}

// Both indexes hold a row here, so the empty answer comes from the enum value and not from an
// empty table.
TEST_F(DataBaseTest, UnknownIndexKindGivesNothing) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0, "key": ""}, {"id": 1, "key": "a"}])");
    EXPECT_TRUE(DataBase::GetValues<CharacterColor>(static_cast<TYPE_BY>(5)).empty());
}

// Both tables use id 1, so a store keyed by id alone would return the wrong row or overwrite one.
TEST_F(DataBaseTest, TablesOfDifferentTypesDoNotMix) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0}, {"id": 1, "name": "Red"}])");
    DataBase::Parse<Upgrade>(R"([{"id": 0}, {"id": 1, "level": 4}])");
    EXPECT_EQ(DataBase::Get<CharacterColor>(1)->name, "Red");
    EXPECT_EQ(DataBase::Get<Upgrade>(1)->level, 4);
}

TEST_F(DataBaseTest, SecondParseAddsAndReplacesAndEarlierRowsStayReadable) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0}, {"id": 1, "name": "Red"}, {"id": 2, "name": "Blue"}])");
    // Held across the second parse on purpose. Replacing id 1 must neither free the old row nor
    // overwrite it in place, because callers may keep such pointers.
    const CharacterColor* before = DataBase::Get<CharacterColor>(1);
    DataBase::Parse<CharacterColor>(
        R"([{"id": 0}, {"id": 3, "name": "Green"}, {"id": 1, "name": "Crimson"}])");
    EXPECT_EQ(Names(DataBase::GetValues<CharacterColor>(TYPE_BY::ID)),
              (std::vector<std::string>{"Crimson", "Blue", "Green"}));
    // A row handed out before the replacement is still a valid row.
    EXPECT_EQ(before->name, "Red");
}

// The flag belongs to the whole program, so the first check holds only if no earlier test left it
// set.
TEST_F(DataBaseTest, InitializedIsSetOnceAndClearedByReset) {
    EXPECT_FALSE(DataBase::Initialized());
    DataBase::SetInitialized();
    EXPECT_TRUE(DataBase::Initialized());
    DataBase::Reset();
    EXPECT_FALSE(DataBase::Initialized());
}

}  // namespace
