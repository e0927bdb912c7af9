// SettingsStore writes against plain SQLite doing the same upserts, and store reads.
// Arg 0: the same few keys rewritten (settings, balances); arg 1: a new key each write (first set-up).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace {

// Both write benchmarks close a group after this many writes, the store with EndFrame and plain
// SQLite with COMMIT, so their times per write compare like with like.
constexpr int kWritesPerFrame = 20;
// Smaller than kWritesPerFrame, so in the repeated case one group writes the same key more than
// once: writes 0, 8 and 16 all go to Key0.
constexpr int kRepeatedKeys = 8;

// A fresh directory for each benchmark run, deleted with its contents at the end of the scope. The
// store benchmarks declare it before the store, so the store is destroyed first and its file is
// closed before the directory goes.
class TempDir {
   public:
    TempDir() {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/carshop-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        path = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// Builds the i-th key in place, the same way for both benchmarks.
class KeyMaker {
   public:
    // The view points into buf and holds only until the next call, which overwrites the digits.
    // With i = 10 the repeated case gives Key2 (10 % 8) and the distinct case Key10. to_chars
    // writes no terminator, so the length comes from its end pointer; 3 letters and at most 19
    // digits fit in 32 bytes.
    std::string_view operator()(int64_t i, bool distinct) {
        int64_t n = distinct ? i : i % kRepeatedKeys;
        auto end = std::to_chars(buf + 3, buf + sizeof buf, n).ptr;
        return {buf, size_t(end - buf)};
    }

   private:
    char buf[32] = {'K', 'e', 'y'};
};

void BM_StoreSetInt(benchmark::State& state) {
    TempDir dir;
    std::string notice, error;
    auto store = eng::SettingsStore::OpenFile(dir.path + "/save.db", &notice, &error);
    if (!store) return state.SkipWithError(error.c_str());
    bool distinct = state.range(0) != 0;
    KeyMaker key;
    int64_t i = 0;
    for (auto _ : state) {
        store->SetInt(key(i, distinct), int(i));
        // Counting before the test ends a frame after writes 20, 40 and so on, and its cost is
        // spread over the writes of that frame.
        if (++i % kWritesPerFrame == 0) store->EndFrame();
    }
    // Runs after the timed loop, so the last partial frame is not measured, and before LastError
    // is read, so an error from this flush is reported too.
    store->Flush();
    if (!store->LastError().empty()) state.SkipWithError(store->LastError().c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetInt)->Arg(0)->Arg(1);

// The same table, pragmas, upsert and transaction grouping, without the store around it.
void BM_PlainSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    std::string path = dir.path + "/plain.db";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return state.SkipWithError("open");
    // With WAL and synchronous=NORMAL a commit appends to the log without a sync of its own. If
    // the table is not created, the upsert below cannot be prepared and the null check stops the
    // run.
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), "
        "ivalue INTEGER, fvalue REAL, svalue TEXT, seq INTEGER NOT NULL) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt *upsert = nullptr, *begin = nullptr, *commit = nullptr;
    // On a conflict seq is left out of the update, so a rewritten key keeps the number from its
    // first insert.
    sqlite3_prepare_v3(db,
                       "INSERT INTO entries(key, type, ivalue, fvalue, svalue, seq) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, "
                       "fvalue = excluded.fvalue, svalue = excluded.svalue",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    sqlite3_prepare_v3(db, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    if (!upsert || !begin || !commit) return state.SkipWithError(sqlite3_errmsg(db));

    bool distinct = state.range(0) != 0;
    KeyMaker key;
    int64_t i = 0;
    bool ok = true;
    for (auto _ : state) {
        // Autocommit is on only while no transaction is open, so BEGIN runs at the first write and
        // again at the first write after each COMMIT.
        if (sqlite3_get_autocommit(db)) {
            sqlite3_step(begin);
            sqlite3_reset(begin);
        }
        std::string_view k = key(i, distinct);
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text. That holds here
        // because the key buffer changes only at the next key call, after this statement has been
        // stepped and reset.
        sqlite3_bind_text(upsert, 1, k.data(), int(k.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, int(i));
        sqlite3_bind_null(upsert, 4);
        sqlite3_bind_null(upsert, 5);
        sqlite3_bind_int64(upsert, 6, i + 1);
        ok &= sqlite3_step(upsert) == SQLITE_DONE;
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(upsert);
        if (++i % kWritesPerFrame == 0) {
            ok &= sqlite3_step(commit) == SQLITE_DONE;
            sqlite3_reset(commit);
        }
    }
    // Commits a group left open when the iteration count is no multiple of 20: after 50 writes the
    // last 10 are still pending.
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so these
    // go first.
    sqlite3_finalize(upsert);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
    if (!ok) state.SkipWithError("a write failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainSqliteUpsert)->Arg(0)->Arg(1);

constexpr int kReadKeys = 1000;

// Built before the timed loops, so that neither read benchmark measures string building.
std::vector<std::string> ReadKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kReadKeys; ++i) keys.push_back("090CurrentEngineLevel" + std::to_string(i));
    return keys;
}

void BM_StoreGetInt(benchmark::State& state) {
    TempDir dir;
    std::string notice, error;
    auto store = eng::SettingsStore::OpenFile(dir.path + "/save.db", &notice, &error);
    if (!store) return state.SkipWithError(error.c_str());
    auto keys = ReadKeys();
    for (int i = 0; i < kReadKeys; ++i) store->SetInt(keys[size_t(i)], i);
    store->Flush();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[i]));
        // Wraps by comparison, so the loop cycles through the 1000 keys in order without a
        // division.
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt);

// What a read would cost if it went to the file: the reason reads come from memory.
void BM_PlainSqliteSelect(benchmark::State& state) {
    TempDir dir;
    std::string notice, error;
    std::string path = dir.path + "/save.db";
    auto keys = ReadKeys();
    {
        // The store lives only in this block, so it is gone before SQLite opens the same file
        // below.
        auto store = eng::SettingsStore::OpenFile(path, &notice, &error);
        if (!store) return state.SkipWithError(error.c_str());
        for (int i = 0; i < kReadKeys; ++i) store->SetInt(keys[size_t(i)], i);
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_prepare_v3(db, "SELECT ivalue FROM entries WHERE key = ?1 AND type = 0", -1, SQLITE_PREPARE_PERSISTENT,
                       &select, nullptr);
    if (!select) return state.SkipWithError(sqlite3_errmsg(db));
    size_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, keys[i].data(), int(keys[i].size()), SQLITE_STATIC);
        // The key is the primary key, so one step finds the only possible row; a missing row
        // counts as 0. The reset then ends the read, so each lookup pays for its own read
        // transaction.
        int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
        sqlite3_reset(select);
        benchmark::DoNotOptimize(value);
        if (++i == keys.size()) i = 0;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainSqliteSelect);

}  // namespace

BENCHMARK_MAIN();
