/*
 * Registers the text column of a RemoteConfig row with reflection, beside the base columns.
 */
#include "data/statics/RemoteConfig.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Statics::RemoteConfig, "Quillnest::Statics::RemoteConfig") {
    type.Base<Quillnest::Statics::Data>().Field("value", &Quillnest::Statics::RemoteConfig::value);
}
