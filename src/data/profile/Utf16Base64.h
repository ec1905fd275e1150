// The encoding of the game's small save files and of their names: the text as
// UTF-16 little-endian bytes (no byte-order mark), written as standard Base64.
// Profiles written by earlier versions of the game use exactly this scheme, so it
// must not change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quillnest::Core::ExtensionMethod {

// UTF-8 text to Base64 of its UTF-16LE bytes. Invalid UTF-8 sequences are encoded
// as U+FFFD rather than dropped, so the length of what was there stays visible.
std::string EncodeToBase64(std::string_view text);

// The reverse, back to UTF-8. Nothing when the input is not Base64 (white space is
// allowed between characters, as hand-edited files often end with a newline), or
// when it decodes to an odd number of bytes (a cut-off file). An unpaired surrogate
// reads as U+FFFD.
std::optional<std::string> TryDecodeFromBase64(std::string_view base64);

// TryDecodeFromBase64, with the empty string for input that does not decode.
std::string DecodeFromBase64(std::string_view base64);

}  // namespace Quillnest::Core::ExtensionMethod
