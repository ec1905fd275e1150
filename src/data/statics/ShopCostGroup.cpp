/*
 * Registers the price column of a ShopCostGroup row with reflection, beside the base columns.
 */
#include "data/statics/ShopCostGroup.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Statics::ShopCostGroup, "Quillnest::Statics::ShopCostGroup") {
    type.Base<Quillnest::Statics::Data>().Field("cost", &Quillnest::Statics::ShopCostGroup::cost);
}
