#include "data/profile/UserProfileJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "engine/Log.h"

namespace Quillnest::Core::UserProfileJson {
namespace {

using Doc = UserProfileDocument;
using Json = nlohmann::ordered_json;
using Member = std::variant<int32_t Doc::*, std::string Doc::*, bool Doc::*, std::vector<int32_t> Doc::*,
                            std::vector<bool> Doc::*>;

struct Key {
    const char* name;
    Member member;
};

// The file's keys in the order they are written.
const std::array<Key, 24> kKeys = {{
    {"score", &Doc::score},
    {"last_ranking", &Doc::last_ranking},
    {"fb_id", &Doc::fb_id},
    {"color", &Doc::color},
    {"skin", &Doc::skin},
    {"item", &Doc::item},
    {"coin", &Doc::coin},
    {"key", &Doc::key},
    {"stage", &Doc::stage},
    {"adimpressionCount", &Doc::adimpressionCount},
    {"nick_name", &Doc::nick_name},
    {"country", &Doc::country},
    {"createTime", &Doc::createTime},
    {"updateTime", &Doc::updateTime},
    {"banner_total_cnt", &Doc::banner_total_cnt},
    {"banner_daily_cnt", &Doc::banner_daily_cnt},
    {"banner_daily_time", &Doc::banner_daily_time},
    {"skin_piece_cnt", &Doc::skin_piece_cnt},
    {"skin_unlock", &Doc::skin_unlock},
    {"skin_find", &Doc::skin_find},
    {"is_country_unlocked", &Doc::is_country_unlocked},
    {"is_reward_shown", &Doc::is_reward_shown},
    {"no_ads", &Doc::no_ads},
    {"roundCoin", &Doc::roundCoin},
}};

// The setters' lower bounds, which a value read from the file must meet too: an
// edited or damaged file must not start the game with negative coins or stage 0.
struct Floor {
    const char* name;
    int32_t Doc::*member;
    int32_t minimum;
};
const std::array<Floor, 4> kFloors = {{
    {"coin", &Doc::coin, 0},
    {"key", &Doc::key, 0},
    {"roundCoin", &Doc::roundCoin, 0},
    {"stage", &Doc::stage, 1},
}};

constexpr const char* kTag = "[User.Init] ";

// What reading one value found: the value fitted, was clamped, or was of the wrong kind.
enum class Fit { Ok, Clamped, Wrong };

Fit ReadInt(const Json& v, int32_t& out) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        out = u > static_cast<uint64_t>(hi) ? hi : static_cast<int32_t>(u);
        return u > static_cast<uint64_t>(hi) ? Fit::Clamped : Fit::Ok;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        out = static_cast<int32_t>(std::clamp<int64_t>(i, lo, hi));
        return (i < lo || i > hi) ? Fit::Clamped : Fit::Ok;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return Fit::Wrong;
        out = static_cast<int32_t>(std::clamp<double>(d, lo, hi));
        return (d < lo || d > hi) ? Fit::Clamped : Fit::Ok;
    }
    return Fit::Wrong;
}

Fit ReadBool(const Json& v, bool& out) {
    if (!v.is_boolean()) return Fit::Wrong;
    out = v.get<bool>();
    return Fit::Ok;
}

Fit Worse(Fit a, Fit b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// A list keeps its length even when some entries are of the wrong kind (they read
// as 0 / false), so the ids after them still land in their own slots.
template <class E>
Fit ReadList(const Json& v, std::vector<E>& out, bool& cut) {
    if (!v.is_array()) return Fit::Wrong;
    const size_t n = std::min(v.size(), Doc::LIST_LENGTH_LIMIT);
    cut = cut || v.size() > n;
    std::vector<E> list(n, E{});
    Fit fit = Fit::Ok;
    for (size_t i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<E, bool>) {
            bool b = false;
            fit = Worse(fit, ReadBool(v[i], b));
            list[i] = b;
        } else {
            E x{};
            const Fit f = ReadInt(v[i], x);
            fit = Worse(fit, f);
            if (f != Fit::Wrong) list[i] = x;
        }
    }
    out = std::move(list);
    // Wrong entries inside a usable list are reported as clamped-to-default, not as
    // a wrong list: the rest of the list was kept.
    return fit == Fit::Wrong ? Fit::Clamped : fit;
}

template <class... Lists>
bool EvenOut(size_t minimum, Lists&... lists) {
    const size_t n = std::max({minimum, lists.size()...});
    bool changed = false;
    ((changed = changed || lists.size() != n, lists.resize(n)), ...);
    return changed;
}

bool Listed(const std::string& list, std::string_view name) {
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(", ", start), list.size());
        if (std::string_view(list).substr(start, end - start) == name) return true;
        start = end + 2;
    }
    return false;
}

void AppendName(std::string& list, const char* name) {
    if (!list.empty()) list += ", ";
    list += name;
}

}  // namespace

std::string Write(const UserProfileDocument& profile) {
    Json doc = Json::object();
    for (const Key& key : kKeys) {
        std::visit([&](auto member) { doc[key.name] = profile.*member; }, key.member);
    }
    // Invalid UTF-8 (a nickname from a broken source) is replaced rather than losing
    // the whole save to an exception.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<UserProfileDocument> Read(std::string_view text) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;

    UserProfileDocument profile;
    std::string wrong;
    std::string clamped;
    bool cut = false;
    for (const Key& key : kKeys) {
        const auto found = doc.find(key.name);
        if (found == doc.end()) continue;
        const Json& v = *found;
        const Fit fit = std::visit(
            [&](auto member) -> Fit {
                using M = std::remove_reference_t<decltype(profile.*member)>;
                M& target = profile.*member;
                if constexpr (std::is_same_v<M, int32_t>) {
                    return ReadInt(v, target);
                } else if constexpr (std::is_same_v<M, bool>) {
                    return ReadBool(v, target);
                } else if constexpr (std::is_same_v<M, std::string>) {
                    if (!v.is_string()) return Fit::Wrong;
                    target = v.get<std::string>();
                    return Fit::Ok;
                } else {
                    return ReadList(v, target, cut);
                }
            },
            key.member);
        if (fit == Fit::Wrong) AppendName(wrong, key.name);
        if (fit == Fit::Clamped) AppendName(clamped, key.name);
    }
    for (const Floor& floor : kFloors) {
        int32_t& value = profile.*floor.member;
        if (value >= floor.minimum) continue;
        value = floor.minimum;
        if (!Listed(clamped, floor.name)) AppendName(clamped, floor.name);
    }

    // An empty or missing total list means the banner counters were never written.
    if (profile.banner_total_cnt.empty()) {
        const std::vector<int32_t> zeros(Doc::BANNER_ID_MAX + 1, 0);
        profile.banner_total_cnt = profile.banner_daily_cnt = profile.banner_daily_time = zeros;
    }
    // Both lists are evened out, whichever needed it.
    const bool bannersEvened = EvenOut(Doc::BANNER_ID_MAX + 1, profile.banner_total_cnt,
                                       profile.banner_daily_cnt, profile.banner_daily_time);
    const bool skinsEvened =
        EvenOut(Doc::SKIN_ID_MAX + 1, profile.skin_piece_cnt, profile.skin_unlock, profile.skin_find);
    const bool evened = bannersEvened || skinsEvened;

    if (!wrong.empty() || !clamped.empty() || cut || evened) {
        std::string line = std::string(kTag) + "프로필 값 일부를 고쳐 읽었습니다.";
        if (!wrong.empty()) line += " wrong kind, new-profile value kept: " + wrong + ".";
        if (!clamped.empty()) line += " out of range, clamped or zeroed: " + clamped + ".";
        if (cut) line += " lists cut to " + std::to_string(Doc::LIST_LENGTH_LIMIT) + " entries.";
        if (evened) line += " skin or banner lists evened out to one length.";
        engine::Log::Warning(line);
    }
    return profile;
}

}  // namespace Quillnest::Core::UserProfileJson
