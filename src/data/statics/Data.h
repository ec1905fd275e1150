// The base of every static table row: its id and its key, the two ways the
// game addresses a row. Rows are filled once from their table and never change.
#pragma once

#include <cstdint>
#include <string>

namespace Quillnest::Statics {

struct Data {
    virtual ~Data() = default;

    // Rows with id 0 or less are not stored by id.
    std::int32_t id = 0;
    // Rows with an empty key are not stored by key.
    std::string key;

    // Called once after the row's fields are filled; rows with derived values
    // (ShopItem) compute them here.
    virtual void ParseJson() {}
};

}  // namespace Quillnest::Statics
