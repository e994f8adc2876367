#include "platform/save/SaveStore.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>
#include <fmt/format.h>
#include "engine/core/Log.h"
#include "platform/save/SaveDatabase.h"
#include "platform/save/WebFiles.h"

namespace ec::platform {
namespace {

using Reply = std::promise<std::optional<SaveValue>>;

struct Op {
    enum class Type : unsigned char { Save, Delete, Clear, Load, Flush };
    Type type = Type::Flush;
    std::string key;
    SaveValue value{};
    // Owned by the op, not the caller: the worker may still be inside
    // set_value when the caller's wait returns.
    std::optional<Reply> reply;
};

bool IsWrite(const Op& op) { return op.type == Op::Type::Save || op.type == Op::Type::Delete || op.type == Op::Type::Clear; }

// A page has no threads: there each op runs at once on the caller's thread,
// as a batch of its own, through the same code as the worker's batches.
#ifdef __EMSCRIPTEN__
constexpr bool kWorker = false;
#else
constexpr bool kWorker = true;
#endif

}  // namespace

struct SaveStore::Impl {
    std::filesystem::path file;
    std::atomic<bool> persistent{false};

    // Shared between the caller and the worker.
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Op> queue;
    bool idle = false;
    bool stopping = false;
    bool stopped = false;  // caller side only

    // Worker -> caller: log lines (the log is main-thread only).
    std::mutex messageMutex;
    std::vector<std::string> messages;
    std::atomic<bool> hasMessages{false};

    // Worker only.
    std::unique_ptr<SaveDatabase> db;
    std::unordered_map<std::string, SaveValue> memory;
    std::thread worker;

    void Push(Op op) {
        if (!kWorker) {
            std::vector<Op> batch;
            batch.push_back(std::move(op));
            Process(batch);
            return;
        }
        bool notify;
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(op));
            notify = idle;
        }
        if (notify) wake.notify_one();
    }

    std::optional<SaveValue> Ask(Op::Type type, std::string_view key) {
        Op op{type, std::string(key), {}, Reply{}};
        std::future<std::optional<SaveValue>> answer = op.reply->get_future();
        Push(std::move(op));
        return answer.get();
    }

    void Post(std::string message) {
        std::lock_guard lock(messageMutex);
        messages.push_back(std::move(message));
        hasMessages = true;
    }

    void Report() {
        if (!hasMessages.load(std::memory_order_acquire)) return;
        std::vector<std::string> lines;
        {
            std::lock_guard lock(messageMutex);
            lines.swap(messages);
            hasMessages = false;
        }
        for (const std::string& line : lines) log::Error("{}", line);
    }

    bool Refused(std::string_view what, std::string_view key) {
        if (!stopped) return false;
        log::Error("save store: {} of \"{}\" after shutdown is ignored", what, key);
        return true;
    }

    // ---- worker ----

    void Run() {
        std::vector<Op> batch;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                idle = true;
                wake.wait(lock, [this] { return !queue.empty() || stopping; });
                idle = false;
                if (queue.empty()) return;  // stopping, and everything is done
                batch.swap(queue);
            }
            Process(batch);
            batch.clear();
        }
    }

    void Process(std::vector<Op>& batch) {
        bool inTransaction = false;
        if (db && std::any_of(batch.begin(), batch.end(), IsWrite)) {
            if (db->Begin()) inTransaction = true;
            else ToMemory(batch, 0, db->Error());
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Op& op = batch[i];
            if (db && !ApplyToDb(op)) {
                ToMemory(batch, i, db->Error());
                inTransaction = false;
            }
            if (!db) ApplyToMemory(op);
        }
        if (db && inTransaction) {
            if (db->Commit()) PersistWebFiles();
            else ToMemory(batch, batch.size(), db->Error());
        }
        // Answered last: everything before a flush is committed by now.
        for (Op& op : batch)
            if (op.type == Op::Type::Flush) op.reply->set_value(std::nullopt);
    }

    // False when the file failed; the op is then left undone.
    bool ApplyToDb(Op& op) {
        switch (op.type) {
            case Op::Type::Save: return db->Put(op.key, op.value);
            case Op::Type::Delete: return db->Remove(op.key);
            case Op::Type::Clear: return db->RemoveAll();
            case Op::Type::Flush: return true;
            case Op::Type::Load: {
                std::optional<SaveValue> value;
                const auto found = db->Get(op.key, value);
                if (found == SaveDatabase::Lookup::Failed) return false;
                if (found == SaveDatabase::Lookup::Unreadable)
                    Post(fmt::format("save store: the value of \"{}\" in {} is not one this game writes; treating it as missing",
                                     op.key, file.string()));
                op.reply->set_value(value);
                return true;
            }
        }
        return true;
    }

    void ApplyToMemory(Op& op) {
        switch (op.type) {
            case Op::Type::Save: memory.insert_or_assign(op.key, op.value); break;
            case Op::Type::Delete: memory.erase(op.key); break;
            case Op::Type::Clear: memory.clear(); break;
            case Op::Type::Flush: break;
            case Op::Type::Load: {
                const auto it = memory.find(op.key);
                op.reply->set_value(it == memory.end() ? std::nullopt : std::optional<SaveValue>(it->second));
                break;
            }
        }
    }

    // The file failed mid-batch: keep what it held plus this batch's writes
    // before `failedAt` (its reads were answered from that same view), and go
    // on in memory, so the run stays consistent.
    void ToMemory(std::vector<Op>& batch, std::size_t failedAt, const std::string& why) {
        db->Rollback();
        memory.clear();
        const bool read = db->ReadAll(memory);
        for (std::size_t j = 0; j < failedAt; ++j)
            if (IsWrite(batch[j])) ApplyToMemory(batch[j]);
        Post(fmt::format("save store: writing {} failed: {}; values are kept in memory for the rest of this run{}",
                         file.string(), why, read ? "" : " (earlier values could not be read back)"));
        db.reset();
        persistent = false;
    }
};

SaveStore::SaveStore(const std::filesystem::path& file) : impl(std::make_unique<Impl>()) {
    impl->file = file;
    if (!file.empty()) {
        SaveDatabase::Opened opened = SaveDatabase::Open(file);
        if (!opened.error.empty()) log::Error("{}", opened.error);
        impl->db = std::move(opened.db);
        impl->persistent = impl->db != nullptr;
    }
    if (kWorker) impl->worker = std::thread([i = impl.get()] { i->Run(); });
}

SaveStore::~SaveStore() { Shutdown(); }

void SaveStore::Save(std::string_view key, const SaveValue& value) {
    impl->Report();
    if (impl->Refused("save", key)) return;
    impl->Push(Op{Op::Type::Save, std::string(key), value, std::nullopt});
}

void SaveStore::Delete(std::string_view key) {
    impl->Report();
    if (impl->Refused("delete", key)) return;
    impl->Push(Op{Op::Type::Delete, std::string(key), {}, std::nullopt});
}

void SaveStore::Clear() {
    impl->Report();
    if (impl->Refused("clear", "")) return;
    impl->Push(Op{Op::Type::Clear, {}, {}, std::nullopt});
}

bool SaveStore::Exists(std::string_view key) { return Load(key).has_value(); }

std::optional<SaveValue> SaveStore::Load(std::string_view key) {
    impl->Report();
    if (impl->Refused("load", key)) return std::nullopt;
    auto value = impl->Ask(Op::Type::Load, key);
    impl->Report();
    return value;
}

void SaveStore::Flush() {
    impl->Report();
    if (impl->stopped) return;
    impl->Ask(Op::Type::Flush, {});
    impl->Report();
}

void SaveStore::Shutdown() {
    if (impl->stopped) return;
    {
        std::lock_guard lock(impl->mutex);
        impl->stopping = true;
    }
    impl->wake.notify_one();
    if (impl->worker.joinable()) impl->worker.join();
    impl->db.reset();
    impl->stopped = true;
    impl->Report();
}

bool SaveStore::Persistent() const { return impl->persistent; }
const std::filesystem::path& SaveStore::File() const { return impl->file; }

}  // namespace ec::platform
