#include "engine/runtime/LocalStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <map>
#include <system_error>

#include "engine/runtime/Log.h"

namespace eng {

namespace {

struct Store {
    std::filesystem::path dir;
    bool dirSet = false;
    sqlite3* db = nullptr;
    bool opened = false;      // tried to open since the last close
    bool warnedMemory = false;
    std::map<std::string, std::optional<double>> cache;

    ~Store() { closeDb(); }

    void closeDb() {
        if (db) sqlite3_close(db);
        db = nullptr;
        opened = false;
        cache.clear();
    }

    std::filesystem::path file() const { return dir / LocalStore::kFileName; }

    static bool exec(sqlite3* d, const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(d, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            log::error("local store: '{}' failed: {}", sql, err ? err : sqlite3_errmsg(d));
            sqlite3_free(err);
            return false;
        }
        return true;
    }

    // Opens the file and checks it; nullptr when it cannot be used.
    static sqlite3* tryOpen(const std::filesystem::path& f, bool& unreadable) {
        unreadable = false;
        sqlite3* d = nullptr;
        int rc = sqlite3_open_v2(f.c_str(), &d, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            log::error("local store: cannot open {}: {}", f.string(), d ? sqlite3_errmsg(d) : "out of memory");
            if (d) sqlite3_close(d);
            unreadable = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
            return nullptr;
        }
        sqlite3_busy_timeout(d, 2000);
        // quick_check reads every page: a damaged file shows here, not in the middle of play.
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(d, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        if (!ok) log::error("local store: {} is damaged: {}", f.string(), sqlite3_errmsg(d));
        sqlite3_finalize(st);
        if (ok) {
            ok = exec(d, "PRAGMA journal_mode=WAL") && exec(d, "PRAGMA synchronous=FULL") &&
                 exec(d, "CREATE TABLE IF NOT EXISTS records (name TEXT PRIMARY KEY NOT NULL, value REAL)");
        }
        if (!ok) {
            sqlite3_close(d);
            unreadable = true;
            return nullptr;
        }
        return d;
    }

    void moveAside(const std::filesystem::path& f) {
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        std::filesystem::path aside = f;
        aside += ".unreadable-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(f, aside, ec);
        if (ec) {
            log::error("local store: cannot move {} aside: {}", f.string(), ec.message());
            return;
        }
        for (const char* extra : {"-wal", "-shm"}) {
            std::filesystem::path side = f;
            side += extra;
            std::filesystem::path sideAside = aside;
            sideAside += extra;
            std::filesystem::rename(side, sideAside, ec);
        }
        log::warn("local store: the unreadable file is kept as {}; starting a fresh store", aside.string());
    }

    sqlite3* handle() {
        if (opened) return db;
        opened = true;
        if (!dirSet) {
            if (!warnedMemory) log::warn("local store: no data folder set; records live in memory only");
            warnedMemory = true;
            return nullptr;
        }
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            log::error("local store: cannot make the data folder {}: {}", dir.string(), ec.message());
            return nullptr;
        }
        bool unreadable = false;
        db = tryOpen(file(), unreadable);
        if (!db && unreadable) {
            moveAside(file());
            db = tryOpen(file(), unreadable);
        }
        if (!db) log::error("local store: records of this run are kept in memory only");
        return db;
    }

    std::optional<double> read(const std::string& name) {
        auto it = cache.find(name);
        if (it != cache.end()) return it->second;
        std::optional<double> v;
        if (sqlite3* d = handle()) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(d, "SELECT value FROM records WHERE name = ?", -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
                int rc = sqlite3_step(st);
                if (rc == SQLITE_ROW) {
                    int type = sqlite3_column_type(st, 0);
                    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                        v = sqlite3_column_double(st, 0);
                    } else if (type != SQLITE_NULL) {
                        log::error("local store: record '{}' holds no number; read as empty", name);
                    }
                } else if (rc != SQLITE_DONE) {
                    log::error("local store: cannot read '{}': {}", name, sqlite3_errmsg(d));
                }
            } else {
                log::error("local store: cannot read '{}': {}", name, sqlite3_errmsg(d));
            }
            sqlite3_finalize(st);
        }
        cache[name] = v;
        return v;
    }

    bool store(const std::string& name, std::optional<double> v) {
        cache[name] = v;
        sqlite3* d = handle();
        if (!d) return !dirSet;  // memory-only by choice is no failure
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(d,
                                     "INSERT INTO records (name, value) VALUES (?, ?) "
                                     "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                                     -1, &st, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            if (v) {
                sqlite3_bind_double(st, 2, *v);
            } else {
                sqlite3_bind_null(st, 2);
            }
            ok = sqlite3_step(st) == SQLITE_DONE;  // autocommit: on the disk when this returns
        }
        if (!ok) log::error("local store: cannot write '{}': {}", name, sqlite3_errmsg(d));
        sqlite3_finalize(st);
        return ok;
    }
};

Store& theStore() {
    static Store s;
    return s;
}

}  // namespace

std::optional<double> LocalRecord::value() const { return theStore().read(name_); }

bool LocalRecord::write(double v) {
    if (!std::isfinite(v)) {
        log::error("local store: '{}' not written: {} is not a finite number", name_, v);
        return false;
    }
    return theStore().store(name_, v);
}

bool LocalRecord::clear() { return theStore().store(name_, std::nullopt); }

void LocalStore::setDirectory(const std::filesystem::path& dir) {
    Store& s = theStore();
    s.closeDb();
    s.dir = dir;
    s.dirSet = !dir.empty();
}

std::filesystem::path LocalStore::filePath() { return theStore().file(); }

LocalRecord LocalStore::open(const std::string& name) { return LocalRecord(name); }

void LocalStore::close() { theStore().closeDb(); }

}  // namespace eng
