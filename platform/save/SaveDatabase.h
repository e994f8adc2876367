// The SQLite file behind the save store: opens it with crash-safe settings
// (WAL, synchronous=FULL), finds a file that is not a database, is damaged or
// is a database of another layout and moves it aside (never deletes it, never
// adds our table to it), and runs the prepared statements. Keys only ever
// reach SQL as bound parameters.
//
// Not thread-safe: one thread at a time (the store's worker). It does not
// log: failures come back as text for the owner to report.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/save/SaveValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ec::platform {

class SaveDatabase {
public:
    struct Opened {
        std::unique_ptr<SaveDatabase> db;  // null: the file cannot be used
        std::string error;                 // one error line to report, or empty
        std::string info;                  // one info line to report, or empty
        std::filesystem::path movedTo;     // where a damaged file was moved, or empty
    };
    // Opens or creates `file`. A damaged file is moved to
    // "<file>.corrupt-<local time>" (with its -wal and -shm) and a fresh one made.
    // `knownEmpty`, if given, is called as soon as a file with a header (or none
    // yet) is found to hold nothing, before the journal mode and our table are
    // made: what the file holds is then known, and only its setup is left.
    static Opened Open(const std::filesystem::path& file, const std::function<void()>& knownEmpty = {});
    // Opens `file` for reading only: nothing is created, moved aside or
    // written. A missing file gives no database and no error; one that cannot
    // be read gives no database and one error line.
    static Opened OpenForReading(const std::filesystem::path& file);

    // How long the opening statements wait for another connection's lock.
    static constexpr int kOpenBusyMilliseconds = 1000;

    explicit SaveDatabase(std::filesystem::path file);
    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    bool Begin();
    bool Commit();
    void Rollback();
    bool Put(std::string_view key, const SaveValue& value);
    bool Remove(std::string_view key);
    bool RemoveAll();
    // Every readable row; the keys of rows whose tag or stored value is not
    // one we write go to `unreadable`.
    bool ReadAll(SaveValues& out, std::vector<std::string>& unreadable);
    void SetBusyTimeout(int milliseconds);
    // The last failure was another connection's lock (SQLITE_BUSY or _LOCKED).
    bool Busy() const;

    const std::filesystem::path& File() const { return file; }
    // Text of the last failure.
    const std::string& Error() const { return error; }

private:
    enum class Setup { Ok, Damaged, Failed };
    Setup Prepare(const std::function<void()>& knownEmpty = {});
    Setup PrepareReading();
    Setup CheckLayout(bool& empty);
    bool Exec(const char* sql);
    bool Fail(int code);
    bool Step(sqlite3_stmt* stmt);  // runs a write statement to its end and resets it

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* getAll = nullptr;
    std::string error;
    int lastCode = 0;
};

}  // namespace ec::platform
