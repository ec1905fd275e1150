// Small save files: where they land and in what form, the refusals (empty or
// unsafe names, empty data), and what happens to a file that is there but cannot
// be used: it is moved aside, never written over, and the backup is read instead.
#include "data/profile/FileSaveUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "ProfileTestSupport.h"
#include "engine/AtomicFile.h"
#include "support/CaseName.h"

namespace {

using Quillnest::Core::FileLoadStatus;
using Quillnest::Core::FileSaveUtil;
using namespace profile_test;

// Adds nothing to the folder fixture; it only gives the tests without parameters a suite of their
// own.
class FileSaveUtilTest : public ProfileFolderTest {};

// One combination of the two independent encoding switches, with the file name and the bytes it
// must lead to.
struct Form {
    bool encodeName;
    bool encodeData;
    const char* fileOnDisk;
    const char* contentOnDisk;
};

class FileSaveUtilForms : public ProfileFolderTest, public ::testing::WithParamInterface<Form> {};

// Looks at the raw file before loading it, because a Save and a Load that were wrong in the same
// way would still agree with each other.
TEST_P(FileSaveUtilForms, WritesTheSchemeAndReadsItBack) {
    const Form f = GetParam();
    ASSERT_TRUE(FileSaveUtil::Save("shop_pm", "{\"p\":[]}", f.encodeName, f.encodeData));
    EXPECT_EQ(Slurp(dir_ / f.fileOnDisk), f.contentOnDisk);
    EXPECT_EQ(FileSaveUtil::Load("shop_pm", f.encodeName, f.encodeData), "{\"p\":[]}");
}

// The encoded form is Base64 over UTF-16 with the low byte first. "shop_pm" has 7 characters, so
// 14 bytes, so 20 Base64 characters with one "=" at the end. These strings fix the format on disk:
// if they have to change, existing saves are no longer found or read.
INSTANTIATE_TEST_SUITE_P(FileSaveUtil, FileSaveUtilForms,
                         ::testing::Values(Form{true, true,
                                                "cwBoAG8AcABfAHAAbQA=", "ewAiAHAAIgA6AFsAXQB9AA=="},
                                           Form{true, false, "cwBoAG8AcABfAHAAbQA=", "{\"p\":[]}"},
                                           Form{false, true, "shop_pm", "ewAiAHAAIgA6AFsAXQB9AA=="},
                                           Form{false, false, "shop_pm", "{\"p\":[]}"}),
                         [](const auto& info) {
                             return testing_support::CaseName(
                                 info.index, info.param.encodeName ? "encodedName" : "plainName",
                                 info.param.encodeData ? "encodedData" : "plainData");
                         });

// The backup sits beside the file, with ".bak" added to its name on disk, and holds the content
// from before the latest save.
TEST_F(FileSaveUtilTest, SaveKeepsThePreviousVersionAsBackup) {
    ASSERT_TRUE(FileSaveUtil::Save("shop_pm", "first", false, false));
    ASSERT_TRUE(FileSaveUtil::Save("shop_pm", "second", false, false));
    EXPECT_EQ(Slurp(dir_ / "shop_pm"), "second");
    EXPECT_EQ(Slurp(dir_ / "shop_pm.bak"), "first");
}

TEST_F(FileSaveUtilTest, EmptyNamesAreRefusedWithTheirMessages) {
    EXPECT_FALSE(FileSaveUtil::Save("", "data", true, true));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Quillnest.Core.FileSaveUtil.Save] 파일명이 비어있습니다."));
    EXPECT_EQ(FileSaveUtil::Load("", true, true), "");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Quillnest.Core.FileSaveUtil.Load] 파일명이 비어있습니다."));
}

// The bytes are compared as well as the loaded text, since Load could also have returned the right
// text from a backup.
TEST_F(FileSaveUtilTest, EmptyDataIsRefusedAndTheSaveOnDiskSurvives) {
    ASSERT_TRUE(FileSaveUtil::Save("shop_pm", "owned items", true, true));
    const std::string before = Slurp(dir_ / "cwBoAG8AcABfAHAAbQA=");

    EXPECT_FALSE(FileSaveUtil::Save("shop_pm", "", true, true));
    EXPECT_TRUE(
        Logged(engine::LogLevel::Warning, "[Quillnest.Core.FileSaveUtil.Save] 저장할 정보가 비어있습니다."));
    EXPECT_EQ(Slurp(dir_ / "cwBoAG8AcABfAHAAbQA="), before);
    EXPECT_EQ(FileSaveUtil::Load("shop_pm", true, true), "owned items");
}

// `encodeName` matters here because a name that is harmless as written can gain a separator once
// it is encoded.
struct UnsafeName {
    const char* name;
    bool encodeName;
};

class FileSaveUtilUnsafeNames : public ProfileFolderTest, public ::testing::WithParamInterface<UnsafeName> {};

TEST_P(FileSaveUtilUnsafeNames, NeverWriteOutsideTheDataFolder) {
    const UnsafeName n = GetParam();
    fs::create_directories(dir_ / "inner");
    const fs::path inner = dir_ / "inner";
    // The data folder is moved one level down, so that a file written to "../escaped" would land
    // in dir_, where the last check can see it.
    engine::DataPaths::SetPersistent(inner);

    // The refusal shows in three ways: an empty path, false from Save, and Unreadable, not Absent,
    // from Read.
    EXPECT_TRUE(FileSaveUtil::PathOf(n.name, n.encodeName).empty());
    EXPECT_FALSE(FileSaveUtil::Save(n.name, "payload", n.encodeName, false));
    EXPECT_EQ(FileSaveUtil::Read(n.name, n.encodeName, false).status, FileLoadStatus::Unreadable);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Quillnest.Core.FileSaveUtil.Save]"));
    // Nothing was created anywhere: not in the data folder, not beside it.
    EXPECT_TRUE(fs::is_empty(inner));
    EXPECT_EQ(FilesStartingWith("").size(), 1u);  // only "inner"
}

INSTANTIATE_TEST_SUITE_P(
    FileSaveUtil, FileSaveUtilUnsafeNames,
    ::testing::Values(UnsafeName{"../escaped", false}, UnsafeName{"a/b", false}, UnsafeName{"..", false},
                      UnsafeName{".", false}, UnsafeName{"a\\b", false},
                      // U+00FF encodes to "/wA=": the encoded name itself has a separator.
                      UnsafeName{"\xC3\xBF", true}),
    [](const auto& info) {
        return testing_support::CaseName(info.index, info.param.name,
                                         info.param.encodeName ? "encoded" : "plain");
    });

// Having no save yet is a normal state, so nothing at the level of a warning or above may be
// logged.
TEST_F(FileSaveUtilTest, AbsentFileIsAbsentAndSilent) {
    const auto result = FileSaveUtil::Read("shop_pm", true, true);
    EXPECT_EQ(result.status, FileLoadStatus::Absent);
    EXPECT_EQ(FileSaveUtil::Load("shop_pm", true, true), "");
    EXPECT_EQ(CountAtLeast(engine::LogLevel::Warning), 0u);
}

// Two saves are needed: the second one turns "good" into the backup. Spit then replaces only the
// main file, so "newer" is gone and "good" is the best that is left.
TEST_F(FileSaveUtilTest, UndecodableFileIsMovedAsideWithItsBytesAndTheBackupIsRead) {
    ASSERT_TRUE(FileSaveUtil::Save("shop_pm", "good", true, true));
    ASSERT_TRUE(FileSaveUtil::Save("shop_pm", "newer", true, true));
    const fs::path path = dir_ / "cwBoAG8AcABfAHAAbQA=";
    Spit(path, "not base64 at all!");

    const auto result = FileSaveUtil::Read("shop_pm", true, true);
    EXPECT_EQ(result.status, FileLoadStatus::Ok);
    EXPECT_TRUE(result.fromBackup);
    EXPECT_EQ(result.text, "good");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[FileSaveUtil - Load]"));

    // Reading the backup does not put it back in place of the main file; the path stays free until
    // the next save.
    EXPECT_FALSE(fs::exists(path));
    const auto aside = FilesStartingWith("cwBoAG8AcABfAHAAbQA=.broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Slurp(aside[0]), "not base64 at all!");
}

// The file was saved only once, so there is no backup to fall back on and the rejection by
// `isWhole` ends as Unreadable. The rejected file is moved aside just like one that cannot be
// decoded.
TEST_F(FileSaveUtilTest, ContentTheCallerRejectsCountsAsUnreadable) {
    ASSERT_TRUE(FileSaveUtil::Save("shop_pm", "half a docu", false, false));
    const auto isWhole = [](const std::string& text) { return text == "whole"; };

    const auto result = FileSaveUtil::Read("shop_pm", false, false, isWhole);
    EXPECT_EQ(result.status, FileLoadStatus::Unreadable);
    EXPECT_EQ(FilesStartingWith("shop_pm.broken-").size(), 1u);
}

// The text is plain while the read expects encoded data, so every round fails and moves one more
// copy aside. The loop has to run more often than KEPT_BROKEN_COPIES, or no copy would have to be
// dropped.
TEST_F(FileSaveUtilTest, AFileThatBreaksAtEveryStartKeepsOnlyTheNewestCopies) {
    for (int start = 0; start < 8; ++start) {
        Spit(dir_ / "shop_pm", "not base64: start " + std::to_string(start));
        EXPECT_EQ(FileSaveUtil::Read("shop_pm", false, true).status, FileLoadStatus::Unreadable);
    }
    const auto aside = FilesStartingWith("shop_pm.broken-");
    EXPECT_EQ(aside.size(), static_cast<size_t>(engine::AtomicFile::KEPT_BROKEN_COPIES));
    // Checks the content of the copies, so the test does not depend on how they are named or in
    // which order they are listed.
    bool newestKept = false;
    for (const auto& copy : aside) newestKept = newestKept || Slurp(copy) == "not base64: start 7";
    EXPECT_TRUE(newestKept);
}

// The folder is not empty, so it could not be deleted like a file; it is moved aside whole. That
// frees the name, which is why the save at the end succeeds.
TEST_F(FileSaveUtilTest, FolderInPlaceOfTheFileIsUnreadableNotAbsent) {
    fs::create_directories(dir_ / "shop_pm" / "inside");
    EXPECT_EQ(FileSaveUtil::Read("shop_pm", false, false).status, FileLoadStatus::Unreadable);
    EXPECT_FALSE(fs::exists(dir_ / "shop_pm"));
    EXPECT_EQ(FilesStartingWith("shop_pm.broken-").size(), 1u);
    EXPECT_TRUE(FileSaveUtil::Save("shop_pm", "fresh", false, false));
}

// A backup without its main file counts as Ok, not Absent; `fromBackup` is how a caller can tell
// that the text is the older version.
TEST_F(FileSaveUtilTest, MissingFileWithABackupReadsTheBackup) {
    Spit(dir_ / "shop_pm.bak", "kept");
    const auto result = FileSaveUtil::Read("shop_pm", false, false);
    EXPECT_EQ(result.status, FileLoadStatus::Ok);
    EXPECT_TRUE(result.fromBackup);
    EXPECT_EQ(result.text, "kept");
}

TEST_F(FileSaveUtilTest, UnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // A name so long that the ".broken-<stamp>" name for it exceeds the file-name
    // limit: the move aside fails even for a privileged user.
    const std::string name(240, 'p');
    Spit(dir_ / name, "player's only copy");
    // The check rejects any content, so the file counts as unreadable although its bytes are fine.
    EXPECT_EQ(FileSaveUtil::Read(name, false, false, [](const std::string&) { return false; }).status,
              FileLoadStatus::Unreadable);

    // As the old file could not be moved out of the way, the save has to fail: returning false is
    // the price for keeping the bytes that are there.
    EXPECT_FALSE(FileSaveUtil::Save(name, "new profile", false, false));
    EXPECT_EQ(Slurp(dir_ / name), "player's only copy");
}

}  // namespace
