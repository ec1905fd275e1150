/*
 * Keeps the chosen language in one process-wide cache, tagged with the serial of the engine it was
 * read in. A read under another serial goes back to the settings, so a value cached for one engine
 * is not carried into the next.
 */
#include "data/locale/LanguageSetting.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Settings.h"

namespace Quillnest::Statics::LanguageSetting {
namespace {

struct Cache {
    std::uint64_t engineSerial = 0;  // the engine the value was read in; 0: not read
    SystemLanguage language = SystemLanguage::Unknown;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::uint64_t CurrentSerial() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->serial() : 0;
}

}  // namespace

SystemLanguage Get() {
    Cache& c = cache();
    const std::uint64_t serial = CurrentSerial();
    // The Unknown test forces the first read even when no engine is current, since the serial 0
    // then equals the cache's initial one.
    if (c.language == SystemLanguage::Unknown || c.engineSerial != serial) {
        const int stored = engine::Settings::GetInt(SETTINGS_KEY, static_cast<int>(SystemLanguage::English));
        c.language = ToSystemLanguage(stored).value_or(SystemLanguage::English);
        c.engineSerial = serial;
    }
    return c.language;
}

void Set(SystemLanguage language) {
    // Get also refreshes the cache, so the serial is already current when the language is replaced
    // below.
    if (language == Get()) return;
    cache().language = language;
    engine::Settings::SetInt(SETTINGS_KEY, static_cast<int>(language));
}

}  // namespace Quillnest::Statics::LanguageSetting
