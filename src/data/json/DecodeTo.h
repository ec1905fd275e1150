// Fills a registered record's fields from one JSON object by field name, the
// way every static table row becomes a record. Cells are read leniently: a
// number written as text ("5") fills a number field, a missing cell gives 0,
// false or the empty string, and a cell that cannot be read gives the same
// neutral value instead of failing the row. Fields of kinds no table column
// has (double, lists, nested records) are left as the record's constructor set
// them.
#pragma once

#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/TypeRegistry.h"

namespace Quillnest::Util {

// `object` points at a value of the registered type `type`. False (with the
// log line "Not JsonClass!!!") when `node` is not a JSON object or the type is
// not registered.
bool DecodeTo(const nlohmann::json& node, void* object, std::type_index type, engine::FieldContext& context);

// Fills `o` by its runtime type (a row made as ShopItem fills ShopItem's fields
// even through a Data reference).
template <class T>
bool DecodeTo(const nlohmann::json& node, T& o, engine::FieldContext& context) {
    if constexpr (std::is_polymorphic_v<T>) {
        return DecodeTo(node, dynamic_cast<void*>(&o), typeid(o), context);
    } else {
        return DecodeTo(node, static_cast<void*>(&o), typeid(T), context);
    }
}

template <class T>
bool DecodeTo(const nlohmann::json& node, T& o) {
    engine::FieldContext context;
    return DecodeTo(node, o, context);
}

}  // namespace Quillnest::Util
