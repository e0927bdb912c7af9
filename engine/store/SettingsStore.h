#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class StoreValueType { Int, Float, String };

struct StoreEntry {
    std::string key;
    StoreValueType type = StoreValueType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// Int, float and string values under string keys: the saved game.
//
// Reads come from memory (the whole save is loaded at open). Every write updates memory and goes
// to SQLite at once as an upsert; the writes of one frame share a transaction that EndFrame()
// commits, so a crash loses at most the frame in progress. Flush() and the destructor commit too.
//
// A key holds one value of one type. Writing a value of another type replaces both. Reading a key
// as a type other than the one it holds yields that type's absent value (0, 0.0f, ""), exactly as
// if the key were absent: no conversion between int, float and string.
//
// Main thread only.
class SettingsStore {
   public:
    // No file behind it: for tests and tools.
    static std::unique_ptr<SettingsStore> OpenMemory();

    // Opens or creates a save file (and its missing parent folders). A file that exists but is not
    // a readable save of ours (not SQLite, another schema, damaged) is renamed aside to
    // "<path>.damaged-YYYYMMDD-HHMMSS" with its -wal and -shm files, a fresh save starts, and
    // `notice` receives a message for the player naming where the old file went. Returns nullptr
    // with `error` set when no save can be opened: the folder cannot be written, the file is
    // read-only or in use by another process, or a damaged file cannot be moved aside. Nothing is
    // ever deleted. Both out-parameters may be null.
    static std::unique_ptr<SettingsStore> OpenFile(const std::string& path, std::string* notice, std::string* error);

    ~SettingsStore();  // commits
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    std::optional<StoreValueType> KeyType(std::string_view key) const;

    // Every entry in the order its key was first written (kept across reopening).
    std::vector<StoreEntry> Entries() const;

    // Commits the open write group now.
    void Flush();
    // Called by the engine once per frame: commits the frame's writes as one transaction.
    void EndFrame();

    // The file behind the store, "" for a memory store.
    const std::string& Path() const;
    // The last failed write or commit, "" if none. Memory always holds the written value; failed
    // writes are written again by EndFrame() (at most once a second) and by every Flush().
    const std::string& LastError() const;
    // While commits fail (disk full, file size limit, a lock held by another program, a folder
    // made read-only): true, with the writes made since the last good commit and the keys they
    // touched. A good commit clears all three. The first failure logs one error line.
    bool Failing() const;
    size_t UnsavedWrites() const;
    size_t UnsavedKeys() const;

   private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace eng
