// The platform's key-value save store: typed values under text keys in one
// SQLite file (see docs/save-store.md).
//
// At open the worker thread reads the whole table once; the constructor waits
// for that (bounded by SQLite's busy timeout at open, 1 s; a file that holds
// nothing is handed over before its journal and table are made) and from then on
// Load and Exists answer from the run's own copy at once: no call waits on
// the file. Writes (Save, Delete, Clear) update that copy and are queued to
// the worker in the order issued; the worker commits everything queued in one
// transaction. While another connection holds the file's write lock the
// writes stay queued and are retried in the background until it frees. A
// SIGKILL loses at most the writes still queued; it never leaves a file that
// fails to open. A damaged file, or a database of another layout, is moved
// aside and the store starts from defaults. Without a usable file (no folder
// given, the file cannot be opened, or a write fails for another reason than
// a lock) the values live in memory for the run.
//
// A store opened ReadOnly reads the file's table once and closes it: the
// run's writes change only its own copy, and nothing of the file is created,
// moved aside or written. KeepWritesInMemory() turns an open store into the
// same from then on (the writes already issued still reach the file).
//
// Called from one thread (the main thread). Lines met by the worker are
// written to the log by the next call on that thread, or by Shutdown.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include "platform/save/SaveValue.h"

namespace ec::platform {

enum class SaveAccess { ReadWrite, ReadOnly };

class SaveStore {
public:
    // `file` empty: memory only, silently (the caller has reported why).
    explicit SaveStore(const std::filesystem::path& file, SaveAccess access = SaveAccess::ReadWrite);
    ~SaveStore();  // Shutdown()
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    void Save(std::string_view key, const SaveValue& value);
    void Delete(std::string_view key);
    void Clear();
    bool Exists(std::string_view key);
    std::optional<SaveValue> Load(std::string_view key);

    // Blocks until every earlier write is committed (or dropped in memory
    // mode); while another connection holds the lock, until it frees.
    void Flush();
    // Drains the queue, commits and closes the file; waits up to 3 s for a
    // held lock, then reports what did not reach the file. Idempotent; later
    // calls are refused with an error line.
    void Shutdown();

    // From now on writes change only the run's copy of the values.
    void KeepWritesInMemory();

    // False in memory-only mode (from the start, read only, after a failed
    // write or KeepWritesInMemory; a held lock is not a failure).
    bool Persistent() const;
    const std::filesystem::path& File() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace ec::platform
