/*
 * Turns an arrow position into a zone and a zone into its multiplier and chest picture, and
 * computes the running figure of a count-up. The functions keep no state.
 */
#include "meta/lobby/ResultViewGauge.h"

#include <cmath>

namespace Kestrun::Lobby::UI::ResultViewGauge {

int ZoneAt(float x, float gaugeSizeX) {
    // Written as a negation so that a NaN width also gives zone 0.
    if (!(gaugeSizeX > 0.f) || !std::isfinite(x)) return 0;
    // The sweep's far end, 400 / 86 = 4.65, gives zone 4.
    return static_cast<int>(std::trunc(x / gaugeSizeX));
}

int32_t MultiplierOf(int zone) {
    if (zone < 0 || zone >= ZONE_COUNT) return 2;
    return kMultipliers[static_cast<size_t>(zone)];
}

int ChestPictureOf(int zone) {
    if (zone < 0 || zone >= ZONE_COUNT) return 0;
    return kChestPictures[static_cast<size_t>(zone)];
}

int32_t CountUpValue(int32_t bonus, float elapsed, float duration) {
    if (!(elapsed < duration)) return bonus;
    if (elapsed <= 0.f) return 0;
    // Halfway to 25 it shows floor(12.5) = 12.
    const double shown = std::floor(static_cast<double>(elapsed) / duration * bonus);
    return static_cast<int32_t>(shown);
}

}  // namespace Kestrun::Lobby::UI::ResultViewGauge
