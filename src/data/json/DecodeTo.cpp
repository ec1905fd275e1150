#include "data/json/DecodeTo.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "data/json/LenientValue.h"
#include "engine/Log.h"

namespace Quillnest::Util {
namespace {

using Json = nlohmann::json;

// The kind of a registered field, seen through the value it writes out: the
// registry describes fields by name and codec, and what a codec writes tells
// which cell conversion applies.
enum class CellKind { Flag, Integer, Floating, Text, Other };

CellKind KindOf(const Json& saved) {
    if (saved.is_boolean()) return CellKind::Flag;
    if (saved.is_number_integer()) return CellKind::Integer;
    if (saved.is_number_float()) return CellKind::Floating;
    if (saved.is_string()) return CellKind::Text;
    return CellKind::Other;
}

std::int64_t CellAsInteger(const Json& cell) {
    if (cell.is_number_unsigned()) {
        const auto u = cell.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? 0
                   : static_cast<std::int64_t>(u);
    }
    if (cell.is_number_integer()) return cell.get<std::int64_t>();
    if (cell.is_boolean()) return cell.get<bool>() ? 1 : 0;
    double d = 0;
    if (cell.is_number_float()) {
        d = cell.get<double>();
    } else if (cell.is_string()) {
        const std::string& text = cell.get_ref<const std::string&>();
        if (auto whole = TryParseLong(text)) return *whole;
        d = TryParseDouble(text).value_or(0.0);
    }
    // A fractional cell keeps its whole part, as a JSON number would.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return 0;
    return static_cast<std::int64_t>(d);
}

double CellAsFloating(const Json& cell) {
    if (cell.is_number()) return cell.get<double>();
    if (cell.is_boolean()) return cell.get<bool>() ? 1.0 : 0.0;
    if (cell.is_string()) return DoubleValue(cell.get_ref<const std::string&>());
    return 0.0;
}

bool CellAsFlag(const Json& cell) {
    if (cell.is_boolean()) return cell.get<bool>();
    if (cell.is_number()) return cell.get<double>() != 0.0;
    if (cell.is_string()) return BoolValue(cell.get_ref<const std::string&>());
    return false;
}

// A whole number keeps the text of a whole number: a price cell written 1.5e3
// or 1500.0 reads "1500", which the integer parsers of text columns can read,
// not "1500.0", which they read as 0.
std::string CellAsText(const Json& cell) {
    if (cell.is_string()) return cell.get<std::string>();
    if (cell.is_number_float()) {
        const double d = cell.get<double>();
        if (d == 0) return "0";
        if (std::isfinite(d) && d == std::floor(d)) {
            char buffer[400];  // the longest whole double has 309 digits
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
            if (r.ec == std::errc()) return std::string(buffer, r.ptr);
        }
    }
    if (cell.is_number() || cell.is_boolean()) return cell.dump();
    return {};
}

void LoadInteger(const engine::FieldInfo& field, void* owner, const Json& cell, const Json& saved,
                 engine::FieldContext& context) {
    std::int64_t value = CellAsInteger(cell);
    if (saved.is_number_unsigned() && value < 0) value = 0;
    const bool fits32 = value >= std::numeric_limits<std::int32_t>::min() &&
                        value <= std::numeric_limits<std::int32_t>::max();
    field.Load(owner, Json(value), context);
    // A 32-bit field cannot hold a wider value: it reads as 0, not as a wrapped number.
    if (!fits32 && field.Save(owner) != Json(value)) field.Load(owner, Json(0), context);
}

void LoadFloating(const engine::FieldInfo& field, void* owner, const Json& cell,
                  engine::FieldContext& context) {
    const bool loaded = field.Load(owner, Json(CellAsFloating(cell)), context);
    // A value beyond a float's range (refused, or landed as infinity) reads as 0 instead.
    const Json back = field.Save(owner);
    if (!loaded || (back.is_number_float() && !std::isfinite(back.get<double>())))
        field.Load(owner, Json(0.0), context);
}

// The registry does not say a field's C++ type, and float and double fields both
// write a JSON float. A double field is the one that keeps 0.1 exactly (a float
// holds 0.100000001...); the field gets its own value back afterwards.
bool IsDoubleField(const engine::FieldInfo& field, void* owner, const Json& saved) {
    engine::FieldContext probe;
    field.Load(owner, Json(0.1), probe);
    const bool exact = field.Save(owner) == Json(0.1);
    field.Load(owner, saved, probe);
    return exact;
}

void LoadText(const engine::FieldInfo& field, void* owner, const Json& cell, engine::FieldContext& context) {
    if (field.Load(owner, Json(CellAsText(cell)), context)) return;
    // Only an enum with value names refuses text: it takes the cell as a number.
    field.Load(owner, Json(CellAsInteger(cell)), context);
}

}  // namespace

bool DecodeTo(const Json& node, void* object, std::type_index type, engine::FieldContext& context) {
    if (!node.is_object() || object == nullptr) {
        engine::Log::Error("Not JsonClass!!!");
        return false;
    }
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    if (!info) {
        engine::Log::Error("Not JsonClass!!! (" + std::string(type.name()) + " is not a registered record)");
        return false;
    }
    static const Json kMissing;
    for (const engine::TypeInfo::Entry& entry : info->Fields()) {
        const engine::FieldInfo& field = *entry.field;
        void* owner = entry.toDeclaring(object);
        const auto found = node.find(field.name());
        const Json& cell = found == node.end() ? kMissing : *found;
        const Json saved = field.Save(owner);
        switch (KindOf(saved)) {
            case CellKind::Flag:
                field.Load(owner, Json(CellAsFlag(cell)), context);
                break;
            case CellKind::Integer:
                LoadInteger(field, owner, cell, saved, context);
                break;
            case CellKind::Floating:
                // Table rows fill float columns only: a double field keeps the
                // value its constructor gave it.
                if (!IsDoubleField(field, owner, saved)) LoadFloating(field, owner, cell, context);
                break;
            case CellKind::Text:
                LoadText(field, owner, cell, context);
                break;
            case CellKind::Other:
                break;  // lists, references, nested records: not table cells
        }
    }
    return true;
}

}  // namespace Quillnest::Util
