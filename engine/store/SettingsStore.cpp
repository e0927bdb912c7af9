#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Marks a SQLite file as one of our saves ("CSHP").
constexpr int kApplicationId = 0x43534850;
// Check() accepts exactly this number. Raising it without adding a conversion makes existing saves
// count as foreign, so they are moved aside.
constexpr int kSaveVersion = 1;

// A float is kept as its 32 bits in ivalue, so every value (-0, NaN) comes back exactly; fvalue
// holds the same number as REAL for reading the file with the sqlite3 tool.
constexpr const char* kCreateSchema =
    "CREATE TABLE entries("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), "
    "ivalue INTEGER, fvalue REAL, svalue TEXT, seq INTEGER NOT NULL) WITHOUT ROWID";
// seq is left out of the update list, so a key that is written again keeps its first place in the
// order.
constexpr const char* kUpsert =
    "INSERT INTO entries(key, type, ivalue, fvalue, svalue, seq) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, "
    "fvalue = excluded.fvalue, svalue = excluded.svalue";
constexpr const char* kSelectAll = "SELECT key, type, ivalue, fvalue, svalue, seq FROM entries ORDER BY seq";

// Waiting on another process's lock stalls the frame: keep it short for writes, longer at open.
constexpr int kOpenBusyMs = 2000;
// Replaces the open timeout at the end of Prepare(), once loading is done.
constexpr int kWriteBusyMs = 100;
// After a failed commit, frames retry no more often than this; Flush() always retries.
constexpr auto kRetryInterval = std::chrono::seconds(1);

// is_transparent, together with equal_to<>, lets the map be searched with a string_view without
// building a std::string. It works because the standard gives equal text the same hash in both
// types.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Value {
    StoreValueType type = StoreValueType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    int64_t seq = 0;
    bool pending = false;  // written since the last successful commit
    // An int row the file holds as something no int is (text, NULL, beyond 32 bits): reads as
    // absent, and the file keeps it as it is until the game writes the key.
    bool damaged = false;
};

using Map = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using Node = Map::value_type;

int32_t FloatBits(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
float BitsFloat(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// SQLite leaves the handle null when it cannot allocate the connection, hence the fixed text.
std::string Errmsg(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Owns one prepared statement and finalizes it on destruction; finalizing null is a no-op, so an
// unprepared one is fine. Prepare() is meant to be called once per object, since it overwrites the
// handle without finalizing the old one.
class Statement {
   public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
    bool Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
    }
    // Steps once and resets: for statements that return no rows.
    int Run() {
        // The step's result is kept because it already carries the specific error. The reset ends
        // the execution so the statement can be bound and run again; bindings survive it.
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }
    sqlite3_stmt* stmt = nullptr;
};

// Outcome of looking at an existing file.
enum class FileState { Ours, Empty, Foreign, Failed };

struct FileCheck {
    FileState state = FileState::Failed;
    std::string reason;
};

// The low byte of an extended code is the primary one: SQLITE_IOERR_READ is 266, and 266 & 0xff is
// 10, SQLITE_IOERR, which is not damage. SQLITE_ERROR counts as damage because a query on a
// missing table or column reports it.
bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_MISMATCH || primary == SQLITE_SCHEMA || primary == SQLITE_FORMAT;
}

// A failure caused by the file's content (move it aside) or by its surroundings (leave it be).
FileCheck FromSqlite(sqlite3* db, int rc, const char* what) {
    FileCheck r;
    r.state = IsDamageCode(rc) ? FileState::Foreign : FileState::Failed;
    r.reason = std::string(what) + " (" + Errmsg(db) + ")";
    int primary = rc & 0xff;
    // Faults of the surroundings, not of the file: say which, not "it is not a saved game".
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        r.reason = "it is in use by another program (" + Errmsg(db) + ")";
    else if (primary == SQLITE_FULL)
        r.reason = "the disk is full (" + Errmsg(db) + ")";
    else if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM)
        r.reason = "its folder or the file cannot be written (" + Errmsg(db) + ")";
    else if (primary == SQLITE_IOERR)
        r.reason = "the disk cannot be read or written (" + Errmsg(db) + ")";
    return r;
}

// quick_check opens its report with a heading line; the player needs one line at most.
std::string FirstProblem(const std::string& report) {
    // For "*** in database main ***\nPage 3: ..." the first line is skipped and "Page 3: ..." is
    // returned. If nothing but headings is found, the whole report comes back.
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        std::string line = report.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.starts_with("***")) return line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return report;
}

// Reads the first column of the first row. A query without rows leaves rc at SQLITE_DONE and `out`
// unchanged, and counts as a failure.
bool PragmaInt(sqlite3* db, const char* sql, int& out, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// symlink_status does not follow links, so a dangling link also counts as existing and its name is
// not taken for another file.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its SQLite side files aside; returns the new name, or "" with `error` set.
std::string MoveAside(const std::string& path, std::string& error) {
    std::string base = path + ".damaged-" + Timestamp();
    std::string target = base;
    // A rename would replace an existing target, so taken names are skipped: a second move within
    // the same second gets "-2", the next "-3". Side files are tested too, because one may remain
    // without its main file.
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot move " + path + " to " + target + ": " + ec.message();
        return {};
    }
    // The old log must leave with its file, or SQLite would replay it into the fresh save.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (!Exists(path + side)) continue;
        fs::rename(path + side, target + side, ec);
        if (ec) {
            error = "cannot move " + path + side + " to " + target + side + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace

// One game at a time on a save: a second one would hold an older copy in memory and write it
// back over the first one's purchases. flock, not SQLite's own locks: those last one write, this
// lasts as long as the store is open. Declared before the connection so it is released after it
// closes (closing any descriptor of the file drops the process's POSIX locks, SQLite's included).
struct FileLock {
    int fd = -1;
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { Release(); }
    // False with `why` when another process (or another store of this one) holds it. A game that
    // was just killed lets go a moment later: wait for it as SQLite waits at open.
    bool Take(const std::string& path, std::string& why) {
        Release();
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            why = "its folder or the file cannot be written (" + std::generic_category().message(errno) + ")";
            return false;
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenBusyMs);
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
            int e = errno;
            if (e == EINTR) continue;
            if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
                Release();
                why = e == EWOULDBLOCK ? "another copy of the game has it open; close that one first"
                                       : "it cannot be locked (" + std::generic_category().message(e) + ")";
                return false;
            }
            ::usleep(20000);
        }
    }
    void Release() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Declared before the statements so that it closes after they are finalized.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }
    void Close() {
        // A handle can exist even after a failed open and must be closed as well. Resetting it to
        // null matters: Write() and Commit() take a null handle to mean there is no file.
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

struct SettingsStore::Impl {
    Map map;
    std::vector<Node*> order;  // by first write; nodes of an unordered_map never move
    int64_t nextSeq = 1;

    std::string path;
    std::string lastError;
    FileLock lock;
    Connection connection;
    // An alias for the connection's handle: opening through &db hands ownership straight to
    // `connection`.
    sqlite3*& db = connection.db;
    Statement upsert, begin, commit, rollback;
    std::vector<Node*> pending;
    bool failed = false;  // the open group was rolled back: rewrite `pending` at the next commit
    size_t writesSinceCommit = 0;
    std::chrono::steady_clock::time_point nextRetry{};

    // Finds or creates the entry. A new one gets the next sequence number and joins `order`, but
    // holds a default value until the setter fills it, which has to happen before Write().
    Node& Slot(std::string_view key) {
        auto it = map.find(key);
        if (it == map.end()) {
            it = map.emplace(std::string(key), Value{}).first;
            it->second.seq = nextSeq++;
            order.push_back(&*it);
        }
        return *it;
    }

    const Value* Find(std::string_view key) const {
        auto it = map.find(key);
        return it == map.end() || it->second.damaged ? nullptr : &it->second;
    }

    // SQLITE_STATIC makes SQLite use the node's own text instead of a copy, so the node must not
    // change until Run() returns. Later calls bind all six parameters again before the next step.
    bool Upsert(const Node& node) {
        const Value& v = node.second;
        sqlite3_stmt* s = upsert.stmt;
        sqlite3_bind_text(s, 1, node.first.data(), int(node.first.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, int(v.type));
        switch (v.type) {
            case StoreValueType::Int:
                sqlite3_bind_int(s, 3, v.intValue);
                // Unused columns are bound to null explicitly; otherwise the value bound for an
                // earlier entry would be written again.
                sqlite3_bind_null(s, 4);
                sqlite3_bind_null(s, 5);
                break;
            case StoreValueType::Float:
                sqlite3_bind_int(s, 3, FloatBits(v.floatValue));
                sqlite3_bind_double(s, 4, double(v.floatValue));
                sqlite3_bind_null(s, 5);
                break;
            case StoreValueType::String:
                sqlite3_bind_null(s, 3);
                sqlite3_bind_null(s, 4);
                sqlite3_bind_text(s, 5, v.stringValue.data(), int(v.stringValue.size()), SQLITE_STATIC);
                break;
        }
        sqlite3_bind_int64(s, 6, v.seq);
        return upsert.Run() == SQLITE_DONE;
    }

    // Autocommit is off while a transaction is open, so the first write of a group begins it and
    // later ones join. A plain BEGIN takes no lock yet; another program's lock shows up at the
    // first upsert.
    bool BeginIfNeeded() { return !sqlite3_get_autocommit(db) || begin.Run() == SQLITE_DONE; }

    void Fail(const std::string& what) {
        // Built before the rollback, which would replace SQLite's error text.
        std::string message = "save " + path + ": " + what + ": " + Errmsg(db);
        // After some errors, such as a full disk, SQLite may already have rolled back by itself; a
        // ROLLBACK would then fail. The rollback also drops upserts of this group that had
        // succeeded, which is why `pending` is left untouched.
        if (!sqlite3_get_autocommit(db)) rollback.Run();
        if (!failed)
            Log::Error("The game cannot save: " + message +
                       ". Progress is kept in memory and saving is tried again; it is lost if the game ends first.");
        failed = true;
        lastError = std::move(message);
        nextRetry = std::chrono::steady_clock::now() + kRetryInterval;
    }

    // Counts calls but lists nodes once: three writes to one key add 3 to writesSinceCommit and
    // one node to `pending`. The map already holds the value, so a failure here loses nothing in
    // memory.
    void Write(Node& node) {
        if (!db) return;
        ++writesSinceCommit;
        if (!node.second.pending) {
            node.second.pending = true;
            pending.push_back(&node);
        }
        if (failed) return;  // the whole group is rewritten by the next commit
        if (!BeginIfNeeded()) return Fail("cannot start a write");
        if (!Upsert(node)) Fail("cannot write \"" + node.first + "\"");
    }

    // `force` skips the retry wait. After a failure the pending nodes are upserted with the values
    // they hold now, so a key changed five times in the meantime is written once. A new failure
    // goes back through Fail(), which keeps the list and starts the wait again.
    void Commit(bool force) {
        if (!db) return;
        if (failed) {
            if (!force && std::chrono::steady_clock::now() < nextRetry) return;
            if (!BeginIfNeeded()) return Fail("cannot start a write");
            for (Node* node : pending)
                if (!Upsert(*node)) return Fail("cannot write \"" + node->first + "\"");
        }
        // With no transaction open there is nothing to commit, as in a frame without writes.
        if (!sqlite3_get_autocommit(db) && commit.Run() != SQLITE_DONE) return Fail("cannot commit");
        for (Node* node : pending) node->second.pending = false;
        pending.clear();
        writesSinceCommit = 0;
        // Tested before the flag is cleared, so the message appears once per recovery. lastError
        // keeps its text.
        if (failed) Log::Info("save " + path + ": written again after an earlier failure");
        failed = false;
    }

    FileCheck Check() {
        int rc = SQLITE_OK;
        int appId = 0, version = 0, objects = 0;
        if (!PragmaInt(db, "PRAGMA application_id", appId, rc)) return FromSqlite(db, rc, "it is not a saved game");
        if (!PragmaInt(db, "PRAGMA user_version", version, rc)) return FromSqlite(db, rc, "its header cannot be read");
        if (!PragmaInt(db, "SELECT count(*) FROM sqlite_schema", objects, rc))
            return FromSqlite(db, rc, "its tables cannot be read");
        if (appId == 0 && version == 0 && objects == 0) return {FileState::Empty, {}};
        if (appId != kApplicationId) return {FileState::Foreign, "it belongs to another program"};
        if (version != kSaveVersion)
            return {FileState::Foreign, "it has an unknown save version " + std::to_string(version)};

        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
        std::string check;
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            check = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) return FromSqlite(db, rc, "it cannot be checked");
        if (check != "ok") return {FileState::Foreign, "it is damaged (" + FirstProblem(check) + ")"};

        rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return FromSqlite(db, rc, "its entries cannot be read");
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            int type = sqlite3_column_int(stmt, 1);
            auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(stmt, 0)));
            Value v;
            v.seq = sqlite3_column_int64(stmt, 5);
            bool whole = sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
            int64_t wide = sqlite3_column_int64(stmt, 2);
            if (type == int(StoreValueType::Int) && (!whole || wide < INT32_MIN || wide > INT32_MAX)) {
                // Edited by hand into something no int holds ("lots", NULL, 2^40): damage, never cut to
                // another number. The key reads as absent, so the game takes its default.
                int column = sqlite3_column_type(stmt, 2);
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                std::string held = column == SQLITE_NULL ? std::string("NULL")
                                   : column == SQLITE_TEXT || column == SQLITE_BLOB
                                       ? "the text \"" + std::string(text ? text : "") + "\""
                                       : "the number " + std::string(text ? text : "");
                if (held.size() > 80) held = held.substr(0, 77) + "...";
                Log::Warning("save " + path + ": the entry \"" + key +
                             "\" is damaged: it should hold a whole number of " + "32 bits and holds " + held +
                             "; it reads as its default, and the file keeps it until the game writes that entry");
                v.type = StoreValueType::Int;
                v.damaged = true;
            } else if (type == int(StoreValueType::Int)) {
                v.type = StoreValueType::Int;
                v.intValue = sqlite3_column_int(stmt, 2);
            } else if (type == int(StoreValueType::Float)) {
                v.type = StoreValueType::Float;
                v.floatValue = BitsFloat(sqlite3_column_int(stmt, 2));
            } else if (type == int(StoreValueType::String)) {
                v.type = StoreValueType::String;
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4));
                v.stringValue.assign(text ? text : "", size_t(sqlite3_column_bytes(stmt, 4)));
            } else {
                sqlite3_finalize(stmt);
                return {FileState::Foreign,
                        "it is damaged (entry \"" + key + "\" has unknown type " + std::to_string(type) + ")"};
            }
            if (v.seq >= nextSeq) nextSeq = v.seq + 1;
            auto [it, inserted] = map.emplace(std::move(key), std::move(v));
            if (inserted) order.push_back(&*it);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return FromSqlite(db, rc, "its entries cannot be read");
        return {FileState::Ours, {}};
    }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Opens `path`, leaving `db` set on success; the state says what was found there.
    FileCheck OpenAndCheck() {
        // Drops what an earlier attempt loaded, since OpenFile() calls this a second time after
        // moving a file aside.
        connection.Close();
        map.clear();
        order.clear();
        nextSeq = 1;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            FileCheck r = FromSqlite(db, rc, "cannot open");
            // A file that cannot even be opened is never treated as foreign, so it stays where it
            // is. Bad content normally shows up later, in Check(), because SQLite puts off reading
            // the file.
            r.state = FileState::Failed;
            return r;
        }
        // SQLite can fall back to read-only access for a write-protected file without reporting an
        // error, so it has to be asked.
        if (sqlite3_db_readonly(db, "main") == 1) return {FileState::Failed, "the file is read-only"};
        sqlite3_busy_timeout(db, kOpenBusyMs);
        // A file that may not be ours is only looked at: closing must not checkpoint into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return Check();
    }

    bool Prepare(std::string& error) {
        // The file is known to be ours by now, so closing may again copy the log into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // WAL with synchronous=NORMAL: a commit survives a crash of the game; only a power cut
        // may take back the last commits, never corrupt the file.
        if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL")) {
            error = "cannot set up: " + Errmsg(db);
            return false;
        }
        // Compiling the upsert needs the `entries` table, so a new file must go through
        // CreateSchema() first.
        if (!upsert.Prepare(db, kUpsert) || !begin.Prepare(db, "BEGIN") || !commit.Prepare(db, "COMMIT") ||
            !rollback.Prepare(db, "ROLLBACK")) {
            error = "cannot prepare: " + Errmsg(db);
            return false;
        }
        sqlite3_busy_timeout(db, kWriteBusyMs);
        return true;
    }

    // Table, application id and version are set in one transaction. If the game dies in between,
    // the next open finds an empty file rather than a half-made save.
    bool CreateSchema(std::string& error) {
        std::string sql = std::string("BEGIN; ") + kCreateSchema +
                          "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                          "; PRAGMA user_version=" + std::to_string(kSaveVersion) + "; COMMIT;";
        if (int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            error =
                ((rc & 0xff) == SQLITE_FULL ? "the disk is full: cannot create it: " : "cannot create: ") + Errmsg(db);
            // sqlite3_exec stops at the first error, which can leave the BEGIN open. The message
            // is already copied, so the rollback cannot change it.
            if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
            return false;
        }
        return true;
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

// Forced, because no later frame will retry.
SettingsStore::~SettingsStore() { impl->Commit(true); }

// The database handle stays null, so nothing is ever pending and Failing() stays false. The
// constructor is private, which rules out make_unique for the store itself.
std::unique_ptr<SettingsStore> SettingsStore::OpenMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::make_unique<Impl>()));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path, std::string* notice,
                                                       std::string* error) {
    if (notice) notice->clear();
    if (error) error->clear();
    auto fail = [&](const std::string& why) -> std::unique_ptr<SettingsStore> {
        if (error) *error = "Cannot open the saved game " + path + ": " + why;
        return nullptr;
    };
    if (path.empty()) return fail("no file name");

    fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path() && !fs::exists(file.parent_path(), ec)) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return fail("cannot create the folder " + file.parent_path().string() + ": " + ec.message());
    }
    if (fs::is_directory(file, ec)) return fail("it is a folder");
    // SQLite would make "<path>-journal" beside a device such as /dev/null.
    if (Exists(file) && !fs::is_regular_file(file, ec)) return fail("it is not a regular file");
    {
        std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
        // The save's log files live beside it: a folder we cannot write is no place for a save.
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            return fail("its folder " + folder + " cannot be written (" + std::generic_category().message(errno) + ")");
        if (Exists(file) && ::access(path.c_str(), R_OK | W_OK) != 0)
            return fail("the file cannot be written (" + std::generic_category().message(errno) + ")");
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    std::string why;
    if (!impl->lock.Take(path, why)) return fail(why);
    FileCheck found = impl->OpenAndCheck();
    if (found.state == FileState::Failed) return fail(found.reason);
    if (found.state == FileState::Foreign) {
        impl->connection.Close();
        std::string moveError;
        std::string aside = MoveAside(path, moveError);
        if (aside.empty()) return fail("it cannot be read (" + found.reason + ") and " + moveError);
        // The lock went aside with the old file: the fresh one is locked before SQLite opens it.
        if (!impl->lock.Take(path, why)) return fail(why);
        std::string message = "The saved game " + path + " could not be read: " + found.reason + ". It was kept as " +
                              aside + " and a new game was started.";
        // The caller shows it to the player; logging it too would say it twice.
        if (notice) *notice = message;
        found = impl->OpenAndCheck();
        if (found.state != FileState::Empty)
            return fail("a new save cannot be started: " +
                        (found.reason.empty() ? "the file reappeared" : found.reason));
    }
    if (found.state == FileState::Empty && !impl->CreateSchema(why)) return fail(why);
    if (!impl->Prepare(why)) return fail(why);
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

// A stored 0 and a missing key look alike here; HasKey() or KeyType() tells them apart. The other
// getters work the same way.
int SettingsStore::GetInt(std::string_view key) const {
    const Value* v = impl->Find(key);
    return v && v->type == StoreValueType::Int ? v->intValue : 0;
}

float SettingsStore::GetFloat(std::string_view key) const {
    const Value* v = impl->Find(key);
    return v && v->type == StoreValueType::Float ? v->floatValue : 0.0f;
}

std::string SettingsStore::GetString(std::string_view key) const {
    const Value* v = impl->Find(key);
    return v && v->type == StoreValueType::String ? v->stringValue : std::string();
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Node& node = impl->Slot(key);
    node.second.type = StoreValueType::Int;
    node.second.intValue = value;
    node.second.floatValue = 0.0f;
    node.second.stringValue.clear();
    node.second.damaged = false;
    impl->Write(node);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    Node& node = impl->Slot(key);
    node.second.type = StoreValueType::Float;
    node.second.intValue = 0;
    node.second.floatValue = value;
    node.second.stringValue.clear();
    node.second.damaged = false;
    impl->Write(node);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Node& node = impl->Slot(key);
    node.second.type = StoreValueType::String;
    node.second.intValue = 0;
    node.second.floatValue = 0.0f;
    node.second.stringValue.assign(value);
    node.second.damaged = false;
    impl->Write(node);
}

bool SettingsStore::HasKey(std::string_view key) const { return impl->Find(key) != nullptr; }

std::optional<StoreValueType> SettingsStore::KeyType(std::string_view key) const {
    const Value* v = impl->Find(key);
    if (!v) return std::nullopt;
    return v->type;
}

std::vector<StoreEntry> SettingsStore::Entries() const {
    std::vector<StoreEntry> out;
    out.reserve(impl->order.size());
    for (const Node* node : impl->order) {
        const Value& v = node->second;
        if (v.damaged) continue;  // absent to every reader until written
        out.push_back({node->first, v.type, v.intValue, v.floatValue, v.stringValue});
    }
    return out;
}

void SettingsStore::Flush() { impl->Commit(true); }
// Unlike Flush(), this respects the retry wait after a failure, so a lasting fault does not cost a
// lock timeout in each frame.
void SettingsStore::EndFrame() { impl->Commit(false); }
const std::string& SettingsStore::Path() const { return impl->path; }
const std::string& SettingsStore::LastError() const { return impl->lastError; }
bool SettingsStore::Failing() const { return impl->failed; }
// Writes waiting for the normal end of the frame are not reported: both counts stay 0 until
// something fails.
size_t SettingsStore::UnsavedWrites() const { return impl->failed ? impl->writesSinceCommit : 0; }
size_t SettingsStore::UnsavedKeys() const { return impl->failed ? impl->pending.size() : 0; }

}  // namespace eng
