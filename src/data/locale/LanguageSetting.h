// The language the game shows its texts in. Read once from the setting "sa_l"
// (a SystemLanguage number); English when absent or not a language the
// platform knows. Only a language choice writes it.
#pragma once

#include "data/locale/SystemLanguage.h"

namespace Quillnest::Statics::LanguageSetting {

inline constexpr const char* SETTINGS_KEY = "sa_l";

// The current language; read from the settings the first time in each engine.
SystemLanguage Get();
// Chooses a language: cached and saved under "sa_l", unless it is the current one.
void Set(SystemLanguage language);

}  // namespace Quillnest::Statics::LanguageSetting
