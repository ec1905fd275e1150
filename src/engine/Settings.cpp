#include "engine/Settings.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <variant>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/QuotedPath.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

struct SettingsState {
    // Recursive: a log subscriber run from inside Open or Save may read a setting.
    std::recursive_mutex mutex;
    Store values;
    fs::path file;
    bool dirty = false;
};

// Batches open on this thread, and whether a save was asked for inside them.
thread_local int tBatchDepth = 0;
thread_local bool tBatchWantsSave = false;

SettingsState& State() {
    static SettingsState* state = new SettingsState();  // never destroyed, like the reference store
    return *state;
}

json FloatToJson(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Widened to double, which nlohmann prints with 17 significant digits: it reads
    // back to the same double, and so narrows back to the same float.
    return static_cast<double>(v);
}

std::optional<float> FloatFromJson(const json& v) {
    if (v.is_number()) return static_cast<float>(v.get<double>());
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::string Serialize(const Store& values) {
    json doc = json::object();
    for (const auto& [key, value] : values) {
        json entry;
        if (const int* i = std::get_if<int>(&value)) {
            entry = {{"t", "i"}, {"v", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            entry = {{"t", "f"}, {"v", FloatToJson(*f)}};
        } else {
            entry = {{"t", "s"}, {"v", std::get<std::string>(value)}};
        }
        doc[key] = std::move(entry);
    }
    // Invalid UTF-8 in a key or string cannot be JSON: it is replaced rather than
    // losing the whole save to an exception.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<Value> EntryValue(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto t = entry.find("t");
    auto v = entry.find("v");
    if (t == entry.end() || v == entry.end() || !t->is_string()) return std::nullopt;
    const auto& type = t->get_ref<const std::string&>();
    if (type == "i") {
        if (!v->is_number_integer()) return std::nullopt;
        if (v->is_number_unsigned()) {
            auto u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return Value(static_cast<int>(u));
        }
        auto i = v->get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return Value(static_cast<int>(i));
    }
    if (type == "f") {
        if (auto f = FloatFromJson(*v)) return Value(*f);
        return std::nullopt;
    }
    if (type == "s") {
        if (!v->is_string()) return std::nullopt;
        return Value(v->get<std::string>());
    }
    return std::nullopt;
}

// Parses a settings document. Only a document that is not a JSON object counts as
// corrupt; a single malformed entry is skipped with its own log line.
std::optional<Store> Parse(const std::string& bytes, const fs::path& source, std::string& error) {
    json doc = json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Store values;
    for (const auto& [key, entry] : doc.items()) {
        if (auto v = EntryValue(entry)) {
            values.emplace(key, std::move(*v));
        } else {
            Log::Warning("[Settings.Open] skipped malformed entry '" + key + "' in " + Quoted(source));
        }
    }
    return values;
}

// Loads one file (the main file or its backup). Returns the store when it read;
// moves the file aside when it is there but unusable.
std::optional<Store> LoadOne(const fs::path& path, bool& absent) {
    absent = false;
    AtomicFile::ReadResult r = AtomicFile::Read(path);
    if (r.status == AtomicFile::ReadStatus::Absent) {
        absent = true;
        return std::nullopt;
    }
    std::string error = "cannot be read";
    if (r.status == AtomicFile::ReadStatus::Ok) {
        if (auto values = Parse(r.bytes, path, error)) return values;
    }
    Log::Error("[Settings.Open] settings file " + Quoted(path) + " is " +
               (r.status == AtomicFile::ReadStatus::Ok ? "corrupt (" + error + ")" : error) +
               "; moving it aside");
    AtomicFile::MoveAside(path);
    return std::nullopt;
}

bool SaveLocked(SettingsState& s) {
    if (!s.dirty || s.file.empty()) return true;
    // AtomicFile logs the failure with its reason; the store stays dirty.
    if (!AtomicFile::Write(s.file, Serialize(s.values))) return false;
    s.dirty = false;
    return true;
}

template <class T>
void SetValue(std::string_view key, T v) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), Value(std::move(v)));
    } else {
        const T* old = std::get_if<T>(&it->second);
        // Bitwise for floats, so that -0 and NaN payloads are stored as given.
        if constexpr (std::is_same_v<T, float>) {
            if (old && std::memcmp(old, &v, sizeof v) == 0) return;
        } else {
            if (old && *old == v) return;
        }
        it->second = Value(std::move(v));
    }
    s.dirty = true;
}

template <class T, class D>
T GetValue(std::string_view key, D def) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return T(def);
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return T(def);
}

}  // namespace

void Settings::Open(const fs::path& file) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.file.empty()) {
        Close();
    } else if (!s.values.empty()) {
        Log::Warning("[Settings.Open] " + std::to_string(s.values.size()) + " settings set before opening " +
                     Quoted(file) + " are replaced by the file's");
        s.values.clear();
    }

    s.file = file;
    bool absent = false;
    if (auto values = LoadOne(file, absent)) {
        s.values = std::move(*values);
        s.dirty = false;
        return;
    }
    const fs::path bak = AtomicFile::BackupPath(file);
    bool bakAbsent = false;
    if (auto values = LoadOne(bak, bakAbsent)) {
        s.values = std::move(*values);
        // Written back on the next Save so the main file exists again; the backup
        // itself is left as it is until then.
        s.dirty = true;
        Log::Warning("[Settings.Open] settings restored from the backup " + Quoted(bak));
        return;
    }
    if (!absent)
        Log::Warning("[Settings.Open] no usable backup of " + Quoted(file) +
                     "; starting with empty settings");
}

void Settings::Close() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    if (!SaveLocked(s))
        Log::Error("[Settings.Close] settings changes since the last save are lost: " + Quoted(s.file) +
                   " could not be written");
    s.values.clear();
    s.file.clear();
    s.dirty = false;
}

fs::path Settings::File() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.file;
}

bool Settings::HasKey(std::string_view key) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

void Settings::DeleteKey(std::string_view key) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Settings::DeleteAll() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

int Settings::GetInt(std::string_view key, int def) {
    return GetValue<int>(key, def);
}
void Settings::SetInt(std::string_view key, int v) {
    SetValue<int>(key, v);
}
float Settings::GetFloat(std::string_view key, float def) {
    return GetValue<float>(key, def);
}
void Settings::SetFloat(std::string_view key, float v) {
    SetValue<float>(key, v);
}
std::string Settings::GetString(std::string_view key, std::string_view def) {
    return GetValue<std::string>(key, def);
}
void Settings::SetString(std::string_view key, std::string_view v) {
    SetValue<std::string>(key, std::string(v));
}

bool Settings::Save() {
    if (tBatchDepth > 0) {
        tBatchWantsSave = true;
        return true;
    }
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    return SaveLocked(s);
}

Settings::SaveBatch::SaveBatch() {
    ++tBatchDepth;
}

Settings::SaveBatch::~SaveBatch() {
    if (--tBatchDepth > 0 || !tBatchWantsSave) return;
    tBatchWantsSave = false;
    // A failed write is logged by AtomicFile and leaves the store dirty for the next save.
    Save();
}

bool Settings::IsDirty() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.dirty;
}

}  // namespace engine
