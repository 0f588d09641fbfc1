#include "engine/runtime/LocalStore.h"

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <variant>

#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Storage.h"
#include "engine/runtime/StorageWriter.h"

namespace eng {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records (name TEXT PRIMARY KEY NOT NULL, value REAL);"
    "CREATE TABLE IF NOT EXISTS texts (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";

// A record's value as the store keeps it: a number, a text, or nothing.
using Value = std::variant<std::monostate, double, std::string>;

}  // namespace

// The file is opened, read and written on the storage writer's thread only (the frame thread
// waits for a read of a record it has not seen yet, which the start-up does); the values live
// in `cache` for the frame thread. What is shared is guarded by `lock`.
struct LocalStore::Owned::Files : StorageWriter::Slot {
    explicit Files(StorageWriter& w) : writer(w) {}
    StorageWriter& writer;
    std::mutex lock;
    std::filesystem::path dir;
    bool dirSet = false;
    sqlite3* db = nullptr;
    bool readOnly = false;
    bool opened = false;  // tried to open since the last close
    bool warnedMemory = false;
    bool paused = false;  // writing failed; the values wait, marked in `pending`
    std::string problem;  // why the file cannot be written, while it cannot
    // Both tables by name: records hold numbers, texts hold texts.
    std::map<std::string, std::optional<double>> cache;
    std::map<std::string, std::optional<std::string>> textCache;
    // By name, numbers [0] and texts [1]: true while the value is not on the disk yet. A name
    // stays once written (marking it again allocates nothing).
    std::map<std::string, bool, std::less<>> pending[2];
    bool anyPending() const {
        for (const auto& m : pending)
            for (const auto& [name, waits] : m)
                if (waits) return true;
        return false;
    }
    void mark(bool text, const std::string& name, bool waits) {
        auto& m = pending[text ? 1 : 0];
        if (auto it = m.find(name); it != m.end()) it->second = waits;
        else if (waits) m.emplace(name, true);
    }

    // Still open here only where the quit gave up on the writer: closed as it is.
    ~Files() override { closeDb(storefile::Closing::AsIs); }

    // On the writer: what waits goes to the disk.
    void write() override {
        std::unique_lock g(lock);
        flush(g);
    }

    void closeDb(storefile::Closing how = storefile::Closing::Settle) {
        storefile::close(db, how);
        db = nullptr;
        readOnly = false;
        opened = false;
        paused = false;
        problem.clear();
        cache.clear();
        textCache.clear();
        for (auto& m : pending) m.clear();
    }

    std::filesystem::path file() const { return dir / LocalStore::kFileName; }

    // Opens the file; a damaged one is moved aside first. nullptr when nothing can be read.
    // `quiet`: a try again while saving is paused, already told.
    sqlite3* openFile(bool quiet = false) {
        storefile::Opened o = storefile::open(file(), kSchema);
        if (o.damaged) {
            std::string error;
            if (auto aside = storefile::setAside(file(), error)) {
                log::error("local store: {} is damaged ({}); kept aside as {}, starting a fresh store", file().string(),
                           o.problem, aside->filename().string());
                o = storefile::open(file(), kSchema);
            } else {
                log::error(
                    "local store: {} is damaged ({}) and cannot be moved aside ({}); it is not used "
                    "this run",
                    file().string(), o.problem, error);
                return nullptr;
            }
        }
        problem = o.problem;
        if (!o.db) {
            if (!quiet)
                log::error(
                    "local store: {} cannot be used ({}); nothing in it is changed, records of this run "
                    "are kept in memory",
                    file().string(), o.problem);
            return nullptr;
        }
        readOnly = o.readOnly;
        if (readOnly && !quiet)
            log::warn(
                "local store: {} cannot be written ({}); it is read as it is, saving is paused and tried "
                "again at the next save",
                file().string(), o.problem);
        return o.db;
    }

    sqlite3* handle(bool quiet = false) {
        if (opened) return db;
        opened = true;
        if (!dirSet) {
            if (!warnedMemory) log::warn("local store: no data folder set; records live in memory only");
            warnedMemory = true;
            return nullptr;
        }
        if (!storefile::preparePrivateFolder(dir)) {
            log::error("local store: records of this run are kept in memory only");
            return nullptr;
        }
        db = openFile(quiet);
        return db;
    }

    bool hasTable(sqlite3* d, const char* table) {
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(d, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        return found;
    }

    // The stored value of a record, from the disk.
    Value readRow(bool text, const std::string& name) {
        sqlite3* d = handle();
        if (!d) return {};
        const char* table = text ? "texts" : "records";
        if (text && !hasTable(d, table)) return {};  // a store written before texts were kept
        const std::string sql = std::string("SELECT value FROM ") + table + " WHERE name = ?";
        sqlite3_stmt* st = nullptr;
        Value v;
        if (sqlite3_prepare_v2(d, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const int type = sqlite3_column_type(st, 0);
                if (text && type == SQLITE_TEXT) {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    v = std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
                } else if (!text && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
                    v = sqlite3_column_double(st, 0);
                } else if (type != SQLITE_NULL) {
                    log::error("local store: record '{}' holds no {}; read as empty", name, text ? "text" : "number");
                }
            } else if (rc != SQLITE_DONE) {
                log::error("local store: cannot read '{}': {}", name, sqlite3_errmsg(d));
            }
        } else {
            log::error("local store: cannot read '{}': {}", name, sqlite3_errmsg(d));
        }
        sqlite3_finalize(st);
        return v;
    }

    // A record the frame thread has not seen: read on the writer, after what was handed over.
    template <class T, class Cache>
    std::optional<T> readThrough(Cache& c, bool text, const std::string& name) {
        {
            std::lock_guard g(lock);
            auto it = c.find(name);
            if (it != c.end()) return it->second;
        }
        std::optional<T> out;
        writer.call([&] {
            std::lock_guard g(lock);
            auto it = c.find(name);  // written meanwhile
            if (it != c.end()) {
                out = it->second;
                return;
            }
            const Value v = readRow(text, name);
            if (auto* x = std::get_if<T>(&v)) out = *x;
            c[name] = out;
        });
        return out;
    }
    std::optional<double> read(const std::string& name) { return readThrough<double>(cache, false, name); }
    std::optional<std::string> readText(const std::string& name) {
        return readThrough<std::string>(textCache, true, name);
    }

    // One value on its way to the disk, copied out of the caches.
    struct Row {
        bool text;
        std::string name;
        Value value;  // monostate: the record is emptied
    };

    static bool writeRow(sqlite3* d, const Row& r) {
        sqlite3_stmt* st = nullptr;
        bool ok;
        if (r.text) {
            const auto* v = std::get_if<std::string>(&r.value);
            ok = sqlite3_prepare_v2(d,
                                    v ? "INSERT INTO texts (name, value) VALUES (?, ?) "
                                        "ON CONFLICT(name) DO UPDATE SET value = excluded.value"
                                      : "DELETE FROM texts WHERE name = ?",
                                    -1, &st, nullptr) == SQLITE_OK;
            if (ok) {
                sqlite3_bind_text(st, 1, r.name.c_str(), static_cast<int>(r.name.size()), SQLITE_TRANSIENT);
                if (v) sqlite3_bind_text(st, 2, v->c_str(), static_cast<int>(v->size()), SQLITE_TRANSIENT);
            }
        } else {
            const auto* v = std::get_if<double>(&r.value);
            ok = sqlite3_prepare_v2(d,
                                    "INSERT INTO records (name, value) VALUES (?, ?) "
                                    "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                                    -1, &st, nullptr) == SQLITE_OK;
            if (ok) {
                sqlite3_bind_text(st, 1, r.name.c_str(), static_cast<int>(r.name.size()), SQLITE_TRANSIENT);
                if (v) sqlite3_bind_double(st, 2, *v);
                else sqlite3_bind_null(st, 2);
            }
        }
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
        return ok;
    }

    Value valueOf(bool text, const std::string& name) {
        if (text) {
            const auto& v = textCache[name];
            return v ? Value(*v) : Value();
        }
        const auto& v = cache[name];
        return v ? Value(*v) : Value();
    }

    // Writes every value that is not on the disk yet, in one transaction. Called with `lock`
    // held, on the writer; the lock is let go while the disk works (the values are copied).
    bool flush(std::unique_lock<std::mutex>& held) {
        if (!anyPending()) return true;
        if (opened && !db) opened = false;  // the file could not be had: try again
        sqlite3* d = handle(true);
        if (d && readOnly) {
            storefile::Opened o = storefile::open(file(), kSchema);
            if (o.db && !o.readOnly) {
                sqlite3_close_v2(db);
                db = d = o.db;
                readOnly = false;
                problem.clear();
            } else if (o.db) {
                sqlite3_close_v2(o.db);
            }
        }
        std::string failure;
        std::vector<Row> rows;
        if (!d || readOnly) {
            failure = problem.empty() ? "it cannot be opened" : problem;
        } else {
            for (int t = 0; t < 2; ++t)
                for (const auto& [name, waits] : pending[t])
                    if (waits) rows.push_back({t == 1, name, valueOf(t == 1, name)});
            held.unlock();
            bool ok = sqlite3_exec(d, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            for (auto it = rows.begin(); ok && it != rows.end(); ++it) ok = writeRow(d, *it);
            ok = ok && sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;  // on the disk now
            if (!ok) {
                failure = sqlite3_errmsg(d);
                if (!sqlite3_get_autocommit(d)) sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            held.lock();
        }
        if (!failure.empty()) {
            if (!paused)
                log::error(
                    "local store: cannot write {} ({}); saving is paused: the values are kept for this run "
                    "and written at the next save",
                    file().string(), failure);
            paused = true;
            return false;
        }
        if (paused)
            log::info("local store: {} can be written again; {} waiting values written", file().string(), rows.size());
        paused = false;
        // What changed while the disk worked waits for the next write.
        for (const Row& r : rows)
            if (valueOf(r.text, r.name) == r.value) mark(r.text, r.name, false);
        if (anyPending()) writer.post(*this);
        return true;
    }

    // The value is the record's at once; the writer puts it on the disk. false where the file
    // cannot be written now (it is tried again at the next write, and at close).
    template <class Cache, class V>
    bool put(Cache& c, bool text, const std::string& name, const V& v) {
        bool firstUse = false;
        {
            std::lock_guard g(lock);
            c[name] = v;
            if (!dirSet) {
                handle();     // says once that the records live in memory
                return true;  // memory-only by choice is no failure
            }
            mark(text, name, true);
            firstUse = !opened;
        }
        // The first write of a run opens the file (at start-up): whether it can be written is known then.
        if (firstUse)
            writer.call([this] {
                std::lock_guard g(lock);
                handle();
            });
        writer.post(*this);
        std::lock_guard g(lock);
        return db && !readOnly && !paused;
    }
    bool store(const std::string& name, std::optional<double> v) { return put(cache, false, name, v); }
    bool storeText(const std::string& name, const std::optional<std::string>& v) {
        return put(textCache, true, name, v);
    }
};

namespace {
// The store of the storage owner in use.
LocalStore::Owned::Files& theStore() { return Storage::localStore().files(); }
}  // namespace

LocalStore::Owned::Owned(StorageWriter& writer, const std::filesystem::path& dir)
    : files_(std::make_unique<Files>(writer)) {
    files_->dir = dir;
    files_->dirSet = !dir.empty();
}

LocalStore::Owned::~Owned() = default;

void LocalStore::Owned::close() {
    Files& s = *files_;
    s.writer.call([&] {
        std::unique_lock g(s.lock);
        s.flush(g);  // a last try for values that wait
        s.closeDb();
    });
}

std::optional<double> LocalRecord::value() const { return theStore().read(name_); }

bool LocalRecord::write(double v) {
    if (!std::isfinite(v)) {
        log::error("local store: '{}' not written: {} is not a finite number", name_, v);
        return false;
    }
    return theStore().store(name_, v);
}

bool LocalRecord::clear() { return theStore().store(name_, std::nullopt); }

std::optional<std::string> LocalRecord::text() const { return theStore().readText(name_); }

bool LocalRecord::writeText(const std::string& v) { return theStore().storeText(name_, v); }

bool LocalRecord::clearText() { return theStore().storeText(name_, std::nullopt); }

void LocalStore::setDirectory(const std::filesystem::path& dir) {
    auto& s = theStore();
    s.writer.call([&] {
        std::lock_guard g(s.lock);
        s.closeDb();
        s.dir = dir;
        s.dirSet = !dir.empty();
    });
}

std::filesystem::path LocalStore::filePath() {
    auto& s = theStore();
    std::lock_guard g(s.lock);
    return s.file();
}

std::optional<std::filesystem::path> LocalStore::directory() {
    auto& s = theStore();
    std::lock_guard g(s.lock);
    if (!s.dirSet) return std::nullopt;
    return s.dir;
}

bool LocalStore::fileReadable() {
    auto& s = theStore();
    bool readable = false;
    s.writer.call([&] {
        std::lock_guard g(s.lock);
        readable = s.handle() != nullptr;
    });
    return readable;
}

LocalRecord LocalStore::open(const std::string& name) { return LocalRecord(name); }

void LocalStore::close() { Storage::localStore().close(); }

}  // namespace eng
