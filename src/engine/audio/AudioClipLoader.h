// Loads clips by resource path ("Sounds/SFX/hit"), for Resources::Load<AudioClip>
// and {"asset": ...} fields. The first file found wins, in this order: a
// ".wav" (decoded here), an ".ogg" (a stub with its real length; the front end
// decodes it), then a JSON tone description (see ToneClip.h) from a ".json"
// file or in-memory text. A missing path is null; a broken file is null and
// one error line naming the path.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

}  // namespace engine
