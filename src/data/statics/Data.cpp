/*
 * Registers id and key, the fields shared by the table rows.
 */
#include "data/statics/Data.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Statics::Data, "Quillnest::Statics::Data") {
    using Quillnest::Statics::Data;
    type.Field("id", &Data::id).Field("key", &Data::key);
}
