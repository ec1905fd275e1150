// The result gauge's arithmetic: five zones of equal width under the sweeping
// arrow, each with a reward multiplier and a chest picture, and the value a
// counting text shows part way through its count.
#pragma once

#include <array>
#include <cstdint>

namespace Kestrun::Lobby::UI::ResultViewGauge {

inline constexpr float GAUGE_SIZE_X = 86.f;  // width of one zone
inline constexpr float ARROW_START_X = 0.f;
inline constexpr float ARROW_END_X = 400.f;
inline constexpr float ARROW_LEG_SECONDS = 1.f;  // one sweep from one end to the other
inline constexpr int ZONE_COUNT = 5;

inline constexpr std::array<int32_t, ZONE_COUNT> kMultipliers{2, 3, 5, 3, 2};
inline constexpr std::array<int, ZONE_COUNT> kChestPictures{0, 1, 2, 1, 0};

// The zone under an arrow at local X `x` (truncated toward zero).
int ZoneAt(float x, float gaugeSizeX = GAUGE_SIZE_X);
// A zone outside 0..4 gives multiplier 2 and chest picture 0.
int32_t MultiplierOf(int zone);
int ChestPictureOf(int zone);
// What a count-up to `bonus` over `duration` shows `elapsed` seconds in:
// floor(elapsed / duration * bonus), and the bonus itself from `duration` on.
int32_t CountUpValue(int32_t bonus, float elapsed, float duration);

}  // namespace Kestrun::Lobby::UI::ResultViewGauge
