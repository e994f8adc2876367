#include "platform/save/SaveDatabase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>
#include <fmt/format.h>
#include <sqlite3.h>

namespace ec::platform {
namespace {

// One row per key. `kind` is the SaveValueKind tag; `value` has no declared
// type so SQLite keeps integers as INTEGER and floats as REAL exactly.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS save_values ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// Extended result codes carry the primary code in the low byte, so the mask is needed once Prepare
// turns them on: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The result has one-second resolution, so two calls can give the same text; MoveAside adds a
// counter for that. localtime_r fills a local struct instead of the shared one localtime uses,
// which matters because the store opens files on its worker thread.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The sidecar files SQLite pairs with a database by name. Moving them with the
// main file keeps the damaged set together and keeps a stale journal or WAL
// from being replayed into the fresh file.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& why) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    // Set before anything can fail, so that Open can name the intended target even when the move
    // does not work.
    aside = base;
    std::error_code ec;
    // A taken name gets -2, then -3 and so on, so an earlier damaged file is not overwritten. If
    // exists itself fails it returns false, the loop ends, and the rename below reports the
    // problem.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : kSidecars) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        // The suffix goes after the complete new name, counter included, so SQLite still pairs the
        // moved files: a base ending in "-2" gets a sidecar ending in "-2-wal".
        fs::rename(side, aside.string() + suffix, ec);
        if (ec) {
            why = fmt::format("{}: {}", side.string(), ec.message());
            return false;
        }
    }
    return true;
}

// SQLite rewrites the -wal of a file it cannot read; checking the header
// first keeps a garbage file's sidecars as they were for the move.
bool HasForeignHeader(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;  // missing: SQLite creates it; unreadable: SQLite says why
    char header[16] = {};
    const std::size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    // The literal has 15 characters plus its terminating zero, which together fill the 16 header
    // bytes. An empty file is let through because SQLite treats it as a new database, but one of 1
    // to 15 bytes counts as foreign.
    return n > 0 && (n < sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0);
}

// `file` as the path of an SQLite URI: every byte but the unreserved ones and
// '/' percent-encoded.
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

// The columns of our table, in order; nothing else may be in the file.
constexpr const char* kColumns[] = {"key", "kind", "value"};

// quick_check lists each problem on its own row and line; one log line holds a few.
std::string Flatten(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Counts bytes, not characters: the result holds at most 300 bytes of text plus the three
        // dots.
        if (out.size() == 300) {
            out.append("...");
            break;
        }
        out.push_back(c == '\n' ? ' ' : c);
    }
    return out;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so the key's bytes must stay
    // alive until the statement has run. Put and Remove meet this by calling Step, which clears
    // the bindings, before they return.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

void BindValue(sqlite3_stmt* stmt, int index, const SaveValue& value) {
    struct Visitor {
        sqlite3_stmt* s;
        int i;
        void operator()(bool v) const { sqlite3_bind_int(s, i, v ? 1 : 0); }
        void operator()(std::int32_t v) const { sqlite3_bind_int(s, i, v); }
        // float -> double is exact, and so is the way back.
        void operator()(float v) const { sqlite3_bind_double(s, i, static_cast<double>(v)); }
        // SQLite stores NaN as NULL; Decode turns NULL back into NaN.
        void operator()(double v) const { sqlite3_bind_double(s, i, v); }
        // Stored just like a plain int32; only the kind column tells the two apart when Decode
        // reads them back.
        void operator()(EnumInt v) const { sqlite3_bind_int(s, i, v.value); }
    };
    std::visit(Visitor{stmt, index}, value);
}

// The type is checked first because SQLite would otherwise convert text or a real to some integer
// without complaint. Out-of-range values are refused rather than wrapped: 2147483648 gives
// nullopt, not a negative number.
std::optional<std::int32_t> ColumnInt32(sqlite3_stmt* stmt, int col) {
    if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<double> ColumnReal(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_FLOAT:
        // An integer cell is widened, so a stored 3 reads as 3.0; text and blobs are refused
        // below.
        case SQLITE_INTEGER: return sqlite3_column_double(stmt, col);
        case SQLITE_NULL: return std::numeric_limits<double>::quiet_NaN();
        default: return std::nullopt;
    }
}

// Reads (kind, value) at columns col, col+1.
std::optional<SaveValue> Decode(sqlite3_stmt* stmt, int col) {
    if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER) return std::nullopt;
    switch (static_cast<SaveValueKind>(sqlite3_column_int64(stmt, col))) {
        case SaveValueKind::Bool: {
            const auto v = ColumnInt32(stmt, col + 1);
            // BindValue writes only 0 or 1 for a bool, so a stored 2 makes the row unreadable
            // instead of counting as true.
            if (!v || (*v != 0 && *v != 1)) return std::nullopt;
            return SaveValue{*v == 1};
        }
        case SaveValueKind::Int32: {
            const auto v = ColumnInt32(stmt, col + 1);
            if (!v) return std::nullopt;
            return SaveValue{*v};
        }
        case SaveValueKind::Float: {
            const auto v = ColumnReal(stmt, col + 1);
            if (!v) return std::nullopt;
            return SaveValue{static_cast<float>(*v)};
        }
        case SaveValueKind::Double: {
            const auto v = ColumnReal(stmt, col + 1);
            if (!v) return std::nullopt;
            return SaveValue{*v};
        }
        case SaveValueKind::EnumInt: {
            const auto v = ColumnInt32(stmt, col + 1);
            if (!v) return std::nullopt;
            return SaveValue{EnumInt{*v}};
        }
    }
    // Reached when the tag matches no case; ReadAll then lists the key as unreadable.
    return std::nullopt;
}

}  // namespace

SaveDatabase::Opened SaveDatabase::Open(const std::filesystem::path& file, const std::function<void()>& knownEmpty) {
    Opened result;
    std::error_code sizeError;
    if (std::filesystem::is_regular_file(file, sizeError) && std::filesystem::file_size(file, sizeError) == 0 && !sizeError)
        result.info = fmt::format("save store: {} is empty (zero bytes); starting from defaults", file.string());
    auto first = std::make_unique<SaveDatabase>(file);
    // A zero-length file has its line to report first: the caller waits for the whole open.
    const Setup setup = first->Prepare(result.info.empty() ? knownEmpty : std::function<void()>{});
    if (setup == Setup::Ok) {
        result.db = std::move(first);
        return result;
    }
    const std::string why = first->error;
    first.reset();  // closed before the file is moved
    if (setup == Setup::Failed) {
        result.error = fmt::format("save store: cannot open {}: {}; values are kept in memory for this run",
                                   file.string(), why);
        return result;
    }
    std::filesystem::path aside;
    std::string moveError;
    if (!MoveAside(file, aside, moveError)) {
        result.error = fmt::format(
            "save store: {} is damaged ({}) and could not be moved aside to {} ({}); values are kept in memory for this run",
            file.string(), why, aside.string(), moveError);
        return result;
    }
    result.movedTo = aside;
    auto fresh = std::make_unique<SaveDatabase>(file);
    if (fresh->Prepare() != Setup::Ok) {
        result.error = fmt::format(
            "save store: {} was damaged ({}) and was moved to {}; a fresh file could not be made ({}); values are kept in memory for this run",
            file.string(), why, aside.string(), fresh->error);
        return result;
    }
    result.error = fmt::format("save store: {} was damaged ({}); moved it to {} and started from defaults",
                               file.string(), why, aside.string());
    result.db = std::move(fresh);
    return result;
}

SaveDatabase::Opened SaveDatabase::OpenForReading(const std::filesystem::path& file) {
    Opened result;
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return result;
    auto db = std::make_unique<SaveDatabase>(file);
    if (db->PrepareReading() != Setup::Ok) {
        result.error = fmt::format("save store: cannot read {}: {}; this run starts from defaults and leaves the file as it is",
                                   file.string(), db->error);
        return result;
    }
    result.db = std::move(db);
    return result;
}

SaveDatabase::SaveDatabase(std::filesystem::path file) : file(std::move(file)) {}

SaveDatabase::~SaveDatabase() {
    // Finalizing null does nothing, so this also works after Prepare stopped halfway. Statements
    // must go before the connection: sqlite3_close_v2 would otherwise keep it open until the last
    // one is finalized, and Open needs it closed before renaming the file.
    for (sqlite3_stmt* s : {begin, commit, rollback, put, remove, removeAll, getAll}) sqlite3_finalize(s);
    // The last connection to close checkpoints the WAL into the main file.
    if (db) sqlite3_close_v2(db);
}

// Returns false so that callers can write a check as "rc == SQLITE_DONE || Fail(rc)". Without a
// connection there is no message to fetch, so the generic text for the code is used.
bool SaveDatabase::Fail(int code) {
    lastCode = code;
    error = db ? fmt::format("{} (code {})", sqlite3_errmsg(db), code) : fmt::format("{} (code {})", sqlite3_errstr(code), code);
    return false;
}

bool SaveDatabase::Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        lastCode = rc;
        error = fmt::format("{} (code {})", message ? message : sqlite3_errstr(rc), rc);
    }
    // SQLite allocated the message and the caller must free it; error already holds a formatted
    // copy, and freeing null is harmless.
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// Only reads. It returns Ok in two cases: no schema objects at all, with empty set so that Prepare
// creates the table, or exactly our table with our columns.
SaveDatabase::Setup SaveDatabase::CheckLayout(bool& empty) {
    const auto failed = [this] { return IsDamage(lastCode) ? Setup::Damaged : Setup::Failed; };
    std::vector<std::string> objects;
    sqlite3_stmt* list = nullptr;
    // The first statement reads the header: a file that is no database fails here.
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema ORDER BY name", -1, &list, nullptr);
    // A failed prepare skips the loop with its error still in rc, so the single test for
    // SQLITE_DONE afterwards covers prepare and step errors alike.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(list);
        if (rc != SQLITE_ROW) break;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
        objects.push_back(fmt::format("{} {}", type ? type : "?", name ? name : "?"));
    }
    sqlite3_finalize(list);
    if (rc != SQLITE_DONE) {
        Fail(rc);
        return failed();
    }
    empty = objects.empty();
    if (empty) return Setup::Ok;

    std::vector<std::string> columns;
    // A WITHOUT ROWID table has no separate schema entry for its primary key, so a file made from
    // kSchema lists exactly one object. An added index or view makes two and is refused.
    if (objects.size() == 1 && objects[0] == "table save_values") {
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('save_values')", -1, &info, nullptr) == SQLITE_OK)
            while (sqlite3_step(info) == SQLITE_ROW) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
                columns.emplace_back(name ? name : "");
            }
        sqlite3_finalize(info);
        // The four-iterator form compares lengths too, so a missing, extra or reordered column
        // fails.
        if (std::equal(columns.begin(), columns.end(), std::begin(kColumns), std::end(kColumns))) return Setup::Ok;
    }
    // Not a file we wrote: moved aside like a damaged one, never adopted.
    // Names come from another program's file: shown short and printable.
    std::string held;
    for (std::size_t i = 0; i < objects.size() && i < 5; ++i) {
        if (i) held += ", ";
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
        // compare below 0x20 and turn into a question mark.
        for (char c : objects[i].substr(0, 60)) held += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    if (objects.size() > 5) held += ", ...";
    lastCode = SQLITE_NOTADB;
    error = columns.empty() ? fmt::format("unexpected layout: a database of another program (it holds {})", held)
                            : fmt::format("unexpected layout: save_values has other columns than key, kind, value");
    return Setup::Damaged;
}

void SaveDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db, milliseconds); }

// Meaningful only right after a failure, since success does not clear lastCode. The mask makes
// variants count as well: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool SaveDatabase::Busy() const {
    const int primary = lastCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

SaveDatabase::Setup SaveDatabase::Prepare(const std::function<void()>& knownEmpty) {
    const auto failed = [this] { return IsDamage(lastCode) ? Setup::Damaged : Setup::Failed; };
    // A symlink in the save's place is not followed, so nothing elsewhere is
    // written (or moved aside as damaged) through it.
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) {
        lastCode = SQLITE_CANTOPEN;
        error = "it is a symbolic link, which is not followed";
        return Setup::Failed;
    }
    if (HasForeignHeader(file)) {
        lastCode = SQLITE_NOTADB;
        error = "not an SQLite database";
        return Setup::Damaged;
    }
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
        return failed();
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMilliseconds);  // another copy of the game on the same folder

    // The layout first, before anything writes to the file (journal mode,
    // our table): a database of some other program is left as it was.
    bool empty = false;
    const Setup layout = CheckLayout(empty);
    if (layout != Setup::Ok) return layout;
    if (empty && knownEmpty) knownEmpty();

    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL")) return failed();

    sqlite3_stmt* check = nullptr;
    int step = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (step == SQLITE_OK) step = sqlite3_step(check);
    if (step == SQLITE_ROW) {
        std::string verdict;
        int rows = 0;
        do {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (rows) verdict += ' ';
            verdict += text ? text : "";
        } while (++rows < 3 && sqlite3_step(check) == SQLITE_ROW);
        sqlite3_finalize(check);
        if (verdict != "ok") {
            lastCode = SQLITE_CORRUPT;
            error = fmt::format("quick_check: {}", Flatten(verdict));
            return Setup::Damaged;
        }
    } else {
        Fail(step);
        sqlite3_finalize(check);
        return failed();
    }

    if (empty && !Exec(kSchema)) return failed();

    struct Want {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Want wants[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&put, "INSERT OR REPLACE INTO save_values(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&remove, "DELETE FROM save_values WHERE key = ?1"},
        {&removeAll, "DELETE FROM save_values"},
        {&getAll, "SELECT key, kind, value FROM save_values"},
    };
    for (const Want& w : wants) {
        const int prc = sqlite3_prepare_v3(db, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.stmt, nullptr);
        if (prc != SQLITE_OK) {
            Fail(prc);
            if (IsDamage(prc)) return Setup::Damaged;
            // A database, but with a table of another shape: not a file we wrote.
            error = fmt::format("unexpected layout: {}", error);
            return Setup::Damaged;
        }
    }
    return Setup::Ok;
}

SaveDatabase::Setup SaveDatabase::PrepareReading() {
    const auto failed = [this] { return IsDamage(lastCode) ? Setup::Damaged : Setup::Failed; };
    if (HasForeignHeader(file)) {
        lastCode = SQLITE_NOTADB;
        error = "not an SQLite database";
        return Setup::Damaged;
    }
    // Without a WAL beside it the main file holds every committed value: read
    // it as a file that does not change, so that SQLite makes no -wal or -shm
    // of its own (a WAL left by a crash is read with the file).
    std::error_code noWal;
    const bool wal = std::filesystem::exists(file.string() + "-wal", noWal);
    const std::string uri = "file:" + UriPath(file) + (wal ? "?mode=ro" : "?mode=ro&immutable=1");
    const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
        return failed();
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
    bool empty = false;
    const Setup layout = CheckLayout(empty);
    if (layout != Setup::Ok || empty) return layout;  // an empty file holds no values (ReadAll reads none)
    const int prc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM save_values", -1, &getAll, nullptr);
    if (prc != SQLITE_OK) {
        Fail(prc);
        return failed();
    }
    return Setup::Ok;
}

bool SaveDatabase::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Runs after failures too: a statement must be reset before it can be used again, and clearing
    // drops the key pointer that BindKey left uncopied.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || Fail(rc);
}

// BEGIN IMMEDIATE takes the write lock at once, so another writer shows up here as busy, before
// any row has been changed.
bool SaveDatabase::Begin() { return Step(begin); }
bool SaveDatabase::Commit() { return Step(commit); }

void SaveDatabase::Rollback() {
    // Autocommit is on when no transaction is open, either because Begin failed or because SQLite
    // already rolled back. A ROLLBACK would then fail and overwrite lastCode, which the store
    // checks through Busy right afterwards.
    if (!sqlite3_get_autocommit(db)) Step(rollback);
}

bool SaveDatabase::Put(std::string_view key, const SaveValue& value) {
    BindKey(put, key);
    sqlite3_bind_int(put, 2, static_cast<int>(KindOf(value)));
    BindValue(put, 3, value);
    return Step(put);
}

// Deleting a key that is not there still ends in SQLITE_DONE and returns true.
bool SaveDatabase::Remove(std::string_view key) {
    BindKey(remove, key);
    return Step(remove);
}

bool SaveDatabase::RemoveAll() { return Step(removeAll); }

bool SaveDatabase::ReadAll(SaveValues& out, std::vector<std::string>& unreadable) {
    if (!getAll) return true;
    int rc;
    while ((rc = sqlite3_step(getAll)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(getAll, 0));
        const int size = sqlite3_column_bytes(getAll, 0);
        if (!key) continue;
        if (auto value = Decode(getAll, 1)) out.insert_or_assign(std::string(key, size), *value);
        else unreadable.emplace_back(key, size);
    }
    sqlite3_reset(getAll);
    return rc == SQLITE_DONE || Fail(rc);
}

}  // namespace ec::platform
