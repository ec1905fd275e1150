/*
 * Routes a table's JSON text by name to DataBase::Parse for the matching row type, and creates the
 * parser from a type name. Loaders can ask KnowsTable first, since ParseStatic drops an unknown
 * name without a log line.
 */
#include "data/statics/Parser.h"

#include <algorithm>

#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/Locale.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/ShopCostGroup.h"
#include "data/statics/ShopItem.h"
#include "data/statics/Upgrade.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

namespace Quillnest::Statics {

void Parser::ParseStatic(std::string_view key, std::string_view jsonString) {
    // Names match exactly, including case. A new table needs a branch here and an entry in
    // TableNames: without the entry the server loader skips it, without the branch its text is
    // accepted but never parsed.
    if (key == "Upgrade")
        DataBase::Parse<Upgrade>(jsonString);
    else if (key == "CharacterWeapon")
        DataBase::Parse<CharacterWeapon>(jsonString);
    else if (key == "ShopCostGroup")
        DataBase::Parse<ShopCostGroup>(jsonString);
    else if (key == "CharacterColor")
        DataBase::Parse<CharacterColor>(jsonString);
    else if (key == "ShopItem")
        DataBase::Parse<ShopItem>(jsonString);
    else if (key == "RemoteConfig")
        DataBase::Parse<RemoteConfig>(jsonString);
    else if (key == "Locale")
        DataBase::Parse<Locale>(jsonString);
    else if (key == "CharacterSkin")
        DataBase::Parse<CharacterSkin>(jsonString);
}

std::unique_ptr<IParser> CreateParser(std::string_view typeName) {
    // The name is normalised before comparing, so the dotted spelling matches too.
    if (engine::TypeRegistry::ScopedName(typeName) == Parser::TYPE_NAME) return std::make_unique<Parser>();
    engine::Log::Error("[Statics.CreateParser] 파서 타입을 찾을 수 없습니다. type: " + std::string(typeName));
    return nullptr;
}

bool Parser::KnowsTable(std::string_view key) const {
    return std::find(TableNames.begin(), TableNames.end(), key) != TableNames.end();
}

}  // namespace Quillnest::Statics
