// Clips described by a small JSON file instead of recorded audio, so the game
// has audible placeholder sounds (and tests have clips of exact lengths)
// without shipping sample data:
//
//   { "seconds": 0.25, "tone": "sine", "toneHz": 660, "gain": 0.5,
//     "sampleRate": 44100, "channels": 1 }
//
// "tone" is sine, square, triangle, saw or silence (default sine, 440 Hz, gain
// 0.5, 44100 Hz, mono). With "stub": true the clip has the length and format
// but no samples, like a clip whose audio only the front end decodes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clip, or null with `error` naming the field that is wrong.
std::shared_ptr<AudioClip> ToneClipFromJson(std::string name, std::string_view json, std::string& error);

}  // namespace engine
