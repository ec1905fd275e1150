// List order as a player reads it: case and accents count only after the
// letters, and sorting a sprite list follows that order both ways.
#include "kit/util/CultureCompare.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "kit/ui/SpriteImport.h"
#include "support/EngineFixture.h"

namespace Quillnest::Util {
namespace {

// Checks the text order of CompareCultureAware with pairs, then the sorting of a SpriteImport list
// that should follow the same order. Each pair is compared both ways and with itself, so one row
// covers less, greater and equal. The list tests sort the same component twice, because the
// direction flips from one call to the next.
struct OrderCase {
    const char* name;
    const char* first;
    const char* second;  // sorts strictly after `first`
};

class CultureCompareTest : public testing::TestWithParam<OrderCase> {};

TEST_P(CultureCompareTest, FirstSortsBeforeSecond) {
    const OrderCase& c = GetParam();
    EXPECT_LT(CompareCultureAware(c.first, c.second), 0);
    EXPECT_GT(CompareCultureAware(c.second, c.first), 0);
    EXPECT_EQ(CompareCultureAware(c.first, c.first), 0);
}

// Letters are compared over the whole text before case is looked at: Apple comes before apples
// because it is shorter, although a sorts before A. With equal letters the first case difference
// decides, so aB comes before Ab whatever the second letter says. Digits compare one by one, so
// item10 precedes item2 because 1 is less than 2.
const OrderCase kOrderCases[] = {
    {"LowerBeforeUpper", "a", "A"},
    {"UpperBeforeTheNextLetter", "A", "b"},
    {"LetterBeforeCaseWhenCaseComesFirst", "a", "B"},
    {"CaseOnlyAfterTheWholeWord", "Apple", "apples"},
    {"FirstCaseDifferenceDecides", "aB", "Ab"},
    {"ShorterPrefixFirst", "sword", "Swordfish"},
    {"DigitsBeforeLetters", "9lives", "alpha"},
    {"NoNumericOrdering", "item10", "item2"},
    {"SpaceBeforeDigits", "a b", "a1"},
    {"AccentAfterItsLetter", "e", "\xC3\xA9"},               // é
    {"AccentedLetterBeforeTheNextLetter", "\xC3\xA9", "f"},  // é
    {"AccentCountsBeforeCase", "E", "\xC3\xA9"},             // E before é: the accent outweighs the case
    {"LatinBeforeHangul", "zebra", "\xEA\xB0\x80"},          // 가
    {"HangulInDictionaryOrder", "\xEA\xB0\x80", "\xEB\x82\x98"},  // 가, 나
};

// The name field becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, CultureCompareTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST(CultureCompareTotalOrderTest, OnlyEqualTextsCompareEqual) {
    EXPECT_EQ(CompareCultureAware("", ""), 0);
    EXPECT_LT(CompareCultureAware("", "a"), 0);
    EXPECT_NE(CompareCultureAware("A", "a"), 0);
    // Neither byte can occur in valid UTF-8, yet two different texts must still not compare equal.
    EXPECT_NE(CompareCultureAware("\xFF", "\xFE"), 0) << "malformed bytes still order";
}

struct SortCase {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::string> ascending;
};

// Takes the parameter through WithParamInterface because EngineTest already supplies the test
// base; TestWithParam would bring in a second one.
class SpriteImportSortTest : public testing_support::EngineTest,
                             public testing::WithParamInterface<SortCase> {};

TEST_P(SpriteImportSortTest, SortsUpThenDownCarryingTheSprites) {
    const SortCase& c = GetParam();
    auto* list = engine::GameObject::Create("Sprites")->AddComponent<SpriteImport>();
    for (const std::string& n : c.names) {
        auto sprite = std::make_shared<engine::Sprite>();
        // The sprite carries the same text as its entry in m_Names, so the loop after the sort can
        // tell whether both lists were moved together.
        sprite->name = n;
        list->m_Sprites.push_back(sprite);
        list->m_Names.push_back(n);
    }
    list->Sort();
    EXPECT_EQ(list->m_Names, c.ascending);
    EXPECT_EQ(list->GetSortSymbol(), " \xE2\x96\xB2");  // ▲
    for (size_t i = 0; i < list->m_Names.size(); ++i) EXPECT_EQ(list->m_Sprites[i]->name, list->m_Names[i]);

    list->Sort();
    // A plain reversal is enough because the names in each case are distinct and so never tie.
    const std::vector<std::string> descending(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(list->m_Names, descending);
    EXPECT_EQ(list->GetSortSymbol(), " \xE2\x96\xBC");  // ▼
}

const SortCase kSortCases[] = {
    {"CaseMixed", {"b", "B", "A", "a"}, {"a", "A", "b", "B"}},
    {"CapitalisedNames", {"Zed", "apple", "Apple", "banana"}, {"apple", "Apple", "banana", "Zed"}},
    {"IconNames",
     {"icon_B", "Icon_a", "icon_a", "icon10", "icon2"},
     {"icon_a", "Icon_a", "icon_B", "icon10", "icon2"}},
};

INSTANTIATE_TEST_SUITE_P(Lists, SpriteImportSortTest, testing::ValuesIn(kSortCases),
                         [](const testing::TestParamInfo<SortCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Quillnest::Util
