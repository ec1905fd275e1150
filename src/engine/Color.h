// RGBA colour with components in [0, 1], as materials, fog and UI use it.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The operators treat alpha like the other channels and do not clamp, so sums and differences can
// leave [0, 1]; White() + White() has an alpha of 2.
struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    // Channel by channel, as for a tint: White() leaves the other colour unchanged.
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Exact float comparison, so a colour that went through ToHex() and FromHtml() may no longer
    // equal its source.
    friend constexpr bool operator==(Color x, Color y) = default;

    // Linear blend clamped to t in [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t) {
        // With t = 1.5, Black() to White() stops at White(); LerpUnclamped() would give 1.5 in
        // red, green and blue.
        t = std::clamp(t, 0.f, 1.f);
        return from + (to - from) * t;
    }
    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black, so a blend from here to White() passes through half-transparent grey.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Not pure red plus green: ToHex() gives "FFEB04FF".
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    // "#RRGGBB", "#RRGGBBAA", "RRGGBB" or "RRGGBBAA"; nothing for anything else.
    static std::optional<Color> FromHtml(std::string_view text);
    // "RRGGBBAA" in upper case.
    std::string ToHex() const;
};

}  // namespace engine
