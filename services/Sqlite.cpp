/*
 * Wraps one SQLite connection that copes with damaged and unwritable files. open() moves a damaged
 * file aside and starts a new one, or falls back to reading only; retryWriting() later tries to
 * get a writable handle. Statements go through query(), which reports failure as nullopt and
 * leaves the details in lastCode_ and lastError_. Values travel as SqlValue, and asText() and
 * asInt() convert them leniently.
 */
#include "services/Sqlite.h"

#include <sqlite3.h>

#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/Log.h"

namespace svc {

Sqlite::~Sqlite() { close(); }

void Sqlite::close() {
    if (db_) eng::storefile::close(db_);
    db_ = nullptr;
    readOnly_ = false;
}

// True means the file can at least be read, so a caller that needs to write has to check for that
// separately. On false db_ is null and query() returns nullopt.
bool Sqlite::open(const std::string& path, const std::string& schema) {
    close();
    path_ = path;
    schema_ = schema;
    problem_.clear();
    keptAside_.reset();
    foundDamaged_ = false;

    eng::storefile::Opened o = eng::storefile::open(path, schema);
    if (o.damaged) {
        foundDamaged_ = true;
        std::string error;
        if (auto aside = eng::storefile::setAside(path, error)) {
            keptAside_ = aside->string();
            eng::log::error("{} is damaged ({}); kept aside as {}, starting a new one", path, o.problem,
                            aside->filename().string());
            // The damaged file has left this path, so the second open starts afresh.
            o = eng::storefile::open(path, schema);
        } else {
            eng::log::error(
                "{} is damaged ({}) and cannot be moved aside ({}); it is left as it is and not used "
                "this run",
                path, o.problem, error);
            problem_ = "damaged, and it could not be moved aside: " + error;
            return false;
        }
    }
    db_ = o.db;
    readOnly_ = o.readOnly;
    problem_ = o.problem;
    if (!db_) {
        eng::log::error("{} cannot be used this run: {}; nothing in it is changed", path, o.problem);
        return false;
    }
    if (readOnly_)
        eng::log::warn(
            "{} cannot be written ({}); it is read read-only and left as it is, writing is tried "
            "again later",
            path, o.problem);
    return true;
}

bool Sqlite::retryWriting() {
    if (path_.empty()) return false;
    if (writable()) return true;
    // The new handle is opened while the old one is still in use, and replaces it only once it
    // proves writable. A failed try therefore costs no read access.
    eng::storefile::Opened o = eng::storefile::open(path_, schema_);
    if (!o.db || o.readOnly) {
        // Still not writable: the handle in use stays (it may read where the new try cannot).
        if (o.db) sqlite3_close_v2(o.db);
        if (!o.problem.empty()) problem_ = o.problem;
        return false;
    }
    close();
    db_ = o.db;
    problem_.clear();
    eng::log::info("{} can be written again", path_);
    return true;
}

// Call this straight after the failing call: SQLite keeps only the latest error per connection,
// and finalizing or running another statement can replace it.
void Sqlite::noteError() {
    lastCode_ = sqlite3_extended_errcode(db_);
    lastError_ = sqlite3_errmsg(db_);
    eng::log::error("{}: {}", path_, lastError_);
}

// Runs every statement in the text and gathers all their rows in one list. Outside a transaction,
// statements that finished before a failing one keep their effect.
std::optional<std::vector<SqlRow>> Sqlite::query(const std::string& sql, const std::vector<SqlValue>& values) {
    if (!db_) return std::nullopt;
    std::vector<SqlRow> rows;
    const char* tail = sql.c_str();
    // With values 1, 2, 3, an INSERT with two placeholders takes 1 and 2, and a DELETE after it
    // takes 3. Placeholders left without a value are NULL to SQLite.
    std::size_t next = 0;  // values are bound to the statement that names them, in order
    while (tail && *tail) {
        sqlite3_stmt* st = nullptr;
        // Also moves tail to the next statement, which is what ends the loop.
        if (sqlite3_prepare_v2(db_, tail, -1, &st, &tail) != SQLITE_OK) {
            noteError();
            return std::nullopt;
        }
        if (!st) continue;  // whitespace or a comment
        const int params = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= params && next < values.size(); ++i, ++next) {
            const auto& v = values[next];
            if (std::holds_alternative<std::nullptr_t>(v)) sqlite3_bind_null(st, i);
            else if (auto* n = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(st, i, *n);
            else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(st, i, *d);
            else {
                const auto& s = std::get<std::string>(v);
                // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and the explicit
                // size keeps embedded zero bytes.
                sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            SqlRow row;
            const int cols = sqlite3_column_count(st);
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER:
                        row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st, c)));
                        break;
                    case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
                    case SQLITE_NULL: row.emplace_back(nullptr); break;
                    // Text and blobs both end up as strings. The length is asked for after the
                    // text, since fetching it may convert the value, and zero bytes inside
                    // survive.
                    default: {
                        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                        row.emplace_back(
                            std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c))));
                    }
                }
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            noteError();
            sqlite3_finalize(st);
            return std::nullopt;
        }
        sqlite3_finalize(st);
    }
    return rows;
}

// IMMEDIATE asks for the write lock at once, so a competing writer shows up here and not halfway
// through the work.
bool Sqlite::begin() { return exec("BEGIN IMMEDIATE"); }
bool Sqlite::commit() { return exec("COMMIT"); }
void Sqlite::rollback() {
    // SQLite ends the transaction by itself after some errors; autocommit is then on again and a
    // ROLLBACK would fail.
    if (db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
}

// SQLite answers "ok" for a sound file; otherwise only the first problem row is returned.
std::string Sqlite::integrityCheck() {
    auto rows = query("PRAGMA integrity_check");
    if (!rows || rows->empty()) return "unreadable";
    return asText(rows->front().front());
}

std::string asText(const SqlValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    // std::to_string writes six decimals, so 1.5 becomes "1.500000".
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

// Doubles lose their fraction (2.9 gives 2). Text is read up to the first non-digit, so "42abc"
// gives 42, while "abc" or a number too large gives 0, as does null.
std::int64_t asInt(const SqlValue& v) {
    if (auto* n = std::get_if<std::int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) {
        try {
            return std::stoll(*s);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

}  // namespace svc
