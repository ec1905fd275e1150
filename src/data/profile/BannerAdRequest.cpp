#include "data/profile/BannerAdRequest.h"

#include <utility>

namespace Kestrun::BannerAdRequest {
namespace {

Hooks& Slot() {
    static Hooks* hooks = new Hooks();  // process-wide; read while statics are torn down
    return *hooks;
}

}  // namespace

void Install(Hooks hooks) {
    Slot() = std::move(hooks);
}

const Hooks& Installed() {
    return Slot();
}

}  // namespace Kestrun::BannerAdRequest
