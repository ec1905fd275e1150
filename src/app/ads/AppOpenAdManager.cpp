/*
 * Registers the app-open component with the engine under its qualified name.
 */
#include "app/ads/AppOpenAdManager.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Ads::AppOpenAdManager, "Quillnest::Ads::AppOpenAdManager") {}
