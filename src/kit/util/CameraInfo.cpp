/*
 * Registers the camera viewpoint component with the engine's reflection, along with its one field.
 */
#include "kit/util/CameraInfo.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleCC::CameraInfo, "Quillnest::Util::SimpleCC::CameraInfo") {
    type.Field("_fieldOfView", &Quillnest::Util::SimpleCC::CameraInfo::_fieldOfView);
}
