#include "engine/Reflect.h"

namespace engine::detail {

bool ReadFloats(const Json& v, float* out, int count) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) return false;
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

}  // namespace engine::detail
