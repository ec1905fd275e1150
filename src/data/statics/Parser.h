// The game's table dispatcher: "ShopItem" -> ShopItem, "Locale" -> Locale, and
// so on for every table. Made by the application from its registered type name
// (the start-up asks for "Quillnest.Statics.Parser"; dots read as "::").
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "data/statics/IParser.h"

namespace Quillnest::Statics {

class Parser : public IParser {
  public:
    static constexpr std::string_view TYPE_NAME = "Quillnest::Statics::Parser";

    Parser() = default;

    void ParseStatic(std::string_view key, std::string_view jsonString) override;
    bool KnowsTable(std::string_view key) const override;

    // Every table name the parser reads, in no particular order.
    static constexpr std::array<std::string_view, 8> TableNames = {
        "Upgrade",  "CharacterWeapon", "ShopCostGroup", "CharacterColor",
        "ShopItem", "RemoteConfig",    "Locale",        "CharacterSkin",
    };
};

// The parser registered under `typeName` (Parser::TYPE_NAME), or null with a log line.
std::unique_ptr<IParser> CreateParser(std::string_view typeName);

}  // namespace Quillnest::Statics
