// The key-value settings store (the reference engine's player preferences): int,
// float and string values by key, kept in one JSON file, written atomically.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Each key keeps the type it was last set with: GetInt of a key set as a float or a
// string returns the default, as the reference store does. Without Open() the store
// lives in memory only. All members are thread-safe.
//
// File format: {"key": {"t": "i" | "f" | "s", "v": value}, ...}. Floats are written
// with enough digits to read back bit for bit; NaN and the infinities as the strings
// "nan", "inf", "-inf".
class Settings {
  public:
    // Saves and closes any open file, then loads this one. Absent: an empty store.
    // Unreadable or corrupt: moved aside (AtomicFile::MoveAside), logged, and the
    // backup tried. The file is remembered for Save.
    static void Open(const std::filesystem::path& file);
    // Saves if dirty and forgets the file; the store is then empty and in memory only.
    static void Close();
    static std::filesystem::path File();  // empty when in memory only

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int v);
    static float GetFloat(std::string_view key, float def = 0.f);
    static void SetFloat(std::string_view key, float v);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static void SetString(std::string_view key, std::string_view v);

    // Atomic write when dirty (true when clean, or in memory only: nothing to write).
    // False on failure, and the store stays dirty so a later Save can try again.
    static bool Save();
    static bool IsDirty();  // changed since the last load or successful save

    // While one is alive on a thread, Save() calls on that thread only note that a
    // save is wanted (and return true); the last batch to close writes the file once
    // if any was wanted. A start-up step that saves several markers in a row then
    // costs one write instead of one each. Saves from other threads are not held.
    class SaveBatch {
      public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };
};

}  // namespace engine
