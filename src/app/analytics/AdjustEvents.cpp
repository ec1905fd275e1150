/*
 * Loads the event tokens from a JSON asset and looks them up by stage or impression count. The
 * type registration names the fields, the loader fills an object through it, and singleton()
 * fetches that object on first use and keeps it until Unload. If the asset cannot be loaded, an
 * object with empty fields takes its place, so callers always get a usable reference. The lookups
 * return references into the kept object, or to one shared empty string when a number has no
 * token.
 */
#include "app/analytics/AdjustEvents.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"

using Quillnest::Core::AdjustEvents;

// Each field is registered under its own member name. A new milestone needs three matching
// changes: the member in the class, its entry here, and a case in the lookup that returns it;
// without the entry here, reflection does not know the field.
ENGINE_REGISTER_TYPE(Quillnest::Core::AdjustEvents, "Quillnest::Core::AdjustEvents") {
    type.Field("first_open", &AdjustEvents::first_open)
        .Field("level_1_start", &AdjustEvents::level_1_start)
        .Field("level_1_end", &AdjustEvents::level_1_end)
        .Field("level_2_start", &AdjustEvents::level_2_start)
        .Field("level_2_end", &AdjustEvents::level_2_end)
        .Field("level_3_start", &AdjustEvents::level_3_start)
        .Field("level_3_end", &AdjustEvents::level_3_end)
        .Field("level_4_end", &AdjustEvents::level_4_end)
        .Field("level_5_end", &AdjustEvents::level_5_end)
        .Field("level_6_end", &AdjustEvents::level_6_end)
        .Field("level_7_end", &AdjustEvents::level_7_end)
        .Field("level_8_end", &AdjustEvents::level_8_end)
        .Field("level_9_end", &AdjustEvents::level_9_end)
        .Field("level_10_end", &AdjustEvents::level_10_end)
        .Field("level_20_end", &AdjustEvents::level_20_end)
        .Field("level_30_end", &AdjustEvents::level_30_end)
        .Field("level_40_end", &AdjustEvents::level_40_end)
        .Field("level_50_end", &AdjustEvents::level_50_end)
        .Field("level_60_end", &AdjustEvents::level_60_end)
        .Field("level_70_end", &AdjustEvents::level_70_end)
        .Field("level_80_end", &AdjustEvents::level_80_end)
        .Field("level_90_end", &AdjustEvents::level_90_end)
        .Field("level_100_end", &AdjustEvents::level_100_end)
        .Field("ad_impression_1", &AdjustEvents::ad_impression_1)
        .Field("ad_impression_3", &AdjustEvents::ad_impression_3)
        .Field("ad_impression_5", &AdjustEvents::ad_impression_5)
        .Field("ad_impression_10", &AdjustEvents::ad_impression_10)
        .Field("ad_impression_20", &AdjustEvents::ad_impression_20)
        .Field("ad_impression_30", &AdjustEvents::ad_impression_30)
        .Field("ad_impression_40", &AdjustEvents::ad_impression_40)
        .Field("ad_impression_50", &AdjustEvents::ad_impression_50)
        .Field("ad_impression_60", &AdjustEvents::ad_impression_60)
        .Field("ad_impression_70", &AdjustEvents::ad_impression_70)
        .Field("ad_impression_80", &AdjustEvents::ad_impression_80)
        .Field("ad_impression_90", &AdjustEvents::ad_impression_90)
        .Field("ad_impression_100", &AdjustEvents::ad_impression_100)
        .Field("first_visit_shop", &AdjustEvents::first_visit_shop)
        .Field("first_shop_ad_reward", &AdjustEvents::first_shop_ad_reward);
}

namespace Quillnest::Core {
namespace {

// Yields null for absent text and for text that is not a JSON object; singleton() then supplies
// the substitute. Only the second case is logged here.
std::shared_ptr<AdjustEvents> LoadAsset(std::string_view path) {
    const auto text = engine::Resources::ReadText(path);
    if (!text) return nullptr;
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and so ends in the same error branch as a top-level array or number.
    const engine::Json doc = engine::Json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error("[AdjustEvents] " + std::string(path) + " is not a JSON object");
        return nullptr;
    }
    auto events = std::make_shared<AdjustEvents>();
    engine::FieldContext context;
    // Gives the field reader the asset's path along with the data.
    context.document = std::string(path);
    engine::FromJson(*events, doc, context);
    return events;
}

// Initializing this constant is what registers the loader, before singleton() asks for the asset
// in normal running. The value itself is never read, hence the attribute.
[[maybe_unused]] const bool kLoaderRegistered = [] {
    engine::Resources::RegisterLoader<AdjustEvents>(&LoadAsset);
    return true;
}();

// Returned by reference so that singleton() and Unload change the same pointer. Because it is
// never destroyed, the kept object also stays usable by code that runs during static destruction
// at exit.
std::shared_ptr<const AdjustEvents>& Kept() {
    static auto* kept = new std::shared_ptr<const AdjustEvents>();  // process-wide; never freed
    return *kept;
}

// The lookups return references, so a number without a token needs a string that outlives the
// call; a temporary would dangle.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

const AdjustEvents& AdjustEvents::singleton() {
    auto& kept = Kept();
    if (!kept) {
        std::shared_ptr<const AdjustEvents> loaded = engine::Resources::Load<AdjustEvents>(RESOURCE_PATH);
        if (!loaded) {
            engine::Log::Warning(std::string("[AdjustEvents] ") + RESOURCE_PATH +
                                 " is missing or unreadable; attribution events are not reported");
            // The substitute is kept like a loaded asset, so later calls neither try the load
            // again nor repeat the warning until Unload is called.
            loaded = std::make_shared<AdjustEvents>();
        }
        kept = std::move(loaded);
    }
    return *kept;
}

// References obtained earlier from singleton() or the lookups must not be used after this, as the
// object may be freed with this pointer.
void AdjustEvents::Unload() {
    Kept().reset();
}

// Stage 2 gives level_2_start; stage 0, a negative one or 4 gives the empty string. A caller
// cannot tell a stage without a token from a field left empty in the asset, and both mean there is
// nothing to report.
const std::string& AdjustEvents::LevelStart(int stage) const {
    switch (stage) {
        case 1:
            return level_1_start;
        case 2:
            return level_2_start;
        case 3:
            return level_3_start;
        default:
            return Empty();
    }
}

// Only exact stages match, with no rounding down to the last milestone: 20 gives level_20_end,
// while 11, 25 and 101 give the empty string.
const std::string& AdjustEvents::LevelEnd(int stage) const {
    switch (stage) {
        case 1:
            return level_1_end;
        case 2:
            return level_2_end;
        case 3:
            return level_3_end;
        case 4:
            return level_4_end;
        case 5:
            return level_5_end;
        case 6:
            return level_6_end;
        case 7:
            return level_7_end;
        case 8:
            return level_8_end;
        case 9:
            return level_9_end;
        case 10:
            return level_10_end;
        case 20:
            return level_20_end;
        case 30:
            return level_30_end;
        case 40:
            return level_40_end;
        case 50:
            return level_50_end;
        case 60:
            return level_60_end;
        case 70:
            return level_70_end;
        case 80:
            return level_80_end;
        case 90:
            return level_90_end;
        case 100:
            return level_100_end;
        default:
            return Empty();
    }
}

// The count has to be passed at each single step. Counts of 1, 2, 3 yield a token, nothing, and a
// token, but a caller that jumps from 9 to 11 never gets ad_impression_10.
const std::string& AdjustEvents::AdImpression(int count) const {
    switch (count) {
        case 1:
            return ad_impression_1;
        case 3:
            return ad_impression_3;
        case 5:
            return ad_impression_5;
        case 10:
            return ad_impression_10;
        case 20:
            return ad_impression_20;
        case 30:
            return ad_impression_30;
        case 40:
            return ad_impression_40;
        case 50:
            return ad_impression_50;
        case 60:
            return ad_impression_60;
        case 70:
            return ad_impression_70;
        case 80:
            return ad_impression_80;
        case 90:
            return ad_impression_90;
        case 100:
            return ad_impression_100;
        default:
            return Empty();
    }
}

}  // namespace Quillnest::Core
