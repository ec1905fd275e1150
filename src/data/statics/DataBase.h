// The process-wide store of static table rows: each record type keeps its rows
// by id and/or by key, as its table's header asks. Filled once at start-up by
// the Parser; every reader takes rows from here. Rows are never changed and
// never freed, so a pointer from Get stays valid for the life of the process,
// even after a later parse replaced the row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "data/statics/Data.h"

namespace Quillnest::Statics {

class DataBase {
  public:
    enum class TYPE_BY : std::int32_t { ID = 0, KEY = 1 };

    // Adds the rows of one table: a JSON array whose element 0 is a header
    // object (its keys "id" and "key" choose the indexes) and whose later
    // objects are rows. Anything else logs "!!!" and adds nothing. A row whose
    // id or key is already stored replaces the earlier row in its place.
    template <class T>
    static void Parse(std::string_view json) {
        static_assert(std::is_base_of_v<Data, T> && std::is_default_constructible_v<T>);
        ParseRows(typeid(T), json, [] { return std::unique_ptr<Data>(new T()); });
    }

    // Whether `json` reads as a table Parse accepts (a JSON array of a header
    // and at least one more element). Loaders check downloaded text with it.
    static bool IsTableText(std::string_view json);

    // The row, or null when the type was never parsed or has no such row.
    template <class T>
    static const T* Get(std::int32_t id) {
        return dynamic_cast<const T*>(FindById(typeid(T), id));
    }
    template <class T>
    static const T* Get(std::string_view key) {
        return dynamic_cast<const T*>(FindByKey(typeid(T), key));
    }

    // Whether the type's tables so far keep an id (or a key) index.
    template <class T>
    static bool HasIndex(TYPE_BY by) {
        return HasIndex(typeid(T), by);
    }

    // Rows stored by id; 0 when the type has no id index.
    template <class T>
    static std::int32_t GetCount() {
        return static_cast<std::int32_t>(Ids(typeid(T)).size());
    }
    template <class T>
    static std::vector<std::int32_t> GetIds() {
        return Ids(typeid(T));
    }
    template <class T>
    static std::vector<std::string> GetKeys() {
        return Keys(typeid(T));
    }
    // Rows in table order through the id or the key index; empty when that
    // index does not exist.
    template <class T>
    static std::vector<const T*> GetValues(TYPE_BY by) {
        std::vector<const T*> out;
        for (const Data* row : Values(typeid(T), by))
            if (const T* typed = dynamic_cast<const T*>(row)) out.push_back(typed);
        return out;
    }
    template <class T>
    static std::vector<const T*> GetValuesToList(TYPE_BY by) {
        return GetValues<T>(by);
    }

    // Set once loading reported success.
    static bool Initialized();
    static void SetInitialized();

    // Empties every index and the shop's category lists, and clears
    // Initialized: for tests and tools that load tables more than once. Rows
    // handed out stay alive.
    static void Reset();

  private:
    using RowFactory = std::unique_ptr<Data> (*)();
    static void ParseRows(std::type_index type, std::string_view json, RowFactory make);
    static const Data* FindById(std::type_index type, std::int32_t id);
    static const Data* FindByKey(std::type_index type, std::string_view key);
    static std::vector<std::int32_t> Ids(std::type_index type);
    static std::vector<std::string> Keys(std::type_index type);
    static std::vector<const Data*> Values(std::type_index type, TYPE_BY by);
    static bool HasIndex(std::type_index type, TYPE_BY by);
};

}  // namespace Quillnest::Statics
