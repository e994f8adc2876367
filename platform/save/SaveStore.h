// The platform's key-value save store: typed values under text keys in one
// SQLite file (see docs/save-store.md).
//
// Writes (Save, Delete, Clear) are queued to one worker thread in the order
// issued and return at once; the worker commits everything queued in one
// transaction. Exists and Load are queued behind them, so they see every
// earlier write, and the caller blocks until the worker answers. A SIGKILL
// loses at most the writes still queued; it never leaves a file that fails to
// open. A damaged file is moved aside and the store starts from defaults.
// Without a usable file (no folder given, or the file cannot be opened or
// written) the same interface keeps the values in memory for the run.
//
// Called from one thread (the main thread). Errors met by the worker are
// written to the log by the next call on that thread, or by Shutdown.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include "platform/save/SaveValue.h"

namespace ec::platform {

class SaveStore {
public:
    // `file` empty: memory only, silently (the caller has reported why).
    explicit SaveStore(const std::filesystem::path& file);
    ~SaveStore();  // Shutdown()
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    void Save(std::string_view key, const SaveValue& value);
    void Delete(std::string_view key);
    void Clear();
    bool Exists(std::string_view key);
    std::optional<SaveValue> Load(std::string_view key);

    // Blocks until every earlier write is committed (or held in memory).
    void Flush();
    // Drains the queue, commits and closes the file. Idempotent; later calls
    // are refused with an error line.
    void Shutdown();

    // False in memory-only mode (from the start, or after a failed write).
    bool Persistent() const;
    const std::filesystem::path& File() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace ec::platform
