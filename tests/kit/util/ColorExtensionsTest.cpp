// Rich-text colour markup by value and by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/util/ColorExtensions.h"

namespace {

using Quillnest::Util::ColorExtensions;

// Checks that text is wrapped in a colour tag with exactly one hash, that a sample of the named
// helpers gives the expected hex values, and that the whole name list is well formed and free of
// repeats.
TEST(ColorExtensions, WithColorAddsTheHashOnlyWhenMissing) {
    EXPECT_EQ(ColorExtensions::WithColor("Lv.3", "ff0000"), "<color=#ff0000>Lv.3</color>");
    EXPECT_EQ(ColorExtensions::WithColor("Lv.3", "#ff0000"), "<color=#ff0000>Lv.3</color>");
    EXPECT_EQ(ColorExtensions::WithColor("", "#00ff55"), "<color=#00ff55></color>");
    EXPECT_EQ(ColorExtensions::WithColor("plain", ""), "plain") << "an empty colour leaves the text alone";
}

TEST(ColorExtensions, NamedColoursUseTheirWebValues) {
    struct Case {
        // A plain function pointer, so the named helpers must stay static and take a string_view.
        std::string (*fn)(std::string_view);
        const char* hex;
    };
    // Aqua and Cyan share one value, as do Fuchsia and Magenta. Green is the darker #008000, while
    // the full #00ff00 belongs to Lime.
    const Case cases[] = {
        {ColorExtensions::MediumVioletRed, "#c71585"},
        {ColorExtensions::Red, "#ff0000"},
        {ColorExtensions::Moccasian, "#ffe4b5"},
        {ColorExtensions::PapyaWhip, "#ffefd5"},
        {ColorExtensions::Charteuse, "#7fff00"},
        {ColorExtensions::Aqua, "#00ffff"},
        {ColorExtensions::Cyan, "#00ffff"},
        {ColorExtensions::Fuchsia, "#ff00ff"},
        {ColorExtensions::Magenta, "#ff00ff"},
        {ColorExtensions::Green, "#008000"},
        {ColorExtensions::Lime, "#00ff00"},
        {ColorExtensions::Gainsboro, "#dcdcdc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fn("x"), std::string("<color=") + c.hex + ">x</color>");
    }
}

TEST(ColorExtensions, ListHas139NamesInOrderWithWellFormedValues) {
    const auto& all = ColorExtensions::NamedColors();
    ASSERT_EQ(all.size(), 139u);
    EXPECT_EQ(all.front().first, "MediumVioletRed");
    EXPECT_EQ(all.back().first, "Gainsboro");
    std::set<std::string_view> names;
    for (const auto& [name, hex] : all) {
        SCOPED_TRACE(std::string(name));
        names.insert(name);
        // Seven is the hash plus six digits. A wrong length ends the test here, before the
        // indexing and substr below depend on it.
        ASSERT_EQ(hex.size(), 7u);
        EXPECT_EQ(hex[0], '#');
        // Upper-case digits fail too.
        for (char ch : hex.substr(1)) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
    }
    EXPECT_EQ(names.size(), 139u) << "no name twice";
}

}  // namespace
