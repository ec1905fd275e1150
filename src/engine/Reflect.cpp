// The JSON side of the field codecs: everything that reads or writes a JSON
// value lives here, so the registering sources never parse the JSON library.
#include "engine/Reflect.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace detail {

// Succeeds only for an array of exactly count usable numbers. Entries are stored as they pass, so
// [1, 2, "a"] with a count of 3 returns false with out[0] and out[1] already overwritten; the
// codecs therefore read into a scratch array and use it only on success.
bool ReadFloats(const Json& v, float* out, int count) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) return false;
        // A number beyond a float's range would arrive as infinity (a position,
        // scale or colour nothing can be drawn or moved with): refused.
        const double d = v[static_cast<size_t>(i)].get<double>();
        // The negated test also refuses NaN, for which the comparison is false.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

void WriteFloats(Json& out, const float* values, int count) {
    out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(values[i]);
}

bool ReadNumber(const Json& v, Number& out) {
    // Unsigned is tested first because the library also counts unsigned values as integers; read
    // as signed, 18446744073709551615 would turn into -1.
    if (v.is_number_unsigned()) {
        out.kind = Number::Kind::Unsigned;
        out.unsignedWhole = v.get<unsigned long long>();
    } else if (v.is_number_integer()) {
        out.kind = Number::Kind::Signed;
        out.whole = v.get<long long>();
    } else if (v.is_number_float()) {
        out.kind = Number::Kind::Real;
        out.real = v.get<double>();
    } else {
        return false;
    }
    return true;
}

void WriteSigned(Json& out, long long value) {
    out = value;
}
void WriteUnsigned(Json& out, unsigned long long value) {
    out = value;
}
void WriteReal(Json& out, double value) {
    out = value;
}
void WriteText(Json& out, std::string_view text) {
    out = std::string(text);
}

// A name is only extracted here; the enum codec looks it up, since it knows the type. A real such
// as 2.0 counts as Neither.
EnumSpelling ReadEnum(const Json& v, long long& number, std::string& name) {
    if (v.is_number_integer()) {
        number = v.get<long long>();
        return EnumSpelling::Number;
    }
    if (v.is_string()) {
        name = v.get<std::string>();
        return EnumSpelling::Name;
    }
    return EnumSpelling::Neither;
}

bool IsArray(const Json& v) {
    return v.is_array();
}
size_t Size(const Json& v) {
    return v.size();
}
const Json& At(const Json& v, size_t index) {
    return v[index];
}
void MakeArray(Json& out) {
    out = Json::array();
}
// The reference points into the array's storage, so it must be filled before the next Append,
// which may move the elements.
Json& Append(Json& array) {
    array.push_back(Json());
    return array.back();
}

bool ReadRef(const Json& v, RefSpec& out, FieldContext& ctx, std::string_view field) {
    if (v.is_null()) {
        out.kind = RefSpec::Kind::Null;
        return true;
    }
    if (!v.is_object() || !(v.contains("ref") || v.contains("asset"))) {
        ctx.Report(field, "expected {\"ref\": path} or {\"asset\": path}");
        return false;
    }
    // Read before the kind is settled, so a component name applies to ref and asset alike.
    if (auto it = v.find("component"); it != v.end()) {
        if (!it->is_string()) {
            ctx.Report(field, "\"component\" must be a type name");
            return false;
        }
        out.component = it->get<std::string>();
    }
    // When both keys are present, asset wins and ref is not looked at.
    if (v.contains("asset")) {
        const Json& asset = v["asset"];
        out.kind = RefSpec::Kind::Asset;
        out.path = asset.is_string() ? asset.get<std::string>() : std::string();
        return true;
    }
    if (!v["ref"].is_string()) {
        ctx.Report(field, "\"ref\" must be a path");
        return false;
    }
    out.kind = RefSpec::Kind::Path;
    out.path = v["ref"].get<std::string>();
    return true;
}

bool ReadAssetPath(const Json& v, bool& isNull, std::string& path, FieldContext& ctx,
                   std::string_view field) {
    // Null is a valid value here: the call succeeds with path untouched, so the caller must check
    // isNull first.
    isNull = v.is_null();
    if (isNull) return true;
    if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string()) {
        ctx.Report(field, "expected {\"asset\": path}");
        return false;
    }
    path = v["asset"].get<std::string>();
    return true;
}

}  // namespace detail

bool FieldCodec<bool>::Load(bool& t, const Json& v, FieldContext& ctx, std::string_view field) {
    // Whole numbers are accepted too, 0 as false and the rest as true; 1.0 parses as a real and is
    // refused.
    if (v.is_boolean())
        t = v.get<bool>();
    else if (v.is_number_integer())
        t = v.get<long long>() != 0;
    else {
        ctx.Report(field, "expected true or false");
        return false;
    }
    return true;
}

void FieldCodec<bool>::Save(const bool& v, Json& out) {
    out = v;
}

bool FieldCodec<std::string>::Load(std::string& t, const Json& v, FieldContext& ctx, std::string_view field) {
    if (!v.is_string()) {
        ctx.Report(field, "expected text");
        return false;
    }
    t = v.get<std::string>();
    return true;
}

bool FieldCodec<glm::quat>::Load(glm::quat& t, const Json& v, FieldContext& ctx, std::string_view field) {
    float f[4];
    if (v.is_object() && v.contains("quat") && detail::ReadFloats(v["quat"], f, 4)) {
        // The JSON order is x, y, z, w but the constructor takes w first, hence f[3] in front.
        // Normalizing turns rounded or hand-written values into a unit rotation.
        t = glm::normalize(glm::quat(f[3], f[0], f[1], f[2]));
        return true;
    }
    // An object without a usable quat fails this as well, since it is not an array, and ends at
    // the report.
    if (detail::ReadFloats(v, f, 3)) {
        t = QuatFromEuler({f[0], f[1], f[2]});
        return true;
    }
    ctx.Report(field, "expected Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}");
    return false;
}

void FieldCodec<glm::quat>::Save(const glm::quat& q, Json& out) {
    // Saved as a quaternion in the order Load reads back, so no detour through angles costs
    // precision.
    out = Json{{"quat", {q.x, q.y, q.z, q.w}}};
}

bool FieldCodec<Color>::Load(Color& t, const Json& v, FieldContext& ctx, std::string_view field) {
    if (v.is_string()) {
        // Text that is not a colour falls through to the shared report below and leaves t
        // unchanged.
        if (auto c = Color::FromHtml(v.get<std::string>())) {
            t = *c;
            return true;
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] loads as opaque red.
        float f[4] = {0, 0, 0, 1};
        if (detail::ReadFloats(v, f, static_cast<int>(v.size()))) {
            t = Color(f[0], f[1], f[2], f[3]);
            return true;
        }
    }
    ctx.Report(field, "expected a colour \"#RRGGBB(AA)\" or [r, g, b, a]");
    return false;
}

void FieldCodec<Color>::Save(const Color& c, Json& out) {
    // This form goes back in through the string branch of Load.
    out = "#" + c.ToHex();
}

}  // namespace engine
