/*
 * Stores report rows in an SQLite file until they are delivered, and keeps a small key/value table
 * beside them for the install id, the session number and the count of dropped rows. Open() checks
 * the file and hands out a queue only once Setup() has succeeded. Rows then enter at the high end
 * of the id order through Append, are read from the low end by Peek and leave through Remove, so a
 * batch that is never confirmed stays in place. Methods that can fail return false and leave the
 * reason in error_.
 */
#include "platform/upload/UploadQueue.h"

#include <sqlite3.h>
#include <chrono>
#include <random>
#include <fmt/format.h>

namespace ec::platform {
namespace {
// AUTOINCREMENT keeps SQLite from reusing an id, even after the table is emptied. Remove() relies
// on that: a range read earlier by Peek cannot come to cover rows appended later.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// Owns one prepared statement and finalizes it at the end of its scope. A failed prepare leaves s
// null, which the bool test shows; finalizing null does nothing.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

// The result codes for which Open() gives the file up. Others, such as a locked or unopenable
// file, leave it where it is.
bool Damaged(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// Reads a decimal count from the meta table. Empty text gives 0, so a missing key counts as 0, and
// one character outside 0 to 9 makes the whole result 0: "42" gives 42, "4x" gives 0.
std::uint64_t ToNumber(const std::string& text) {
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}
}  // namespace

std::string RandomId() {
    // Each thread has its own generator, seeded on its first call, so no lock is needed.
    static thread_local std::mt19937_64 gen{[] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(),
                          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seq);
    }()};
    // Zero padding fixes the length: a draw of 255 is written as 00000000000000ff.
    return fmt::format("{:016x}{:016x}", gen(), gen());
}

UploadQueue::UploadQueue(std::filesystem::path file, std::size_t limit) : file_(std::move(file)), limit_(limit) {}

UploadQueue::~UploadQueue() { sqlite3_close_v2(db_); }

// Tries twice at most. A damaged file on the first try is renamed and the second try makes a new
// one; the message about the move stays in result.error, so a caller can get a queue and an error
// together. On any other failure the queue is null.
UploadQueue::Opened UploadQueue::Open(const std::filesystem::path& file, std::size_t limit) {
    Opened result;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<UploadQueue> q(new UploadQueue(file, limit));
        if (q->Setup()) {
            result.queue = std::move(q);
            return result;
        }
        // The code and the text are copied out first, because q.reset() closes the connection they
        // come from.
        const int code = q->db_ ? sqlite3_errcode(q->db_) : SQLITE_CANTOPEN;
        const std::string why = q->error_;
        q.reset();
        // The word "layout" ties this test to the text Setup() puts in error_ for a foreign
        // database; change both together.
        if (attempt == 0 && (Damaged(code) || why.find("layout") != std::string::npos)) {
            // Only analytics lives here: keep the damaged file for a look, start afresh.
            const auto aside = file.string() + ".damaged";
            // The -wal and -shm files belong to the old database and move with it, so that the new
            // file does not start beside them. A missing one only sets ec, which is not looked at.
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::rename(file.string() + suffix, aside + suffix, ec);
            }
            result.error = fmt::format("analytics upload: {} was damaged ({}); moved it to {} and started a new queue",
                                       file.string(), why, aside);
            continue;
        }
        result.error = fmt::format("analytics upload: cannot use {} ({}); reports stay in the local files only", file.string(), why);
        return result;
    }
    return result;
}

// Returns false so that callers can write "step succeeded || Fail(...)". Call it before another
// SQLite call replaces the connection's message.
bool UploadQueue::Fail(const char* what) {
    error_ = fmt::format("{}: {}", what, db_ ? sqlite3_errmsg(db_) : "cannot open");
    return false;
}

bool UploadQueue::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error_ = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

// Opens, checks and prepares the file, in that order. When it returns false the object is of no
// use, and its destructor closes whatever was opened.
bool UploadQueue::Setup() {
    // NOMUTEX drops SQLite's own locking of the connection, so the one-thread rule of this class
    // is a must. NOFOLLOW refuses a path that is a symbolic link.
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK)
        return Fail("open");
    // Waits up to 1000 ms for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db_, 1000);
    // A killed run leaves every committed row; synchronous=NORMAL risks only
    // the last commits on a power cut, never the file.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL")) return false;
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check || sqlite3_step(check.s) != SQLITE_ROW) return Fail("check");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!text || std::string_view(text) != "ok") {
            error_ = "damaged";
            return false;
        }
    }
    {
        // A database that is not ours is never adopted.
        Statement tables(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT IN ('events','meta','sqlite_sequence')");
        // This check comes before kSchema, so our tables are not created in someone else's
        // database. sqlite_sequence is in the list because AUTOINCREMENT makes it.
        if (!tables) return Fail("read");
        if (sqlite3_step(tables.s) == SQLITE_ROW) {
            error_ = "a database of another layout";
            return false;
        }
    }
    if (!Exec(kSchema)) return false;
    // Takes the write lock before reading, so two processes opening the file together cannot both
    // read the same session number and store the same successor.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    installId_ = Meta("install_id");
    bool ok = true;
    if (installId_.empty()) {
        installId_ = RandomId();
        ok = SetMeta("install_id", installId_);
    }
    // A fresh file has no "session" key, which reads as 0, so its first run is session 1.
    session_ = static_cast<std::uint32_t>(ToNumber(Meta("session")) + 1);
    ok = ok && SetMeta("session", std::to_string(session_));
    if (!ok || !Exec("COMMIT")) {
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

// A missing key and a failed read both come back as an empty string.
std::string UploadQueue::Meta(const char* key) {
    Statement get(db_, "SELECT value FROM meta WHERE key=?1");
    if (!get) return {};
    sqlite3_bind_text(get.s, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(get.s) != SQLITE_ROW) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get.s, 0));
    return text ? text : "";
}

// Inserts the key or overwrites its value. It opens no transaction, so callers can commit it
// together with their own changes.
bool UploadQueue::SetMeta(const char* key, const std::string& value) {
    Statement put(db_, "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value");
    if (!put) return Fail("write");
    sqlite3_bind_text(put.s, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(put.s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return sqlite3_step(put.s) == SQLITE_DONE || Fail("write");
}

// The inserts, the trim and the dropped count commit together or not at all.
bool UploadQueue::Append(const std::vector<std::string>& bodies) {
    if (bodies.empty()) return true;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    {
        Statement insert(db_, "INSERT INTO events(body) VALUES(?1)");
        ok = static_cast<bool>(insert) || Fail("write");
        for (std::size_t i = 0; ok && i < bodies.size(); ++i) {
            sqlite3_bind_text(insert.s, 1, bodies[i].data(), static_cast<int>(bodies[i].size()), SQLITE_STATIC);
            ok = sqlite3_step(insert.s) == SQLITE_DONE || Fail("write");
            // Readies the statement for the next row; SQLITE_STATIC binds without a copy, which
            // works because bodies outlives the loop.
            sqlite3_reset(insert.s);
        }
    }
    if (ok) {
        // Counted inside the transaction, so the new rows are included. With a limit of 100, 98
        // rows stored and 5 added, the count is 103: the 3 lowest ids go and "dropped" grows by 3.
        const std::size_t count = Count();
        if (count > limit_) {
            const std::size_t over = count - limit_;
            Statement trim(db_, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)");
            sqlite3_bind_int64(trim.s, 1, static_cast<sqlite3_int64>(over));
            ok = (trim && sqlite3_step(trim.s) == SQLITE_DONE) || Fail("trim");
            ok = ok && SetMeta("dropped", std::to_string(Dropped() + over));
        }
    }
    if (!ok || !Exec("COMMIT")) {
        // A ROLLBACK that fails, for example because SQLite has already rolled back, would
        // overwrite the first reason.
        const std::string why = error_;
        Exec("ROLLBACK");
        error_ = why;
        return false;
    }
    return true;
}

std::vector<UploadQueue::Row> UploadQueue::Peek(std::size_t maxRows, std::size_t maxBytes) {
    std::vector<Row> rows;
    Statement get(db_, "SELECT id, body FROM events ORDER BY id LIMIT ?1");
    if (!get) return rows;
    sqlite3_bind_int64(get.s, 1, static_cast<sqlite3_int64>(maxRows));
    std::size_t bytes = 0;
    while (sqlite3_step(get.s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get.s, 1));
        const int n = sqlite3_column_bytes(get.s, 1);
        // Each row costs its size plus one for the newline. With maxBytes 100 and rows of 40, 50
        // and 30 bytes the sum runs 41, 92, then 123, so two rows are returned. The first row is
        // exempt, or one larger than the limit would block the queue for good.
        if (!rows.empty() && bytes + static_cast<std::size_t>(n) + 1 > maxBytes) break;
        rows.push_back({sqlite3_column_int64(get.s, 0), std::string(text ? text : "", static_cast<std::size_t>(n))});
        bytes += static_cast<std::size_t>(n) + 1;
    }
    return rows;
}

// Ids in the range that a trim has already deleted are no error.
bool UploadQueue::Remove(std::int64_t first, std::int64_t last) {
    Statement del(db_, "DELETE FROM events WHERE id BETWEEN ?1 AND ?2");
    if (!del) return Fail("delete");
    sqlite3_bind_int64(del.s, 1, first);
    sqlite3_bind_int64(del.s, 2, last);
    return sqlite3_step(del.s) == SQLITE_DONE || Fail("delete");
}

// The dropped count goes with the rows, so no later report speaks of events from before the
// clearing.
bool UploadQueue::Clear() {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (Exec("DELETE FROM events") && SetMeta("dropped", "0") && Exec("COMMIT")) return true;
    Exec("ROLLBACK");
    return false;
}

std::size_t UploadQueue::Count() {
    Statement count(db_, "SELECT count(*) FROM events");
    return count && sqlite3_step(count.s) == SQLITE_ROW ? static_cast<std::size_t>(sqlite3_column_int64(count.s, 0)) : 0;
}

std::size_t UploadQueue::Bytes() {
    // count(*) adds one per row for its newline; coalesce turns the NULL sum of an empty table
    // into 0.
    Statement sum(db_, "SELECT coalesce(sum(length(body)) + count(*), 0) FROM events");
    return sum && sqlite3_step(sum.s) == SQLITE_ROW ? static_cast<std::size_t>(sqlite3_column_int64(sum.s, 0)) : 0;
}

std::uint64_t UploadQueue::Dropped() { return ToNumber(Meta("dropped")); }

// Does not call report when nothing was dropped. Adding the row and zeroing the count share one
// transaction, so a failure in between neither loses the count nor reports it twice. Nothing is
// trimmed here, so the queue may stand one above its limit until the next Append.
bool UploadQueue::ReportDrops(const std::function<std::string(std::uint64_t)>& report) {
    const std::uint64_t n = Dropped();
    if (n == 0) return true;
    const std::string body = report(n);
    if (!Exec("BEGIN IMMEDIATE")) return false;
    Statement insert(db_, "INSERT INTO events(body) VALUES(?1)");
    bool ok = static_cast<bool>(insert) || Fail("write");
    if (ok) {
        sqlite3_bind_text(insert.s, 1, body.data(), static_cast<int>(body.size()), SQLITE_STATIC);
        ok = sqlite3_step(insert.s) == SQLITE_DONE || Fail("write");
    }
    if (ok && SetMeta("dropped", "0") && Exec("COMMIT")) return true;
    Exec("ROLLBACK");
    return false;
}

}  // namespace ec::platform
