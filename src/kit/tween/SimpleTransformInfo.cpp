/*
 * Registers the pose marker as a reflected engine type, exposing its key field.
 */
#include "kit/tween/SimpleTransformInfo.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleTF::SimpleTransformInfo,
                     "Quillnest::Util::SimpleTF::SimpleTransformInfo") {
    type.Field("Key", &Quillnest::Util::SimpleTF::SimpleTransformInfo::Key);
}
