/*
 * Registers the columns of an Upgrade row with reflection, beside the base columns; `cost` is
 * bound as text, the other three as integers.
 */
#include "data/statics/Upgrade.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Statics::Upgrade, "Quillnest::Statics::Upgrade") {
    using Quillnest::Statics::Upgrade;
    type.Base<Quillnest::Statics::Data>()
        .Field("cost", &Upgrade::cost)
        .Field("level", &Upgrade::level)
        .Field("offline_reward", &Upgrade::offline_reward)
        .Field("start_level", &Upgrade::start_level);
}
