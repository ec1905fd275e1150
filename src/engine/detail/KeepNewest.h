// The records the silent outputs keep for tests must stay bounded in a session
// that plays for hours.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::detail {

// Drops the oldest entries once the record holds twice `limit`, keeping the
// newest `limit`: bounded memory at a constant cost per entry.
template <class T>
void KeepNewest(std::vector<T>& record, size_t limit) {
    if (record.size() < 2 * limit) return;
    record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(limit));
}

}  // namespace engine::detail
