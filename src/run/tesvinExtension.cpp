/*
 * Static helpers over the engine's transforms, scenes and clock, with no data of their own. The
 * position setters read a vector, change one axis and write the whole vector back, so the other
 * two axes keep their values, and a null transform is ignored. Number formatting first sorts the
 * variant into whole, real or unreadable, then prints it, falling back to the value's own text.
 * Scene changes run as a chain of completion callbacks: the empty scene loads, unused assets are
 * released, and only then does the target load with time stopped.
 */
#include "run/tesvinExtension.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Kestrun {

namespace {

// The callback edits a copy; nothing reaches the transform until SetPosition writes all three axes
// back.
template <class Fn>
void WithPosition(engine::Transform* t, Fn&& change) {
    if (!t) return;
    glm::vec3 p = t->position();
    change(p);
    t->SetPosition(p);
}

// Same read, change and write as WithPosition, but relative to the parent.
template <class Fn>
void WithLocalPosition(engine::Transform* t, Fn&& change) {
    if (!t) return;
    glm::vec3 p = t->localPosition();
    change(p);
    t->SetLocalPosition(p);
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Commas go in from the right, so earlier insertions never shift later ones: 1234567 becomes
// "1234,567", then "1,234,567". Stopping at i > 0 keeps "123" from getting a leading comma, and
// the sign is added last so it is not counted as a digit.
std::string Grouped(int64_t whole) {
    const bool negative = whole < 0;
    // Through unsigned so the most negative value does not overflow.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
    std::string out = std::to_string(magnitude);
    for (int i = static_cast<int>(out.size()) - 3; i > 0; i -= 3) out.insert(static_cast<size_t>(i), ",");
    return negative ? "-" + out : out;
}

// Shortest text that reads back as the same number.
template <class F>
std::string Shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const int maxDigits = std::numeric_limits<F>::max_digits10;
    // For 12.5, one digit gives "1e+01" and two give "12"; three give "12.5", which reads back
    // equal and ends the search. Reading back as F lets the float 0.1f stop at "0.1" instead of
    // showing its digits as a double.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        F back{};
        std::from_chars(buf, buf + std::char_traits<char>::length(buf), back);
        if (back == v) break;
    }
    std::string s = buf;
    if (s.find('e') != std::string::npos) {
        // Plain notation for the magnitudes the screen shows.
        std::snprintf(buf, sizeof buf, "%.*f", 0, static_cast<double>(v));
        // 100.0 is found as "1e+02" and becomes "100". Below 1, zero decimals would round the
        // value away, so 1e-07 keeps its exponent.
        if (std::fabs(static_cast<double>(v)) >= 1.0) s = buf;
    }
    return s;
}

// Check ok first, then whole: it tells whether integer or real holds the value. For whole numbers
// read from text, real stays 0.
struct Number {
    bool ok = false;
    bool whole = false;
    int64_t integer = 0;
    double real = 0;
};

Number ReadNumber(const FormatValue& self) {
    Number n;
    if (const auto* i = std::get_if<int64_t>(&self)) {
        n = {true, true, *i, static_cast<double>(*i)};
    } else if (const auto* d = std::get_if<double>(&self)) {
        n = {std::isfinite(*d), false, 0, *d};
    } else if (const auto* f = std::get_if<float>(&self)) {
        n = {std::isfinite(*f), false, 0, static_cast<double>(*f)};
    } else {
        const std::string& text = std::get<std::string>(self);
        const char* b = text.data();
        const char* e = b + text.size();
        int64_t whole = 0;
        // The whole text must be consumed: "12.5" stops at the point and goes on to the real
        // attempt, while "12abc" fails both and leaves ok false. Digits too large for int64_t also
        // go on to the real attempt.
        if (auto r = std::from_chars(b, e, whole); r.ec == std::errc() && r.ptr == e)
            return {true, true, whole, 0};
        double real = 0;
        // from_chars accepts "inf" and "nan" as reals, so the finite check is what turns them
        // away.
        if (auto r = std::from_chars(b, e, real); r.ec == std::errc() && r.ptr == e && std::isfinite(real))
            return {true, false, 0, real};
    }
    return n;
}

}  // namespace

void tesvinExtension::SetX(engine::Transform* t, float v) {
    WithPosition(t, [v](glm::vec3& p) { p.x = v; });
}
void tesvinExtension::SetY(engine::Transform* t, float v) {
    WithPosition(t, [v](glm::vec3& p) { p.y = v; });
}
void tesvinExtension::SetZ(engine::Transform* t, float v) {
    WithPosition(t, [v](glm::vec3& p) { p.z = v; });
}
void tesvinExtension::AddX(engine::Transform* t, float v) {
    WithPosition(t, [v](glm::vec3& p) { p.x += v; });
}
void tesvinExtension::AddY(engine::Transform* t, float v) {
    WithPosition(t, [v](glm::vec3& p) { p.y += v; });
}
void tesvinExtension::AddZ(engine::Transform* t, float v) {
    WithPosition(t, [v](glm::vec3& p) { p.z += v; });
}
void tesvinExtension::SetLocalX(engine::Transform* t, float v) {
    WithLocalPosition(t, [v](glm::vec3& p) { p.x = v; });
}
void tesvinExtension::SetLocalY(engine::Transform* t, float v) {
    WithLocalPosition(t, [v](glm::vec3& p) { p.y = v; });
}
void tesvinExtension::SetLocalZ(engine::Transform* t, float v) {
    WithLocalPosition(t, [v](glm::vec3& p) { p.z = v; });
}
// A null object becomes a null transform, which the other overload ignores.
void tesvinExtension::SetLocalZ(engine::GameObject* go, float z) {
    SetLocalZ(go ? go->transform() : nullptr, z);
}

void tesvinExtension::SetScaleXYZ(engine::Transform* t, float x, float y, float z) {
    if (t) t->SetLocalScale({x, y, z});
}

void tesvinExtension::SetScaleX(engine::Transform* t, float x) {
    if (!t) return;
    glm::vec3 s = t->localScale();
    s.x = x;
    t->SetLocalScale(s);
}

void tesvinExtension::SetScaleY(engine::Transform* t, float y) {
    if (!t) return;
    glm::vec3 s = t->localScale();
    s.y = y;
    t->SetLocalScale(s);
}

// Hands back the pointer it was given, null included, so calls can be chained.
engine::Transform* tesvinExtension::Reset(engine::Transform* t) {
    if (!t) return t;
    t->SetLocalPosition(glm::vec3(0.f));
    t->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    t->SetLocalScale(glm::vec3(1.f));
    return t;
}

std::optional<engine::Color> tesvinExtension::ParseColor_Hex(std::string_view self) {
    return ParseColor_Hex(self, 1.f);
}

// "FF8000" reads as 0xFF8000 and gives red 1, green 128/255 and blue 0. The end check rejects text
// such as "0xFF80", where parsing stops at the x. Alpha is passed on as given.
std::optional<engine::Color> tesvinExtension::ParseColor_Hex(std::string_view self, float a) {
    if (self.size() != 6) return std::nullopt;
    uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(self.data(), self.data() + self.size(), value, 16);
    if (ec != std::errc() || ptr != self.data() + self.size()) return std::nullopt;
    return engine::Color(static_cast<float>((value >> 16) & 0xFF) / 255.f,
                         static_cast<float>((value >> 8) & 0xFF) / 255.f,
                         static_cast<float>(value & 0xFF) / 255.f, a);
}

std::string tesvinExtension::ValueText(const FormatValue& self) {
    if (const auto* i = std::get_if<int64_t>(&self)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&self)) return Shortest(*d);
    if (const auto* f = std::get_if<float>(&self)) return Shortest(*f);
    return std::get<std::string>(self);
}

std::string tesvinExtension::SetFormat(const FormatValue& self, TextFormatType type) {
    const Number n = ReadNumber(self);
    auto fixed = [&](int decimals) {
        return n.whole ? Fixed(static_cast<double>(n.integer), decimals) : Fixed(n.real, decimals);
    };
    switch (type) {
        case TextFormatType::Percent:
            // No parsing or rounding here: 12.5 gives "12.5%".
            return ValueText(self) + "%";
        case TextFormatType::Percent_F1:
            return n.ok ? fixed(1) + "%" : ValueText(self);
        case TextFormatType::AtkSpd:
            return n.ok ? fixed(2) + "/s" : ValueText(self);
        case TextFormatType::Number:
            if (!n.ok) return ValueText(self);
            if (n.whole) return Grouped(n.integer);
            // llround needs a result that fits in 64 bits; the limit sits just under 2^63, about
            // 9.22e18.
            if (std::fabs(n.real) >= 9.2e18) return ValueText(self);
            return Grouped(static_cast<int64_t>(std::llround(n.real)));  // half away from zero
        case TextFormatType::Number_F1:
            return n.ok ? fixed(1) : ValueText(self);
        case TextFormatType::Number_F2:
            return n.ok ? fixed(2) : ValueText(self);
    }
    return ValueText(self);
}

std::shared_ptr<engine::AsyncOperation> tesvinExtension::LoadSceneAsync(const std::string& name) {
    if (name.empty()) return nullptr;
    // Checked before leaving: an unknown target would otherwise strand the game
    // in the empty scene with the current one already gone.
    if (!engine::SceneManager::SceneExists(name)) {
        engine::Log::Error("[tesvinExtension.LoadSceneAsync] scene is not in the build: " + name);
        return nullptr;
    }
    auto op = engine::SceneManager::LoadSceneAsync(kEmptySceneName);
    if (!op) return nullptr;
    // The name is captured by value because the callback can outlive the caller's string.
    op->OnCompleted([name](engine::AsyncOperation&) {
        // What the last scene held and nothing holds any more goes now, between the scenes.
        engine::Resources::UnloadUnusedAssets();
        LoadSceneNext(name);
    });
    // This operation completes with the empty scene, before the target has begun to load.
    return op;
}

void tesvinExtension::LoadSceneNext(const std::string& name) {
    auto op = engine::SceneManager::LoadSceneAsync(name);
    if (!op) return;
    // Time stops only once a load is under way, since its completion is what sets the scale back
    // to 1.
    engine::Time::SetTimeScale(0.f);
    op->OnCompleted([](engine::AsyncOperation&) { engine::Time::SetTimeScale(1.f); });
}

}  // namespace Kestrun
