// Reads RIFF/WAVE files into clips: integer PCM of 8, 16, 24 or 32 bits and
// float PCM of 32 or 64 bits, plain or in the extensible header.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clip, or null with `error` saying what is wrong with the bytes. A data
// chunk cut short by the end of the file keeps the whole frames it has.
std::shared_ptr<AudioClip> ReadWav(std::string name, std::string_view bytes, std::string& error);
// The same checks now, with the samples decoded from the kept bytes the first
// time the clip's data is asked for (the same samples ReadWav gives).
std::shared_ptr<AudioClip> ReadWavDecodedOnUse(std::string name, std::string bytes, std::string& error);

}  // namespace engine
