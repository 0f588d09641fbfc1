#include "services/Sqlite.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/runtime/Log.h"

namespace svc {

Sqlite::~Sqlite() { close(); }

void Sqlite::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Sqlite::openRaw(const std::string& path) {
    close();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        eng::log::error("cannot open {}: {}", path, db_ ? sqlite3_errmsg(db_) : "out of memory");
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

bool Sqlite::open(const std::string& path, const std::string& schema) {
    path_ = path;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    for (int attempt = 0; attempt < 2; ++attempt) {
        if (openRaw(path) && exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL") &&
            integrityCheck() == "ok" && exec(schema))
            return true;
        if (attempt == 1) break;
        // Not a database we can read: keep it aside for a person to look at, start afresh.
        close();
        std::string aside;
        for (int n = 1;; ++n) {
            aside = path + ".unreadable-" + std::to_string(n);
            if (!std::filesystem::exists(aside, ec)) break;
        }
        std::filesystem::rename(path, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            if (std::filesystem::exists(path + suffix, ec)) std::filesystem::rename(path + suffix, aside + suffix, ec);
        }
        if (ec) {
            eng::log::error("{} is unreadable and cannot be moved aside: {}", path, ec.message());
            return false;
        }
        eng::log::error("{} is unreadable; kept aside as {}, starting a new one", path, aside);
    }
    close();
    return false;
}

std::optional<std::vector<SqlRow>> Sqlite::query(const std::string& sql, const std::vector<SqlValue>& values) {
    if (!db_) return std::nullopt;
    std::vector<SqlRow> rows;
    const char* tail = sql.c_str();
    std::size_t next = 0;  // values are bound to the statement that names them, in order
    while (tail && *tail) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, tail, -1, &st, &tail) != SQLITE_OK) {
            eng::log::error("{}: {}", path_, sqlite3_errmsg(db_));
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
                sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            SqlRow row;
            const int cols = sqlite3_column_count(st);
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: row.emplace_back(nullptr); break;
                default: {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    row.emplace_back(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c))));
                }
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            eng::log::error("{}: {}", path_, sqlite3_errmsg(db_));
            return std::nullopt;
        }
    }
    return rows;
}

bool Sqlite::begin() { return exec("BEGIN IMMEDIATE"); }
bool Sqlite::commit() { return exec("COMMIT"); }
void Sqlite::rollback() {
    if (db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
}

std::string Sqlite::integrityCheck() {
    auto rows = query("PRAGMA integrity_check");
    if (!rows || rows->empty()) return "unreadable";
    return asText(rows->front().front());
}

std::string asText(const SqlValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

std::int64_t asInt(const SqlValue& v) {
    if (auto* n = std::get_if<std::int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) {
        try { return std::stoll(*s); } catch (...) { return 0; }
    }
    return 0;
}

}  // namespace svc
