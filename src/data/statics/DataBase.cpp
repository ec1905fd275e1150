/*
 * Parses table text into row objects and indexes them by record type, then by id, key or both.
 * ParseRows is the one writer of rows: it decodes each row, puts a plain pointer in the indexes
 * and hands ownership to the store. The lookups read those indexes and give null or an empty list
 * when the type or index is missing. All state sits in one process-wide Store, which has no
 * locking here.
 */
#include "data/statics/DataBase.h"

#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "data/json/DecodeTo.h"
#include "data/statics/OrderedIndex.h"
#include "data/statics/ShopItem.h"
#include "engine/Log.h"

namespace Quillnest::Statics {
namespace {

// An index that was never asked for is an empty optional, which HasIndex tells apart from an index
// that exists but holds no rows.
struct Table {
    std::optional<OrderedIndex<std::int32_t, const Data*>> byId;
    std::optional<OrderedIndex<std::string, const Data*>> byKey;
};

struct Store {
    std::unordered_map<std::type_index, Table> tables;
    // Owns every row ever parsed: readers keep plain pointers to rows.
    std::vector<std::unique_ptr<Data>> rows;
    bool initialized = false;
};

Store& store() {
    static Store* s = new Store();  // never freed: rows must outlive every reader, static ones included
    return *s;
}

const Table* FindTable(std::type_index type) {
    auto it = store().tables.find(type);
    return it == store().tables.end() ? nullptr : &it->second;
}

// Names the table in decoding messages; a type that is not registered falls back to the compiler's
// own type name.
std::string TableName(std::type_index type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    return info ? info->name() : std::string(type.name());
}

bool IsTable(const nlohmann::json& table) {
    return !table.is_discarded() && table.is_array() && table.size() >= 2;
}

}  // namespace

bool DataBase::IsTableText(std::string_view json) {
    // The false argument makes the parser return a discarded value on bad JSON instead of
    // throwing; IsTable then refuses it.
    return IsTable(nlohmann::json::parse(json.begin(), json.end(), nullptr, false));
}

void DataBase::ParseRows(std::type_index type, std::string_view json, RowFactory make) {
    // A view with no data is passed over silently, while empty text that does have a pointer fails
    // to parse and is logged.
    if (json.data() == nullptr) return;
    const nlohmann::json table = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!IsTable(table)) {
        engine::Log::Error("!!!");
        return;
    }
    const nlohmann::json& header = table[0];
    const bool byId = header.is_object() && header.contains("id");
    const bool byKey = header.is_object() && header.contains("key");
    // Reached only by an accepted table, so rejected text creates no entry for its type.
    Table& target = store().tables[type];
    // An existing index is kept, so parsing a second table of the same type adds to it or replaces
    // rows.
    if (byId && !target.byId) target.byId.emplace();
    if (byKey && !target.byKey) target.byKey.emplace();

    engine::FieldContext context;
    context.document = TableName(type);
    for (size_t i = 1; i < table.size(); ++i) {
        const nlohmann::json& row = table[i];
        if (!row.is_object()) continue;
        std::unique_ptr<Data> record = make();
        // Element 0 is the header, so the first data row is reported as row 1.
        context.path = "row " + std::to_string(i);
        Util::DecodeTo(row, *record, context);
        bool stored = false;
        if (byId && record->id > 0) {
            target.byId->Put(record->id, record.get());
            stored = true;
        }
        if (byKey && !record->key.empty()) {
            target.byKey->Put(record->key, record.get());
            stored = true;
        }
        // Runs after indexing, so the row is filed under the id and key that were decoded, not
        // under values computed here.
        record->ParseJson();
        // Moving the owner leaves the row's address unchanged, so the indexed pointers stay good.
        // A row with a positive id is kept even when nothing indexed it; other unindexed rows are
        // destroyed here.
        if (stored || record->id > 0) store().rows.push_back(std::move(record));
    }
}

const Data* DataBase::FindById(std::type_index type, std::int32_t id) {
    const Table* t = FindTable(type);
    return t && t->byId ? t->byId->Find(id) : nullptr;
}

const Data* DataBase::FindByKey(std::type_index type, std::string_view key) {
    const Table* t = FindTable(type);
    return t && t->byKey ? t->byKey->Find(std::string(key)) : nullptr;
}

std::vector<std::int32_t> DataBase::Ids(std::type_index type) {
    std::vector<std::int32_t> out;
    if (const Table* t = FindTable(type); t && t->byId)
        for (const auto& [id, row] : t->byId->entries()) out.push_back(id);
    return out;
}

std::vector<std::string> DataBase::Keys(std::type_index type) {
    std::vector<std::string> out;
    if (const Table* t = FindTable(type); t && t->byKey)
        for (const auto& [key, row] : t->byKey->entries()) out.push_back(key);
    return out;
}

std::vector<const Data*> DataBase::Values(std::type_index type, TYPE_BY by) {
    std::vector<const Data*> out;
    const Table* t = FindTable(type);
    if (!t) return out;
    if (by == TYPE_BY::ID && t->byId)
        for (const auto& [id, row] : t->byId->entries()) out.push_back(row);
    if (by == TYPE_BY::KEY && t->byKey)
        for (const auto& [key, row] : t->byKey->entries()) out.push_back(row);
    return out;
}

bool DataBase::HasIndex(std::type_index type, TYPE_BY by) {
    const Table* t = FindTable(type);
    if (!t) return false;
    return by == TYPE_BY::ID ? t->byId.has_value() : by == TYPE_BY::KEY && t->byKey.has_value();
}

bool DataBase::Initialized() {
    return store().initialized;
}

void DataBase::SetInitialized() {
    store().initialized = true;
}

void DataBase::Reset() {
    // The rows vector is left alone, because readers may still hold pointers into it.
    store().tables.clear();
    store().initialized = false;
    ShopItem::ResetCategoryLists();
}

}  // namespace Quillnest::Statics
