/*
 * Registers the named curve's two fields with the engine's reflection under their own names.
 */
#include "kit/tween/CurveInfo.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleTF::CurveInfo, "Quillnest::Util::SimpleTF::CurveInfo") {
    type.Field("Key", &Quillnest::Util::SimpleTF::CurveInfo::Key)
        .Field("Curve", &Quillnest::Util::SimpleTF::CurveInfo::Curve);
}
