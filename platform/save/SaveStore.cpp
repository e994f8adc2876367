#include "platform/save/SaveStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>
#include <fmt/format.h>
#include "engine/core/Log.h"
#include "platform/save/KeyTable.h"
#include "platform/save/SaveDatabase.h"
#include "platform/save/WebFiles.h"

namespace ec::platform {
namespace {

using Clock = std::chrono::steady_clock;

// While another connection holds the write lock: each attempt waits this long
// inside SQLite, and attempts are this far apart.
constexpr int kRetryBusyMilliseconds = 50;
constexpr auto kRetryInterval = std::chrono::milliseconds(200);
// Queued writes kept while locked before repeated keys are folded together.
constexpr std::size_t kCompactAt = 1024;
// Shutdown waits for a held lock this long before it gives the writes up.
constexpr auto kShutdownWait = std::chrono::seconds(3);

struct Op {
    enum class Type : unsigned char { Save, Delete, Clear, Flush };
    Type type = Type::Flush;
    std::string key;
    SaveValue value{};
    // Owned by the op, not the caller: the worker may still be inside
    // set_value when the caller's wait returns.
    std::optional<std::promise<void>> done;
};

bool IsWrite(const Op& op) { return op.type != Op::Type::Flush; }

// A page has no threads: there the store opens on the caller's thread and
// each op is committed at once, as a batch of its own, through the same code
// as the worker's batches (a page has one connection: no lock to wait for).
#ifdef __EMSCRIPTEN__
constexpr bool kWorker = false;
#else
constexpr bool kWorker = true;
#endif

struct Message {
    log::Level level;
    std::string text;
};

// A value of the run, and where its latest save waits in the worker's queue:
// a save of a key already queued in the same batch only changes that op's
// value. A batch is committed in one transaction, so the file still goes from
// one prefix of the writes to another.
struct Held {
    SaveValue value;
    std::uint64_t batch = 0;  // the queue's batch holding the key's latest save (0: none)
    std::size_t slot = 0;     // its place in that batch
};
using HeldValues = KeyTable<Held>;

HeldValues Hold(const SaveValues& read) {
    HeldValues held;
    for (const auto& [key, value] : read) held.Emplace(key, Held{value});
    return held;
}

// What the worker found at open, handed to the caller once.
struct Opening {
    SaveValues values;
    bool persistent = false;
};

}  // namespace

struct SaveStore::Impl {
    std::filesystem::path file;
    std::atomic<bool> persistent{false};

    // Caller side only: every value of the run, as the caller last wrote it.
    HeldValues values;
    bool stopped = false;
    bool inMemory = false;  // writes stay in `values`

    // Shared between the caller and the worker, on lines of their own: a
    // save touches no line the worker wrote since it last took the queue.
    alignas(64) std::mutex mutex;
    std::condition_variable wake;
    std::vector<Op> queue;
    std::uint64_t batch = 1;  // counts the worker's takes of the queue
    bool stopping = false;
    // The worker waits for the queue: the next write wakes it. While it
    // commits, writes only join the queue, which it takes when it is done.
    bool idle = false;

    // Worker -> caller: log lines (the log is main-thread only).
    alignas(64) std::mutex messageMutex;
    std::vector<Message> messages;
    std::atomic<bool> hasMessages{false};

    // Worker only.
    alignas(64) std::unique_ptr<SaveDatabase> db;
    std::vector<Op> pending;  // taken from the queue, not yet committed
    std::vector<Op> taken;    // the queue's other buffer, swapped in under the lock
    bool blocked = false;     // the last attempt met another connection's lock
    std::thread worker;

    void Push(Op::Type type, std::string_view key = {}, const SaveValue& value = {},
              std::optional<std::promise<void>> done = std::nullopt) {
        if (!kWorker) {
            Fill(pending.emplace_back(), type, key, value, std::move(done));
            Commit();
            return;
        }
        bool waiting;
        {
            std::lock_guard lock(mutex);
            Fill(queue.emplace_back(), type, key, value, std::move(done));
            waiting = std::exchange(idle, false);
        }
        if (waiting) wake.notify_one();
    }

    // Queues the save of `key`, whose value the caller holds in `h`.
    void PushSave(const std::string& key, Held& h) {
        if (!kWorker) return Push(Op::Type::Save, key, h.value);
        bool waiting;
        {
            std::lock_guard lock(mutex);
            if (h.batch == batch) {
                queue[h.slot].value = h.value;
            } else {
                h.batch = batch;
                h.slot = queue.size();
                Fill(queue.emplace_back(), Op::Type::Save, key, h.value, std::nullopt);
            }
            waiting = std::exchange(idle, false);
        }
        if (waiting) wake.notify_one();
    }

    static void Fill(Op& op, Op::Type type, std::string_view key, const SaveValue& value,
                     std::optional<std::promise<void>> done) {
        op.type = type;
        op.key.assign(key);
        op.value = value;
        op.done = std::move(done);
    }

    void Post(log::Level level, std::string text) {
        std::lock_guard lock(messageMutex);
        messages.push_back({level, std::move(text)});
        hasMessages = true;
    }

    void Report() {
        if (hasMessages.load(std::memory_order_acquire)) [[unlikely]] ReportNow();
    }
    [[gnu::noinline]] void ReportNow() {
        std::vector<Message> lines;
        {
            std::lock_guard lock(messageMutex);
            lines.swap(messages);
            hasMessages = false;
        }
        for (const Message& m : lines) log::Write(m.level, m.text);
    }

    bool Refused(std::string_view what, std::string_view key) {
        if (!stopped) [[likely]] return false;
        Refuse(what, key);
        return true;
    }
    // Apart from the calls' fast path, which then keeps the key in registers.
    [[gnu::cold, gnu::noinline]] static void Refuse(std::string_view what, std::string_view key) {
        log::Error("save store: {} of \"{}\" after shutdown is ignored", what, key);
    }

    // ---- worker ----

    void Run(std::promise<Opening> opened) {
        // A file found to hold nothing is handed over at once: the caller does
        // not wait while its journal and table are made (several fsyncs on a
        // first launch). The worker finishes that before it takes any write.
        bool handed = false;
        Opening result = Open([&] {
            persistent = true;
            handed = true;
            opened.set_value(Opening{{}, true});
        });
        if (!handed) opened.set_value(std::move(result));
        std::unique_lock lock(mutex);
        std::optional<Clock::time_point> giveUpAt;
        for (;;) {
            idle = true;
            if (blocked) wake.wait_for(lock, kRetryInterval);
            else wake.wait(lock, [this] { return !queue.empty() || stopping; });
            idle = false;
            // Only a swap under the lock: the caller's writes never wait for the ops to move.
            queue.swap(taken);
            ++batch;
            const bool stop = stopping;
            lock.unlock();
            if (pending.empty()) pending.swap(taken);
            else std::move(taken.begin(), taken.end(), std::back_inserter(pending));
            taken.clear();
            Commit();
            if (stop && !blocked) return;
            if (stop) {
                // Shutdown waits for the lock only so long, then says what is lost.
                if (!giveUpAt) giveUpAt = Clock::now() + kShutdownWait;
                if (Clock::now() >= *giveUpAt) {
                    const auto lost = std::count_if(pending.begin(), pending.end(), IsWrite);
                    Post(log::Level::Error,
                         fmt::format("save store: {} was still locked by another program at shutdown; the last {} "
                                     "write(s) of this run did not reach it",
                                     file.string(), lost));
                    Answer(pending.size());
                    pending.clear();
                    return;
                }
            }
            lock.lock();
        }
    }

    // `knownEmpty`: see SaveDatabase::Open. Once it has run, a failure later
    // in the open is one of the run's writes failing: memory from then on.
    Opening Open(const std::function<void()>& knownEmpty = {}) {
        Opening result;
        if (file.empty()) return result;
        SaveDatabase::Opened opened = SaveDatabase::Open(file, knownEmpty);
        if (!opened.info.empty()) Post(log::Level::Info, opened.info);
        if (!opened.error.empty()) Post(log::Level::Error, opened.error);
        db = std::move(opened.db);
        if (!db) {
            persistent = false;
            return result;
        }
        std::vector<std::string> unreadable;
        if (!db->ReadAll(result.values, unreadable)) {
            Post(log::Level::Error, fmt::format("save store: cannot read {}: {}; values are kept in memory for this run",
                                                file.string(), db->Error()));
            db.reset();
            persistent = false;
            result.values.clear();
            return result;
        }
        for (const std::string& key : unreadable)
            Post(log::Level::Error, fmt::format("save store: the value of \"{}\" in {} is not one this game writes; "
                                                "treating it as missing",
                                                key, file.string()));
        db->SetBusyTimeout(kRetryBusyMilliseconds);
        result.persistent = persistent = true;
        return result;
    }

    // Writes every pending op in one transaction. Another connection's lock
    // keeps them pending for the next attempt; any other failure ends the
    // file for this run (the caller already holds every value).
    void Commit() {
        if (pending.empty()) return;
        if (db && std::any_of(pending.begin(), pending.end(), IsWrite)) {
            bool ok = db->Begin();
            for (std::size_t i = 0; ok && i < pending.size(); ++i) ok = Apply(pending[i]);
            ok = ok && db->Commit();
            if (!ok) {
                const std::string why = db->Error();
                db->Rollback();
                if (db->Busy()) {
                    if (!blocked)
                        Post(log::Level::Warn,
                             fmt::format("save store: {} is locked by another program; this run's writes are kept "
                                         "queued and retried until it frees",
                                         file.string()));
                    blocked = true;
                    Compact();
                    return;
                }
                Post(log::Level::Error, fmt::format("save store: writing {} failed: {}; values are kept in memory for "
                                                    "the rest of this run",
                                                    file.string(), why));
                db.reset();
                persistent = false;
            } else {
                PersistWebFiles();
                if (blocked)
                    Post(log::Level::Info, fmt::format("save store: {} is free again; the queued writes are saved", file.string()));
            }
        }
        blocked = false;
        Answer(pending.size());
        pending.clear();
    }

    // A long-held lock must not grow the queue without bound: only the last
    // write of each key (after the last Clear) changes what the commit leaves,
    // and the commit is one transaction, so the file still only ever holds a
    // prefix of the writes in the order issued.
    void Compact() {
        if (pending.size() < kCompactAt) return;
        std::vector<Op> kept;
        std::unordered_map<std::string, std::size_t> lastOf;
        for (Op& op : pending) {
            if (op.type == Op::Type::Flush) {
                kept.push_back(std::move(op));
            } else if (op.type == Op::Type::Clear) {
                std::erase_if(kept, [](const Op& k) { return IsWrite(k); });
                lastOf.clear();
                kept.push_back(std::move(op));
            } else if (auto it = lastOf.find(op.key); it != lastOf.end()) {
                kept[it->second] = std::move(op);
            } else {
                lastOf.emplace(op.key, kept.size());
                kept.push_back(std::move(op));
            }
        }
        pending.swap(kept);
    }

    bool Apply(const Op& op) {
        switch (op.type) {
            case Op::Type::Save: return db->Put(op.key, op.value);
            case Op::Type::Delete: return db->Remove(op.key);
            case Op::Type::Clear: return db->RemoveAll();
            case Op::Type::Flush: return true;
        }
        return true;
    }

    // Flushes among the first `n` pending ops: everything before them is done.
    void Answer(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (pending[i].done) pending[i].done->set_value();
    }
};

SaveStore::SaveStore(const std::filesystem::path& file, SaveAccess access) : impl(std::make_unique<Impl>()) {
    impl->file = file;
    if (access == SaveAccess::ReadOnly) {
        // No worker: nothing will ever be written.
        impl->inMemory = true;
        if (file.empty()) return;
        SaveDatabase::Opened opened = SaveDatabase::OpenForReading(file);
        if (!opened.error.empty()) impl->Post(log::Level::Error, opened.error);
        std::vector<std::string> unreadable;
        SaveValues read;
        if (opened.db && !opened.db->ReadAll(read, unreadable)) {
            impl->Post(log::Level::Error, fmt::format("save store: cannot read {}: {}; this run starts from defaults",
                                                      file.string(), opened.db->Error()));
            read.clear();
        }
        impl->values = Hold(read);
        for (const std::string& key : unreadable)
            impl->Post(log::Level::Error, fmt::format("save store: the value of \"{}\" in {} is not one this game writes; "
                                                      "treating it as missing",
                                                      key, file.string()));
        impl->Report();
        return;
    }
    if (!kWorker) {
        impl->values = Hold(impl->Open().values);
        impl->Report();
        return;
    }
    std::promise<Opening> opened;
    std::future<Opening> opening = opened.get_future();
    impl->worker = std::thread([i = impl.get(), p = std::move(opened)]() mutable { i->Run(std::move(p)); });
    // The one wait on the file in a run: the whole table, read once. SQLite's
    // busy timeout at open bounds it.
    Opening result = opening.get();
    impl->values = Hold(result.values);
    impl->Report();
}

SaveStore::~SaveStore() { Shutdown(); }

void SaveStore::Save(std::string_view key, const SaveValue& value) {
    impl->Report();
    if (impl->Refused("save", key)) return;
    const auto [entry, made] = impl->values.Emplace(key, Held{value});
    if (!made) entry->value.value = value;
    if (!impl->inMemory) impl->PushSave(entry->key, entry->value);
}

void SaveStore::Delete(std::string_view key) {
    impl->Report();
    if (impl->Refused("delete", key)) return;
    impl->values.Erase(key);
    if (!impl->inMemory) impl->Push(Op::Type::Delete, key);
}

void SaveStore::Clear() {
    impl->Report();
    if (impl->Refused("clear", "")) return;
    impl->values.Clear();
    if (!impl->inMemory) impl->Push(Op::Type::Clear);
}

bool SaveStore::Exists(std::string_view key) { return Load(key).has_value(); }

std::optional<SaveValue> SaveStore::Load(std::string_view key) {
    impl->Report();
    if (impl->Refused("load", key)) return std::nullopt;
    const Held* held = impl->values.Find(key);
    return held ? std::optional<SaveValue>(held->value) : std::nullopt;
}

void SaveStore::Flush() {
    impl->Report();
    // A read-only store has no worker to answer, and nothing to wait for.
    if (impl->stopped || (kWorker && !impl->worker.joinable())) return;
    std::promise<void> answer;
    std::future<void> done = answer.get_future();
    impl->Push(Op::Type::Flush, {}, {}, std::move(answer));
    done.wait();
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

void SaveStore::KeepWritesInMemory() { impl->inMemory = true; }

bool SaveStore::Persistent() const { return impl->persistent && !impl->inMemory; }
const std::filesystem::path& SaveStore::File() const { return impl->file; }

}  // namespace ec::platform
