// Settings: per-key types, the dirty flag, values surviving a restart of the store,
// and the recovery paths for corrupt or unreadable files. Also the data folder the
// store's file lives in.
#include "engine/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Exercises a settings store reached through static calls, so the tests share one store and the
// fixture closes it before and after each. Values enter through typed setters, reach the disk
// through Save, Close or opening another file, and come back through Open. The tests then look at
// the getters, the dirty flag, the bytes on disk and the log lines the fixture gathers. Damaged
// files are written straight to disk before Open to drive the recovery paths. Floats are compared
// by their bits because == takes -0 and 0 as equal. The data folder tests build on the same
// fixture and restore the environment afterwards.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = dir_ / "settings.json";
        Log::SetConsoleOutput(false);
        sub_ = Log::Subscribe([this](const LogEntry& e) { log_.push_back(e); });
        // Empties the shared store, so a test that never calls Open starts with no file and no
        // keys.
        Settings::Close();
    }
    void TearDown() override {
        // Close may still write unsaved values, so it runs while the scratch folder exists. The
        // subscription captures this and has to end before the fixture is destroyed.
        Settings::Close();
        Log::Unsubscribe(sub_);
        Log::SetConsoleOutput(true);
    }
    // Close writes pending changes and empties the store, and Open reads the file again, so
    // whatever a test finds afterwards came from the disk.
    void Restart() {
        Settings::Close();
        Settings::Open(file_);
    }
    // The moved-aside copies of the settings file (or its backup) in the folder.
    std::vector<fs::path> Broken() const {
        std::vector<fs::path> out;
        // Goes by name alone, so a folder that was moved aside counts just like a file.
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".broken-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    size_t Count(LogLevel level) const {
        size_t n = 0;
        for (const auto& e : log_) n += e.level == level;
        return n;
    }
    testing_support::ScratchDir scratch_{"settings"};
    // Refers into scratch_, which must stay declared above it: members are initialised in order of
    // declaration.
    const fs::path& dir_ = scratch_.path();
    fs::path file_;
    int sub_ = 0;
    std::vector<LogEntry> log_;
};

TEST_F(SettingsTest, InMemoryStoreWithoutOpen) {
    EXPECT_TRUE(Settings::File().empty());
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_EQ(Settings::GetInt("a"), 0);
    EXPECT_EQ(Settings::GetInt("a", 7), 7);
    EXPECT_EQ(Settings::GetFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(Settings::GetString("a", "def"), "def");
    Settings::SetInt("a", 3);
    EXPECT_TRUE(Settings::HasKey("a"));
    EXPECT_EQ(Settings::GetInt("a"), 3);
    EXPECT_TRUE(Settings::IsDirty());
    EXPECT_TRUE(Settings::Save());  // nowhere to write: nothing fails
    // With no file behind the store, closing it drops the values for good.
    Settings::Close();
    EXPECT_FALSE(Settings::HasKey("a"));
}

// The getters do not convert between types. Reading the int 5 with GetFloat gives the default -1,
// not 5.
TEST_F(SettingsTest, EachKeyKeepsItsType) {
    Settings::SetInt("i", 5);
    Settings::SetFloat("f", 2.5f);
    Settings::SetString("s", "text");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults: -1, -1.f, "def" whenever the stored type differs.
    const Case cases[] = {
        {"i", 5, -1.f, "def"},
        {"f", -1, 2.5f, "def"},
        {"s", -1, -1.f, "text"},
        {"missing", -1, -1.f, "def"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Settings::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(Settings::GetFloat(c.key, -1.f), c.asFloat) << c.key;
        EXPECT_EQ(Settings::GetString(c.key, "def"), c.asString) << c.key;
    }
    // Setting another type replaces the value and its type.
    Settings::SetString("i", "now text");
    // A key holds one entry whatever its type, so the old number is gone and the int getter falls
    // back to its default.
    EXPECT_EQ(Settings::GetInt("i", -1), -1);
    EXPECT_EQ(Settings::GetString("i"), "now text");
}

TEST_F(SettingsTest, DirtyFlagFollowsRealChanges) {
    Settings::Open(file_);
    EXPECT_FALSE(Settings::IsDirty());
    Settings::DeleteKey("nothing");
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::IsDirty());  // nothing changed
    Settings::SetInt("a", 1);
    EXPECT_TRUE(Settings::IsDirty());
    ASSERT_TRUE(Settings::Save());
    EXPECT_FALSE(Settings::IsDirty());
    Settings::SetInt("a", 1);  // same value
    EXPECT_FALSE(Settings::IsDirty());
    Settings::SetFloat("a", 1.f);  // same number, other type
    EXPECT_TRUE(Settings::IsDirty());
    ASSERT_TRUE(Settings::Save());
    // The key is gone from memory at once, but the saved file still has it, so the store counts as
    // changed.
    Settings::DeleteKey("a");
    EXPECT_TRUE(Settings::IsDirty());
    EXPECT_FALSE(Settings::HasKey("a"));
}

TEST_F(SettingsTest, CleanStoreWritesNoFile) {
    Settings::Open(file_);
    // Success here means there was nothing to write, as the missing file below confirms.
    EXPECT_TRUE(Settings::Save());
    Settings::Close();
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_TRUE(log_.empty());  // an absent file is a fresh start, not a problem
}

TEST_F(SettingsTest, DeleteAllEmptiesTheStoreAndTheFile) {
    Settings::Open(file_);
    Settings::SetInt("a", 1);
    Settings::SetString("b", "x");
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_FALSE(Settings::HasKey("b"));
    Restart();
    EXPECT_FALSE(Settings::HasKey("a"));
}

TEST_F(SettingsTest, ValuesSurviveARestart) {
    // Chosen for what a text format can lose: 0.1 and 1/3 have no exact binary form, -0 needs its
    // sign kept, and JSON has no number for the infinities. 16777217 is 2^24 + 1, which a float
    // cannot hold, so it is already 16777216 before it is stored.
    const float floats[] = {0.1f,
                            -0.f,
                            1.f / 3.f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.f,
                            123456.789f};
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // The explicit length 10 keeps the embedded nul (3 + 1 + 6 characters). Without it the string
    // would end at "nul".
    const std::string strings[] = {"", "plain", "quote \" backslash \\ newline \n tab \t", "한글 설정",
                                   std::string("nul\0inside", 10)};

    Settings::Open(file_);
    for (size_t i = 0; i < std::size(floats); ++i) Settings::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) Settings::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i) Settings::SetString("s" + std::to_string(i), strings[i]);
    // Kept out of the table because only being a NaN has to survive, not its exact bits.
    Settings::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Settings::SetInt("키", 42);
    Restart();

    // Reading values from the file does not count as changing them.
    EXPECT_FALSE(Settings::IsDirty());
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The default is no value from the table, so a lost key cannot pass as a stored one. The
        // int and string loops below do the same with 7 and "?".
        float got = Settings::GetFloat("f" + std::to_string(i), 999.f);
        EXPECT_TRUE(SameBits(got, floats[i])) << i << ": " << got << " vs " << floats[i];
    }
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(Settings::GetInt("i" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(Settings::GetString("s" + std::to_string(i), "?"), strings[i]) << i;
    EXPECT_TRUE(std::isnan(Settings::GetFloat("nan")));
    EXPECT_EQ(Settings::GetInt("키"), 42);
    EXPECT_TRUE(log_.empty());
}

TEST_F(SettingsTest, FileIsOneJsonObjectOfTypedEntries) {
    Settings::Open(file_);
    Settings::SetInt("count", 5);
    Settings::SetFloat("volume", 0.5f);
    Settings::SetString("name", "kes");
    ASSERT_TRUE(Settings::Save());
    auto doc = nlohmann::json::parse(ReadFileBytes(file_));
    // Parsed documents are compared, not text, so key order and spacing are free to differ.
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"count": {"t": "i", "v": 5},
                                             "volume": {"t": "f", "v": 0.5},
                                             "name": {"t": "s", "v": "kes"}})"));
}

TEST_F(SettingsTest, OpeningAnotherFileSavesTheFirst) {
    Settings::Open(file_);
    Settings::SetInt("a", 1);
    const fs::path other = dir_ / "other.json";
    // Acts as a close of the first file: a=1 is written there without a Save call, and the new
    // file starts without it.
    Settings::Open(other);
    EXPECT_EQ(Settings::File(), other);
    EXPECT_FALSE(Settings::HasKey("a"));
    Settings::Open(file_);
    EXPECT_EQ(Settings::GetInt("a"), 1);
}

TEST_F(SettingsTest, CorruptFileIsMovedAsideAndTheBackupUsed) {
    Settings::Open(file_);
    Settings::SetInt("coins", 100);
    // The first write has no earlier file to keep, so a backup appears only with the second write
    // below.
    Restart();  // file: coins=100
    Settings::SetInt("coins", 250);
    Restart();  // file: coins=250, backup: coins=100
    ASSERT_EQ(Settings::GetInt("coins"), 250);
    // The store is clean after the restart, so nothing is pending that could later overwrite the
    // damage written next.
    Settings::Close();

    WriteFileBytes(file_, "{\"coins\": {\"t\": \"i\", \"v\": 2");  // cut short, as by a faulty disk
    // Cleared so that the error count below covers this one Open.
    log_.clear();
    Settings::Open(file_);
    EXPECT_EQ(Settings::GetInt("coins"), 100);
    EXPECT_TRUE(Settings::IsDirty());  // the main file is to be written again
    auto broken = Broken();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(ReadFileBytes(broken[0]), "{\"coins\": {\"t\": \"i\", \"v\": 2");  // kept for the user
    EXPECT_EQ(Count(LogLevel::Error), 1u);

    ASSERT_TRUE(Settings::Save());
    EXPECT_TRUE(fs::exists(file_));
    // The backup still holds the last good version until a real replacement.
    EXPECT_EQ(ReadFileBytes(AtomicFile::BackupPath(file_)), ReadFileBytes(file_));
    Restart();
    EXPECT_EQ(Settings::GetInt("coins"), 100);
}

TEST_F(SettingsTest, CorruptDocumentsTable) {
    // An empty file, plain text, two valid JSON documents whose top level is not an object, one
    // cut short, and bytes that are not UTF-8. The middle two show that parsing is not enough: the
    // top level has to be an object.
    const char* docs[] = {"", "not json at all", "[1, 2, 3]", "\"just a string\"", "{\"a\": 1", "\xff\xfe{}"};
    for (const char* doc : docs) {
        // Closed before the clean-up, so that the previous round's store cannot write into the
        // folder afterwards.
        Settings::Close();
        for (const auto& p : Broken()) fs::remove(p);
        // A backup would be loaded in place of the damaged document and hide the empty start this
        // test expects.
        fs::remove(AtomicFile::BackupPath(file_));
        WriteFileBytes(file_, doc);
        log_.clear();
        Settings::Open(file_);
        EXPECT_FALSE(Settings::HasKey("a")) << doc;
        EXPECT_FALSE(fs::exists(file_)) << doc;
        EXPECT_EQ(Broken().size(), 1u) << doc;
        EXPECT_EQ(Count(LogLevel::Error), 1u) << doc;
        // With no backup the store starts empty and works.
        Settings::SetInt("after", 1);
        EXPECT_TRUE(Settings::Save()) << doc;
    }
}

TEST_F(SettingsTest, UnreadableFileIsMovedAsideAndTheStoreStillSaves) {
    // The folder has content and sits at the file's own path, where a file cannot be renamed over
    // it. Save can succeed below only because Open has moved it out of the way.
    fs::create_directories(file_ / "junk");  // a folder where the file should be
    Settings::Open(file_);
    EXPECT_EQ(Broken().size(), 1u);
    EXPECT_EQ(Count(LogLevel::Error), 1u);
    Settings::SetInt("a", 1);
    EXPECT_TRUE(Settings::Save());
    Restart();
    EXPECT_EQ(Settings::GetInt("a"), 1);
}

TEST_F(SettingsTest, CorruptBackupIsMovedAsideToo) {
    WriteFileBytes(file_, "garbage");
    WriteFileBytes(AtomicFile::BackupPath(file_), "more garbage");
    Settings::Open(file_);
    // Each bad document gets its own moved-aside copy and its own error line, the main file as
    // well as the backup.
    EXPECT_EQ(Broken().size(), 2u);
    EXPECT_FALSE(fs::exists(AtomicFile::BackupPath(file_)));
    EXPECT_EQ(Count(LogLevel::Error), 2u);
}

TEST_F(SettingsTest, MalformedEntriesAreSkippedOneLineEach) {
    // The bad entries are an unknown type letter, a number given as text, a value above the int
    // limit of 2147483647, a fraction for an int, an entry without a value and one that is no
    // object. A whole number is fine for a float, so "f" loads as 2.
    WriteFileBytes(file_, R"({"good": {"t": "i", "v": 1},
                   "badType": {"t": "x", "v": 1},
                   "intAsText": {"t": "i", "v": "1"},
                   "tooBig": {"t": "i", "v": 3000000000},
                   "fraction": {"t": "i", "v": 1.5},
                   "noValue": {"t": "s"},
                   "bare": 5,
                   "f": {"t": "f", "v": 2},
                   "s": {"t": "s", "v": "ok"}})");
    Settings::Open(file_);
    EXPECT_EQ(Settings::GetInt("good"), 1);
    EXPECT_EQ(Settings::GetFloat("f"), 2.f);
    EXPECT_EQ(Settings::GetString("s"), "ok");
    for (const char* key : {"badType", "intAsText", "tooBig", "fraction", "noValue", "bare"})
        EXPECT_FALSE(Settings::HasKey(key)) << key;
    // One warning for each of the six rejected keys above.
    EXPECT_EQ(Count(LogLevel::Warning), 6u);
    EXPECT_TRUE(Broken().empty());  // the document itself was fine
}

TEST_F(SettingsTest, FailedSaveKeepsTheStoreDirty) {
    WriteFileBytes(dir_ / "blocker", "a file, not a folder");
    // The parent path is an ordinary file, so the settings folder cannot be created and the write
    // has to fail.
    Settings::Open(dir_ / "blocker" / "settings.json");
    Settings::SetInt("a", 1);
    EXPECT_FALSE(Settings::Save());
    // A failed save leaves both the flag and the value, so a later Save tries again.
    EXPECT_TRUE(Settings::IsDirty());
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_GE(Count(LogLevel::Error), 1u);
    // Once the way is clear the same store saves.
    fs::remove(dir_ / "blocker");
    // Nothing here creates the folder that replaces the blocker, so Save has to make it.
    EXPECT_TRUE(Settings::Save());
    EXPECT_FALSE(Settings::IsDirty());
}

TEST_F(SettingsTest, ValuesSetBeforeOpenGiveWayToTheFile) {
    Settings::Open(file_);
    Settings::SetInt("a", 1);
    Settings::Close();
    // Set while no file is open. The next Open drops this 2 for the 1 in the file and logs a
    // warning about it.
    Settings::SetInt("a", 2);
    Settings::Open(file_);
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_EQ(Count(LogLevel::Warning), 1u);
}

TEST_F(SettingsTest, SavesInsideABatchWriteTheFileOnceWhenItCloses) {
    Settings::Open(file_);
    {
        Settings::SaveBatch batch;
        Settings::SetInt("first_open", 1);
        // Inside a batch, true means only that the request was noted: the file does not exist yet
        // and the store stays dirty.
        EXPECT_TRUE(Settings::Save());
        Settings::SetString("cohort", "1.0.0");
        EXPECT_TRUE(Settings::Save());
        {
            // Closing the inner batch writes nothing, as the checks after it show. The write waits
            // for the outermost one.
            Settings::SaveBatch inner;
            Settings::SetFloat("volume", 0.5f);
            Settings::Save();
        }
        EXPECT_FALSE(fs::exists(file_)) << "nothing is written while a batch is open";
        EXPECT_TRUE(Settings::IsDirty());
    }
    ASSERT_TRUE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(AtomicFile::BackupPath(file_)))
        << "a second write would have kept the first as a backup";
    EXPECT_FALSE(Settings::IsDirty());
    const auto doc = nlohmann::json::parse(ReadFileBytes(file_));
    // All three values are in the single write, including the one set in the inner batch.
    EXPECT_EQ(doc.size(), 3u);
    EXPECT_EQ(doc["first_open"]["v"], 1);
    EXPECT_EQ(doc["cohort"]["v"], "1.0.0");
    EXPECT_EQ(doc["volume"]["v"], 0.5);
}

TEST_F(SettingsTest, BatchWithoutASaveLeavesChangesUnwritten) {
    Settings::Open(file_);
    {
        // A batch only holds back saves that were asked for. With no Save inside, closing it
        // writes nothing and the change stays pending.
        Settings::SaveBatch batch;
        Settings::SetInt("a", 1);
    }
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_TRUE(Settings::IsDirty());
    EXPECT_TRUE(Settings::Save()) << "a save after the batch writes at once again";
    EXPECT_TRUE(fs::exists(file_));
}

TEST_F(SettingsTest, BatchHoldsOnlyItsOwnThreadsSaves) {
    Settings::Open(file_);
    Settings::SaveBatch batch;
    Settings::SetInt("a", 1);
    bool saved = false;
    // This thread's batch stays open while the other saves, yet that save writes at once and
    // includes the value set here. The join comes before saved is read, so the two threads never
    // touch it together.
    std::thread other([&saved] { saved = Settings::Save(); });
    other.join();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_FALSE(Settings::IsDirty());
}

// The persistent data folder that the settings file lives in.
class DataPathsTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Kept before a test changes them, since environment variables belong to the whole process
        // and would leak into later tests.
        Save("XDG_DATA_HOME", xdg_);
        Save("HOME", home_);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", xdg_);
        Restore("HOME", home_);
        // Drops the folder a test chose, so that it does not carry over into the next one.
        DataPaths::SetPersistent({});
        SettingsTest::TearDown();
    }
    static void Save(const char* name, std::optional<std::string>& slot) {
        // The value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned. An unset variable leaves the slot empty, which is distinct from one set
        // to "".
        const char* v = std::getenv(name);
        if (v) slot = v;
    }
    // An empty slot unsets the variable instead of setting it to "", so an unset variable comes
    // back as unset.
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            ::setenv(name, slot->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> xdg_, home_;
};

TEST_F(DataPathsTest, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {(dir_ / "xdg").string(), dir_ / "xdg" / "kestrun"},
        {std::nullopt, dir_ / "home" / ".local" / "share" / "kestrun"},
        {std::string(""), dir_ / "home" / ".local" / "share" / "kestrun"},
        {std::string("relative/xdg"), dir_ / "home" / ".local" / "share" / "kestrun"},  // invalid per XDG
    };
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    for (const Case& c : cases) {
        // Used here as a setter: nullopt unsets the variable and a string sets it.
        Restore("XDG_DATA_HOME", c.xdg);
        // Clears any chosen folder, so that the default is worked out from the variables just set.
        DataPaths::SetPersistent({});
        fs::path got = DataPaths::Persistent();
        EXPECT_EQ(got, c.expected) << (c.xdg ? *c.xdg : "(unset)");
        EXPECT_TRUE(fs::is_directory(got));  // created on first use
    }
}

TEST_F(DataPathsTest, ChosenFolderIsCreatedAndUsedForSettings) {
    DataPaths::SetPersistent(dir_ / "data" / "dir");
    const fs::path folder = DataPaths::Persistent();
    EXPECT_EQ(folder, dir_ / "data" / "dir");
    EXPECT_TRUE(fs::is_directory(folder));
    Settings::Open(folder / "settings.json");
    Settings::SetString("lang", "ko");
    // No Save was called; closing is what writes the file checked next.
    Settings::Close();
    EXPECT_TRUE(fs::exists(folder / "settings.json"));
}

}  // namespace
}  // namespace engine
