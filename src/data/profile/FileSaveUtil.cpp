/*
 * Stores small text files through AtomicFile, with optional encoding of name and content. Saving
 * and reading both begin by resolving the name to a path inside the data folder. Reading tries the
 * file, then its backup, and moves aside whichever copy turns out unreadable. When moving fails,
 * the path is remembered in a process-wide set that Save consults, so a failed read can block
 * later saves to the same path.
 */
#include "data/profile/FileSaveUtil.h"

#include <optional>
#include <set>

#include "data/profile/Utf16Base64.h"
#include "engine/AtomicFile.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using engine::AtomicFile::ReadStatus;

namespace Quillnest::Core {
namespace {

constexpr const char* kSaveTag = "[Quillnest.Core.FileSaveUtil.Save] ";
constexpr const char* kLoadTag = "[Quillnest.Core.FileSaveUtil.Load] ";
constexpr const char* kSaveFailTag = "[FileSaveUtil - Save] ";
constexpr const char* kLoadFailTag = "[FileSaveUtil - Load] ";

// The explicit length 3 keeps the NUL character in the search set; built from the bare literal,
// the view would end before it.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string Quoted(const fs::path& p) {
    std::string out(1, '\'');
    out += p.string();
    out += '\'';
    return out;
}

// Refuses the names PathOf refuses, with the line the caller's operation owns.
std::optional<fs::path> CheckedPath(std::string_view fileName, bool useEncodeFileName, const char* tag) {
    // Tested apart from the path check so that an empty name gets its own message.
    if (fileName.empty()) {
        engine::Log::Error(std::string(tag) + "파일명이 비어있습니다.");
        return std::nullopt;
    }
    fs::path path = FileSaveUtil::PathOf(fileName, useEncodeFileName);
    if (path.empty()) {
        engine::Log::Error(std::string(tag) +
                           "데이터 폴더 안의 파일 이름 하나만 쓸 수 있습니다: " + std::string(fileName));
        return std::nullopt;
    }
    return path;
}

// One copy (the file or its backup), read and decoded; `why` says what went wrong.
struct CopyRead {
    ReadStatus status;
    std::string text;
    std::string why;
};

// The steps run in a fixed order: read, decode, then judge, so usable sees the decoded text.
// Failure at any step after the file was found counts as Unreadable, with a reason for the log. An
// empty usable accepts whatever was decoded.
CopyRead ReadCopy(const fs::path& path, bool useEncodeData,
                  const std::function<bool(const std::string&)>& usable) {
    engine::AtomicFile::ReadResult raw = engine::AtomicFile::Read(path);
    if (raw.status == ReadStatus::Absent) return {ReadStatus::Absent, {}, {}};
    if (raw.status == ReadStatus::Unreadable) return {ReadStatus::Unreadable, {}, "cannot read the file"};
    std::string text = std::move(raw.bytes);
    if (useEncodeData) {
        std::optional<std::string> decoded = ExtensionMethod::TryDecodeFromBase64(text);
        if (!decoded) return {ReadStatus::Unreadable, {}, "the content is not Base64 of UTF-16 text"};
        text = std::move(*decoded);
    }
    if (usable && !usable(text)) return {ReadStatus::Unreadable, {}, "the content is not a valid document"};
    return {ReadStatus::Ok, std::move(text), {}};
}

// Unreadable files that could not be moved aside. A save over one of them would
// destroy what the player had, so saves to these paths are refused for the rest of
// the process (the next start tries again).
std::set<fs::path>& KeptInPlace() {
    // Allocated once and not freed, so the set stays usable while other statics are destroyed at
    // exit.
    static std::set<fs::path>* paths = new std::set<fs::path>();
    return *paths;
}

void ReportAndMoveAside(const fs::path& path, const std::string& why) {
    engine::Log::Error(std::string(kLoadFailTag) + "cannot load " + Quoted(path) + ": " + why);
    // An empty result means the file is still in its place, so its path is recorded to keep a
    // later save from replacing it.
    if (engine::AtomicFile::MoveAside(path).empty()) KeptInPlace().insert(path);
}

}  // namespace

fs::path FileSaveUtil::PathOf(std::string_view fileName, bool useEncodeFileName) {
    const std::string name =
        useEncodeFileName ? ExtensionMethod::EncodeToBase64(fileName) : std::string(fileName);
    // The check runs on the encoded name, the one that reaches the disk. Base64 can produce '/',
    // so a harmless-looking name may still be refused.
    if (!IsPlainName(name)) return {};
    return engine::DataPaths::Persistent() / name;
}

bool FileSaveUtil::Save(std::string_view fileName, std::string_view data, bool useEncodeFileName,
                        bool useEncodeData) {
    const std::optional<fs::path> path = CheckedPath(fileName, useEncodeFileName, kSaveTag);
    if (!path) return false;
    if (data.empty()) {
        engine::Log::Warning(std::string(kSaveTag) + "저장할 정보가 비어있습니다.");
        return false;
    }
    // Must come before the write, which would replace the content this set protects.
    if (KeptInPlace().count(*path) != 0) {
        engine::Log::Error(std::string(kSaveFailTag) + "not saving over " + Quoted(*path) +
                           ": it could not be read nor moved aside, and would be lost");
        return false;
    }
    const std::string bytes = useEncodeData ? ExtensionMethod::EncodeToBase64(data) : std::string(data);
    if (!engine::AtomicFile::Write(*path, bytes)) {
        // The reason is already in the line AtomicFile wrote; this one names the save.
        engine::Log::Error(std::string(kSaveFailTag) + "cannot save " + Quoted(*path) + " (" +
                           std::string(fileName) + "); the previous file is unchanged");
        return false;
    }
    return true;
}

FileLoadResult FileSaveUtil::Read(std::string_view fileName, bool useEncodeFileName, bool useEncodeData,
                                  const std::function<bool(const std::string&)>& usable) {
    const std::optional<fs::path> path = CheckedPath(fileName, useEncodeFileName, kLoadTag);
    // A refused name is reported as Unreadable, though no file was touched.
    if (!path) return {FileLoadStatus::Unreadable, {}, false};

    CopyRead current = ReadCopy(*path, useEncodeData, usable);
    if (current.status == ReadStatus::Ok) return {FileLoadStatus::Ok, std::move(current.text), false};
    // An absent file is not logged here; it goes straight on to the backup.
    if (current.status == ReadStatus::Unreadable) ReportAndMoveAside(*path, current.why);

    const fs::path backupPath = engine::AtomicFile::BackupPath(*path);
    CopyRead backup = ReadCopy(backupPath, useEncodeData, usable);
    if (backup.status == ReadStatus::Ok) {
        engine::Log::Warning(std::string(kLoadFailTag) + "read " + Quoted(*path) + " from its backup");
        return {FileLoadStatus::Ok, std::move(backup.text), true};
    }
    if (backup.status == ReadStatus::Unreadable) ReportAndMoveAside(backupPath, backup.why);

    // Absent requires both copies to be missing. With no main file but a damaged backup the result
    // is Unreadable, so a caller does not mistake lost data for a first start.
    const bool nothingThere = current.status == ReadStatus::Absent && backup.status == ReadStatus::Absent;
    return {nothingThere ? FileLoadStatus::Absent : FileLoadStatus::Unreadable, {}, false};
}

std::string FileSaveUtil::Load(std::string_view fileName, bool useEncodeFileName, bool useEncodeData) {
    // Passes no usable test, so content is rejected just for failing to read or decode. Unreadable
    // copies are still moved aside, as in Read.
    FileLoadResult result = Read(fileName, useEncodeFileName, useEncodeData);
    return result.status == FileLoadStatus::Ok ? std::move(result.text) : std::string();
}

}  // namespace Quillnest::Core
