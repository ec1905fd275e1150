// The characters the game's own texts use, gathered from the documents in the
// asset folders (text tables, scenes and templates are JSON), so the UI font
// atlas holds them from the first frame instead of being rebuilt mid-play and
// instead of carrying whole scripts it never shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

// The non-ASCII characters of one JSON document, written out or as \uXXXX
// escapes, in the Basic Multilingual Plane (the atlas keeps 16-bit characters).
// Sorted, each once.
std::vector<uint32_t> CharactersInJson(std::string_view document);

// The same over every .json file under the folders (recursively). Unreadable
// files and missing folders are passed over.
std::vector<uint32_t> CharactersInShippedTexts(const std::vector<std::filesystem::path>& roots);

}  // namespace platform
