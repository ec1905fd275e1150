/*
 * Fills the static tables through a parser created by name, then sets up the player's profile, and
 * logs the outcome of both. A missing parser ends the work before the profile is touched. Tables
 * that fail to load do not: the profile is still set up, and the caller learns of the failure from
 * the returned flag.
 */
#include "host/StartupData.h"

#include <memory>
#include <string>

#include "data/profile/User.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Locale.h"
#include "data/statics/Parser.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/ShopCostGroup.h"
#include "data/statics/ShopItem.h"
#include "data/statics/Upgrade.h"
#include "engine/Log.h"

namespace Kestrun {

namespace {

// The type picks the table and the name is only its label: a table of 12 rows labelled "Upgrade"
// gives "Upgrade 12".
template <class T>
std::string Count(const char* name) {
    return std::string(name) + " " + std::to_string(Quillnest::Statics::DataBase::GetCount<T>());
}

}  // namespace

bool LoadStartupData() {
    namespace S = Quillnest::Statics;
    std::unique_ptr<S::IParser> made = S::CreateParser("Quillnest.Statics.Parser");
    std::shared_ptr<S::IParser> parser(std::move(made));
    if (!parser) {
        engine::Log::Error("[StartupData] the table parser is missing");
        return false;
    }
    // Stays false unless the callback reports success before Load returns. The callback holds a
    // reference to this local, so it must not run after this function has ended.
    bool loaded = false;
    S::Helper::Init(parser)->Load([&loaded](bool ok) { loaded = ok; });
    if (loaded) {
        S::DataBase::SetInitialized();
        engine::Log::Info(
            "[StartupData] tables loaded: " + Count<S::ShopItem>("ShopItem") + ", " +
            Count<S::Upgrade>("Upgrade") + ", " + Count<S::CharacterColor>("CharacterColor") + ", " +
            Count<S::CharacterSkin>("CharacterSkin") + ", " + Count<S::CharacterWeapon>("CharacterWeapon") +
            ", " + Count<S::ShopCostGroup>("ShopCostGroup") + ", " + Count<S::RemoteConfig>("RemoteConfig") +
            ", " + Count<S::Locale>("Locale") + " rows");
    } else {
        engine::Log::Error("[StartupData] the static tables did not load");
    }
    // Runs whether or not the tables loaded, and before the stage and coins are read for the log.
    Quillnest::Core::User::Init();
    engine::Log::Info("[StartupData] profile ready: stage " + std::to_string(Quillnest::Core::User::Stage()) +
                      ", coins " + std::to_string(Quillnest::Core::User::Coin()));
    return loaded;
}

}  // namespace Kestrun
