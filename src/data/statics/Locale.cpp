/*
 * Registers the language columns of a Locale row by name with the reflection layer, on top of what
 * the base Data registers. The text column "id_" is separate from the numeric `id` that rows
 * inherit.
 */
#include "data/statics/Locale.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Statics::Locale, "Quillnest::Statics::Locale") {
    using Quillnest::Statics::Locale;
    type.Base<Quillnest::Statics::Data>()
        .Field("en", &Locale::en)
        .Field("zh_simp", &Locale::zh_simp)
        .Field("zh_trad", &Locale::zh_trad)
        .Field("ja", &Locale::ja)
        .Field("ko", &Locale::ko)
        .Field("de", &Locale::de)
        .Field("fr", &Locale::fr)
        .Field("es", &Locale::es)
        .Field("po", &Locale::po)
        .Field("ar", &Locale::ar)
        .Field("it", &Locale::it)
        .Field("tu", &Locale::tu)
        .Field("th", &Locale::th)
        .Field("id_", &Locale::id_);
}
