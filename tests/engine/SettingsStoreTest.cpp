/*
 * Tests the settings store from outside: values and their order, commits, damaged files, locks and
 * edited rows. The value tests run on a memory store and on a file store, and the file is reopened
 * to check it again. The file tests work in a temporary folder of their own and often go round the
 * store, with raw bytes or a separate SQLite connection, to make a fault or to see what was really
 * written. A file admits one store at a time, so the order in which stores are closed and opened
 * matters throughout.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;
using eng::SettingsStore;
using eng::StoreValueType;

namespace {

// Owns a fresh folder for one test and deletes it with its contents at the end. Declare it before
// any store that uses it: locals are destroyed in reverse order, so the store closes its file
// before the folder goes.
class TempDir {
   public:
    TempDir() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/carshop-store-XXXXXX";
        const char* made = mkdtemp(pattern);
        // EXPECT and not ASSERT, since the fatal kind returns from the function and does not
        // compile in a constructor.
        EXPECT_NE(made, nullptr);
        path = made ? made : "";
    }
    ~TempDir() {
        // With an error code remove_all reports a failure here instead of throwing out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (fs::path(path) / name).string(); }
    // Files of the folder whose names start with `prefix`, SQLite's -wal and -shm files left out.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(path)) {
            std::string name = e.path().filename().string();
            bool side = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with(prefix) && !side) out.push_back(e.path().string());
        }
        // A directory is listed in no set order, so the names are sorted to give the same result
        // each time.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string path;
};

// Reads in binary, so the bytes can be compared exactly. A file that cannot be opened gives an
// empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Opens a store that is expected to work. A notice fails the test unless the caller passes a
// string to receive it, so each plain Open also checks that the file was accepted without remark.
std::unique_ptr<SettingsStore> Open(const std::string& path, std::string* notice = nullptr) {
    std::string n, error;
    auto store = SettingsStore::OpenFile(path, &n, &error);
    EXPECT_NE(store, nullptr) << error;
    EXPECT_EQ(error, "");
    if (notice)
        *notice = n;
    else
        EXPECT_EQ(n, "") << "unexpected notice";
    return store;
}

// The keys in the order Entries gives them, which the order tests compare directly.
std::vector<std::string> Keys(const SettingsStore& store) {
    std::vector<std::string> keys;
    for (auto& e : store.Entries()) keys.push_back(e.key);
    return keys;
}

// Built by append: GCC 12 warns falsely (-Wrestrict) on "literal" + std::to_string at -O3.
std::string Numbered(const char* prefix, size_t i) {
    std::string key = prefix;
    key.append(std::to_string(i));
    return key;
}

// Compares floats by their bits, because == calls 0.0f and -0.0f equal and a NaN unequal to
// itself.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Value behaviour must be the same whether the store has a file behind it or not; for the file,
// every check is made again after reopening.
class StoreKinds : public ::testing::TestWithParam<bool> {
   protected:
    // The parameter is true for a store with a file and false for one in memory.
    void SetUp() override { store = GetParam() ? Open(dir.File("save.db")) : SettingsStore::OpenMemory(); }
    void Reopen() {
        if (!GetParam()) return;
        // The old store has to be closed first. Assigning the new one directly would open the file
        // while the old store still held it, and that is refused.
        store.reset();
        store = Open(dir.File("save.db"));
    }
    // Runs `check` now and, for a file store, again after reopening.
    template <class F>
    void CheckBothWays(F check) {
        check();
        Reopen();
        {
            SCOPED_TRACE("after reopening");
            check();
        }
    }
    // Declared before store and therefore destroyed after it, so the file is closed before its
    // folder is removed.
    TempDir dir;
    std::unique_ptr<SettingsStore> store;
};

// Each getter gives its type's empty value for a missing key, and the last check shows that asking
// did not create one.
TEST_P(StoreKinds, AbsentKeysReadAsAbsentValues) {
    EXPECT_EQ(store->GetInt("Cash"), 0);
    EXPECT_EQ(Bits(store->GetFloat("AudioVolume")), Bits(0.0f));
    EXPECT_EQ(store->GetString("CurrentCarID"), "");
    EXPECT_FALSE(store->HasKey("Cash"));
    EXPECT_FALSE(store->KeyType("Cash").has_value());
    EXPECT_TRUE(store->Entries().empty());
}

TEST_P(StoreKinds, ValuesRoundTripExactly) {
    // Zero, both signs and the two ends of the range, where a narrower or unsigned form would
    // show.
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    // Values that a detour through text or rounding could change: signed zero, fractions with no
    // exact binary form, the largest and smallest normal numbers, subnormals such as -1e-40f,
    // infinity and NaN.
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            FLT_MAX,
                            FLT_MIN,
                            FLT_TRUE_MIN,
                            -1e-40f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // Strings that a careless conversion would alter: an empty one, "090" with its leading zero,
    // bytes outside ASCII, one with a zero byte inside and a very long one. The zero byte needs
    // the explicit length 3, or the string would end after "a".
    const std::string strings[] = {
        "", "090", "KM", "\xe5\x85\xac\xe9\x87\x8c", std::string("a\0b", 3), std::string(100000, 'x')};
    for (size_t i = 0; i < std::size(ints); ++i) store->SetInt(Numbered("i", i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) store->SetFloat(Numbered("f", i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i) store->SetString(Numbered("s", i), strings[i]);
    // The length 12 covers the zero byte and the text after it, so the key differs from plain
    // "key".
    store->SetInt(std::string("key\0with nul", 12), 7);
    store->SetInt("", 8);

    CheckBothWays([&] {
        for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->GetInt(Numbered("i", i)), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i)
            EXPECT_EQ(Bits(store->GetFloat(Numbered("f", i))), Bits(floats[i])) << "float #" << i;
        for (size_t i = 0; i < std::size(strings); ++i)
            EXPECT_EQ(store->GetString(Numbered("s", i)), strings[i]) << "string #" << i;
        EXPECT_TRUE(store->HasKey("s0")) << "an empty string is a value, not an absent key";
        EXPECT_EQ(store->GetInt(std::string("key\0with nul", 12)), 7);
        // Reads 0 because a key is not cut at its zero byte; otherwise this would find the 7
        // stored above.
        EXPECT_EQ(store->GetInt("key"), 0);
        EXPECT_EQ(store->GetInt(""), 8);
    });
}

// A key has one value of one type at a time. Writing another type replaces both, and the getters
// of the other types then read as if the key were absent. Its place in the order stays that of its
// first write.
TEST_P(StoreKinds, WritingReplacesValueAndTypeButKeepsFirstWriteOrder) {
    store->SetString("CurrentCarID", "090");
    // "090" is a value here and a key on the next line, so the two uses must not be mixed up.
    store->SetInt("090", 1);
    store->SetFloat("AudioVolume", 1.0f);
    store->SetString("CurrentCarID", "010");
    store->SetInt("CurrentCarID", 5);      // string -> int
    store->SetFloat("090", 0.5f);          // int -> float
    store->SetString("AudioVolume", "x");  // float -> string
    store->SetInt("Cash", 100);
    store->SetInt("Cash", 250);

    CheckBothWays([&] {
        EXPECT_EQ(store->GetInt("CurrentCarID"), 5);
        EXPECT_EQ(store->GetString("CurrentCarID"), "");
        EXPECT_EQ(store->GetFloat("CurrentCarID"), 0.0f);
        EXPECT_EQ(store->GetFloat("090"), 0.5f);
        EXPECT_EQ(store->GetInt("090"), 0);
        EXPECT_EQ(store->GetString("AudioVolume"), "x");
        EXPECT_EQ(store->GetFloat("AudioVolume"), 0.0f);
        EXPECT_EQ(store->GetInt("Cash"), 250);
        EXPECT_EQ(store->KeyType("090"), StoreValueType::Float);

        auto entries = store->Entries();
        // Fatal, because the checks below index into the list.
        ASSERT_EQ(entries.size(), 4u);
        // CurrentCarID was written three times and AudioVolume changed type after 090 did, yet the
        // order is still that of the first writes.
        EXPECT_EQ(Keys(*store), (std::vector<std::string>{"CurrentCarID", "090", "AudioVolume", "Cash"}));
        EXPECT_EQ(entries[0].type, StoreValueType::Int);
        EXPECT_EQ(entries[0].intValue, 5);
        EXPECT_EQ(entries[1].type, StoreValueType::Float);
        EXPECT_EQ(entries[1].floatValue, 0.5f);
        EXPECT_EQ(entries[2].type, StoreValueType::String);
        EXPECT_EQ(entries[2].stringValue, "x");
        EXPECT_EQ(entries[3].intValue, 250);
    });
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, StoreKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// Three sessions each add new keys, and the order must run on from one to the next. If positions
// began again at each opening, Zeta from the second session would compete with Cash from the
// first.
TEST(SettingsStoreFile, OrderContinuesAcrossSessions) {
    TempDir dir;
    std::string path = dir.File("save.db");
    // Names out of alphabetical order, so that only the kept order can put them right.
    const char* sessions[][2] = {{"Cash", "Audio"}, {"Zeta", "Beta"}, {"Mid", "Alpha"}};
    for (int session = 0; session < 3; ++session) {
        auto store = Open(path);
        store->SetInt(sessions[session][0], session);
        // Cash is written again in each session, as 10, 11 and 12. It must stay first in the order
        // and end with the last value.
        store->SetInt("Cash", 10 + session);  // rewrites never move a key
        store->SetInt(sessions[session][1], session);
        // No Flush or EndFrame: closing the store commits.
    }
    auto store = Open(path);
    EXPECT_EQ(Keys(*store), (std::vector<std::string>{"Cash", "Audio", "Zeta", "Beta", "Mid", "Alpha"}));
    EXPECT_EQ(store->GetInt("Cash"), 12);
}

TEST(SettingsStoreFile, CommittedFrameSurvivesAKilledProcess) {
    TempDir dir;
    std::string path = dir.File("save.db");
    // The temporary store closes at the end of this statement, before the fork, so the child can
    // open the file and inherits no open connection. SQLite connections must not be carried across
    // a fork.
    Open(path)->SetInt("GameStatus", 1);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string notice, error;
        auto store = SettingsStore::OpenFile(path, &notice, &error);
        // The child leaves with _exit, which skips the exit handlers it shares with the parent.
        // Codes 2 and 3 tell a failed opening from a kill that did not take effect.
        if (!store) _exit(2);
        store->SetInt("Cash", 5000);
        store->SetString("CurrentCarID", "090");
        // Commits Cash and CurrentCarID together; what is written after it belongs to the next
        // frame.
        store->EndFrame();
        store->SetInt("Diamond", 3);  // the frame in progress when the game dies
        // SIGKILL cannot be caught, so no destructor runs. A normal close would commit Diamond and
        // prove nothing.
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child really died by the signal, or the checks below would say nothing about
    // a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    auto store = Open(path);
    EXPECT_EQ(store->GetInt("GameStatus"), 1);
    EXPECT_EQ(store->GetInt("Cash"), 5000);
    EXPECT_EQ(store->GetString("CurrentCarID"), "090");
    // At most the frame in progress is lost; it must not leave a half-written group behind.
    EXPECT_FALSE(store->HasKey("Diamond"));
}

// Foreign or damaged files: each is moved aside untouched and a fresh save starts.
struct DamagedCase {
    // Used as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Leaves a file at path that the store must not accept as a save.
    void (*make)(const std::string& path);
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

// The bytes are computed, so they are the same in every run. They begin 00 EF, which is not how an
// SQLite file starts.
void MakeGarbage(const std::string& path) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes.push_back(char((i * 7919) & 0xff));
    WriteBytes(path, bytes);
}

// A sound SQLite file with another program's table. It opens without an error, so only its
// contents show that it is not a save.
void MakeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT); "
                           "INSERT INTO photos(name) VALUES('beach.jpg');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Makes a real save and then spoils its inside, so the file still begins like a good one.
void MakeCorruptSave(const std::string& path) {
    {
        auto store = SettingsStore::OpenFile(path, nullptr, nullptr);
        ASSERT_NE(store, nullptr);
        // Enough entries to fill more than three blocks of 4096 bytes: the values alone take 12000
        // and the keys bring it past 12288. The block around the store closes it before the bytes
        // are read.
        for (int i = 0; i < 300; ++i) store->SetString(Numbered("key", i), std::string(40, 'v'));
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 12287. The first 4096, with the SQLite header, stay as they were,
    // so a look at the header alone does not find the damage.
    for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = char(0xA5);  // tree pages past the header
    WriteBytes(path, bytes);
}

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

// Puts a bad file in place twice and checks each time that it is kept under another name, that the
// notice says where, and that a new save works. The last comparison shows that both files survived
// byte for byte.
TEST_P(DamagedFile, IsMovedAsideAndAFreshSaveStarts) {
    TempDir dir;
    std::string path = dir.File("save.db");
    // Twice within the same second: the second file must not replace the first one aside.
    std::vector<std::string> originals;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GetParam().make(path);
        // Without this, two identical files could not show whether the second had replaced the
        // first.
        if (round == 1) {  // make every round's bytes distinct
            std::string bytes = ReadBytes(path);
            bytes += "round 1";
            WriteBytes(path, bytes);
        }
        originals.push_back(ReadBytes(path));

        eng::LogCapture log;
        std::string notice;
        auto store = Open(path, &notice);
        ASSERT_NE(store, nullptr);
        // Moving a damaged file aside is told through the notice, not logged as an error.
        EXPECT_TRUE(log.Errors().empty());
        auto aside = dir.Matching("save.db.damaged-");
        ASSERT_EQ(aside.size(), size_t(round + 1));
        bool named = false;
        // The space after the path makes the match end there, so a name that is only the beginning
        // of a longer one does not count. The new file is not known from the sorted list, so a
        // match with either is accepted.
        for (auto& a : aside) named = named || notice.find(a + " ") != std::string::npos;
        EXPECT_TRUE(named) << notice;

        EXPECT_TRUE(store->Entries().empty());
        store->SetInt("Cash", 7);
        // Closed before the file is opened again on the next line, as only one store may hold it.
        store.reset();
        EXPECT_EQ(Open(path)->GetInt("Cash"), 7);  // a good save now: no notice
        // Clears the good save for the next round. Left in place, it would be the file that
        // MakeForeignDatabase adds its table to and MakeCorruptSave opens.
        fs::remove(path);
    }
    std::vector<std::string> kept;
    for (auto& a : dir.Matching("save.db.damaged-")) kept.push_back(ReadBytes(a));
    // Both lists are sorted because the order of the names need not follow the order of the
    // rounds.
    std::sort(kept.begin(), kept.end());
    std::sort(originals.begin(), originals.end());
    EXPECT_EQ(kept, originals);
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, DamagedFile,
                         ::testing::Values(DamagedCase{"Garbage", MakeGarbage},
                                           DamagedCase{"ForeignDatabase", MakeForeignDatabase},
                                           DamagedCase{"CorruptSave", MakeCorruptSave}),
                         [](const auto& info) { return info.param.name; });

// A file of no bytes counts as a new save, not a damaged one: no notice is given and nothing is
// moved aside.
TEST(SettingsStoreFile, AnEmptyFileBecomesASave) {
    TempDir dir;
    std::string path = dir.File("save.db");
    WriteBytes(path, "");
    Open(path)->SetFloat("AudioVolume", 0.5f);
    EXPECT_EQ(Open(path)->GetFloat("AudioVolume"), 0.5f);
    EXPECT_TRUE(dir.Matching("save.db.damaged-").empty());
}

// Neither folder in the path exists beforehand; opening the store has to make both.
TEST(SettingsStoreFile, MissingFoldersAreCreated) {
    TempDir dir;
    std::string path = dir.File("carshop/saves/save.db");
    Open(path)->SetInt("GameStatus", 1);
    EXPECT_EQ(Open(path)->GetInt("GameStatus"), 1);
}

// A place where no save can be is an error, unlike a damaged file: no store, no notice, and what
// is already there stays untouched.
TEST(SettingsStoreFile, UnusableLocationGivesAnError) {
    TempDir dir;
    WriteBytes(dir.File("plain-file"), "x");
    fs::create_directory(dir.File("folder"));
    // Three ways to fail: a parent that is a plain file, a path that is itself a folder, and an
    // empty path.
    for (std::string path : {dir.File("plain-file/save.db"), dir.File("folder"), std::string()}) {
        SCOPED_TRACE(path);
        std::string notice, error;
        EXPECT_EQ(SettingsStore::OpenFile(path, &notice, &error), nullptr);
        EXPECT_NE(error.find("Cannot open the saved game " + path), std::string::npos) << error;
        EXPECT_EQ(notice, "");
    }
    EXPECT_EQ(ReadBytes(dir.File("plain-file")), "x");
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
}

// Another program holding the write lock must cost no value: the store keeps it, reports once,
// and writes it when the lock is gone.
TEST(SettingsStoreFile, WritesBlockedByALockAreWrittenLater) {
    TempDir dir;
    std::string path = dir.File("save.db");
    Open(path)->SetInt("GameStatus", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, before any write, so the store's commits fail until
    // the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    eng::LogCapture log;
    auto store = Open(path);
    store->SetInt("Cash", 300);
    store->SetInt("Diamond", 2);
    store->EndFrame();
    // Reads come from what the store holds, so the game sees its new value although the file does
    // not have it yet.
    EXPECT_EQ(store->GetInt("Cash"), 300);
    EXPECT_NE(store->LastError(), "");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
    // Every later write counts as not saved until a commit goes through; retries say nothing more.
    for (int i = 0; i < 5; ++i) {
        store->SetInt("Cash", 301 + i);
        store->Flush();
    }
    // Seven writes are waiting, Cash and Diamond first and then Cash five times more, but they
    // touch only two keys.
    EXPECT_TRUE(store->Failing());
    EXPECT_EQ(store->UnsavedWrites(), 7u);
    EXPECT_EQ(store->UnsavedKeys(), 2u);
    EXPECT_EQ(log.Errors().size(), 1u);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The next flush after the lock is gone has to carry this value and also Diamond, which was
    // not written again.
    store->SetInt("Cash", 350);
    store->Flush();
    EXPECT_FALSE(store->Failing());
    EXPECT_EQ(store->UnsavedWrites(), 0u);
    EXPECT_EQ(store->UnsavedKeys(), 0u);

    // Read by a second connection while the first is still open: proves the commit, not the close.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
    for (auto [key, want] : {std::pair{"Cash", 350}, {"Diamond", 2}, {"GameStatus", 1}}) {
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT ivalue FROM entries WHERE key = ?1", -1, &q, nullptr), SQLITE_OK);
        // SQLITE_STATIC means SQLite does not copy the text; the keys are literals and outlive the
        // statement.
        sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW) << key;
        EXPECT_EQ(sqlite3_column_int(q, 0), want) << key;
        sqlite3_finalize(q);
    }
    sqlite3_close(reader);
    // Still the single error from the first blocked commit; the recovery adds none.
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace

namespace {

// An int entry edited by hand into something no int holds (text, NULL, a REAL, beyond 32 bits) is
// damage: one warning naming it, read as absent so the game takes its default, and the file keeps
// the row as it was until the game writes that key.
TEST(SettingsStoreFile, AnIntEditedIntoNoIntIsDamageKeptUntilWritten) {
    TempDir dir;
    std::string path = dir.File("save.db");
    {
        auto store = Open(path);
        // All six start as proper ints, and the block closes the store so that the edits below
        // work on a file nobody holds.
        for (const char* key : {"Wide", "Word", "Nothing", "Half", "Fine", "Negative"}) store->SetInt(key, 1);
    }
    // Changes the file through its own connection, behind the store's back. A failed ASSERT leaves
    // only this lambda, not the test.
    auto edit = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // Shows what the file itself holds, storage type first: an untouched entry gives "integer 1".
    // The early return replaces an ASSERT, which cannot be used in a function that returns a
    // value.
    auto row = [&](const char* key) {
        sqlite3* db = nullptr;
        std::string out = "(no row)";
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return out;
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT typeof(ivalue), quote(ivalue) FROM entries WHERE key = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(q) == SQLITE_ROW)
            out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + " " +
                  reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        sqlite3_finalize(q);
        sqlite3_close(db);
        return out;
    };
    // Values around the edges of an int. 2147483647 is the largest that fits, while -2147483649 is
    // one below the smallest and would turn into 2147483647 if cut to 32 bits.
    edit(
        "UPDATE entries SET ivalue = 1099511627776 WHERE key = 'Wide';"
        "UPDATE entries SET ivalue = 'lots' WHERE key = 'Word';"
        "UPDATE entries SET ivalue = NULL WHERE key = 'Nothing';"
        "UPDATE entries SET ivalue = 2.5 WHERE key = 'Half';"
        "UPDATE entries SET ivalue = 2147483647 WHERE key = 'Fine';"
        "UPDATE entries SET ivalue = -2147483649 WHERE key = 'Negative';");
    struct Case {
        const char* key;
        // Whether the store must treat the entry as absent; only Fine still holds an int.
        bool damaged;
        const char* row;  // as the file holds it
        // The words the warning must use for the value; empty where no warning is due.
        const char* said;
    } cases[] = {
        {"Wide", true, "integer 1099511627776", "the number 1099511627776"},
        {"Word", true, "text 'lots'", "the text \"lots\""},
        {"Nothing", true, "null NULL", "NULL"},
        {"Half", true, "real 2.5", "the number 2.5"},
        {"Fine", false, "integer 2147483647", ""},
        {"Negative", true, "integer -2147483649", "the number -2147483649"},
    };
    {
        eng::LogCapture log;
        // Open also fails on a notice, so this shows that a damaged entry does not get the whole
        // file moved aside.
        auto store = Open(path);
        size_t warnings = 0;
        for (auto& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store->HasKey(c.key), !c.damaged);
            EXPECT_EQ(store->KeyType(c.key), c.damaged ? std::nullopt : std::optional(StoreValueType::Int));
            EXPECT_EQ(store->GetString(c.key), "");
            // The only sound entry is Fine, so its value stands for the undamaged case.
            EXPECT_EQ(store->GetInt(c.key), c.damaged ? 0 : 2147483647);
            if (!c.damaged) continue;
            ++warnings;
            EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\" is damaged")) << c.key;
            EXPECT_TRUE(log.Contains(c.said)) << c.said;
        }
        // Exactly one line for each of the five damaged entries: the reads in the loop add none,
        // and nothing else is logged.
        EXPECT_EQ(log.Lines().size(), warnings);
        EXPECT_EQ(log.Errors().size(), 0u);
        for (auto& e : store->Entries()) EXPECT_EQ(e.key, "Fine");
        // Untouched while the game only reads; written, the key holds the game's value.
        store->SetInt("Fine", 5);
        store->SetInt("Word", 12);
        store->Flush();
        for (auto& c : cases)
            if (std::string(c.key) != "Word" && std::string(c.key) != "Fine") {
                // The flush wrote only the two changed keys; the other damaged rows are still in
                // the file as they were edited.
                EXPECT_EQ(row(c.key), c.row);
            }
        EXPECT_EQ(row("Word"), "integer 12");
    }
    // The block above closed the earlier store, so this one reads from the file and not from kept
    // values.
    auto store = Open(path);
    EXPECT_EQ(store->GetInt("Word"), 12);
    EXPECT_FALSE(store->HasKey("Wide"));
    EXPECT_EQ(row("Wide"), "integer 1099511627776");
}

// One store at a time on a file: a second would write its older copy back over the first's
// purchases. The refusal says why; once the first closes the file opens again.
TEST(SettingsStoreFile, ASecondStoreOnTheSameFileIsRefused) {
    // Tries a second opening from the same process and from another one. Both matter, because
    // POSIX record locks do not stop the process that already holds them.
    TempDir dir;
    std::string path = dir.File("save.db");
    auto first = Open(path);
    first->SetInt("Cash", 100);
    first->Flush();
    std::string notice, error;
    EXPECT_EQ(SettingsStore::OpenFile(path, &notice, &error), nullptr);
    EXPECT_NE(error.find("another copy of the game has it open"), std::string::npos) << error;
    EXPECT_EQ(notice, "");
    // Another process is refused the same way.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed check in the child would not reach the parent's test result, so the child answers
    // with its exit code: 0 when it was refused for the right reason, 1 otherwise.
    if (child == 0) {
        std::string e;
        _exit(SettingsStore::OpenFile(path, nullptr, &e) == nullptr && e.find("another copy") != std::string::npos ? 0
                                                                                                                   : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The refused opens left the first store whole.
    first->SetInt("Cash", 150);
    first->Flush();
    // Gives the file up, after which the same path opens normally.
    first.reset();
    EXPECT_EQ(Open(path)->GetInt("Cash"), 150);
}

}  // namespace
