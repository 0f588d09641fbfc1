#include "engine/runtime/LocalStoreFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "engine/runtime/AssetFile.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/StorageWriter.h"

namespace eng::storefile {

namespace fs = std::filesystem;

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isPassing(int code) {
    switch (code & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_PROTOCOL: return true;
        default: return false;
    }
}

namespace {

// "file:" form of a path, for the read-only options. SQLite refuses a name with a link anywhere
// in it: the folder is named by its own path (the player may keep the data folder behind a
// link), and only a link in the folder itself is refused.
std::string uriOf(const fs::path& file) {
    std::error_code ec;
    fs::path name = fs::canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    name = ec ? file : name / file.filename();
    std::string out = "file:";
    for (char c : name.string()) {
        if (c == '%') out += "%25";
        else if (c == '?') out += "%3f";
        else if (c == '#') out += "%23";
        else out += c;
    }
    return out;
}

bool hasWalContent(const fs::path& file) {
    std::error_code ec;
    fs::path wal = file;
    wal += "-wal";
    const auto size = fs::file_size(wal, ec);
    return !ec && size > 0;
}

struct Attempt {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string problem;
};

void fail(Attempt& a, const char* step, int code, const char* message) {
    a.code = code;
    a.problem = std::string(step) + ": " + (message ? message : sqlite3_errstr(code));
    if (a.db) sqlite3_close_v2(a.db);
    a.db = nullptr;
}

bool run(Attempt& a, const char* step, const std::string& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(a.db, sql.c_str(), nullptr, nullptr, &err);
    if (rc == SQLITE_OK) return true;
    const std::string message = err ? err : sqlite3_errmsg(a.db);
    sqlite3_free(err);
    const int code = sqlite3_extended_errcode(a.db);
    fail(a, step, code != SQLITE_OK ? code : rc, message.c_str());
    return false;
}

// One try at the file, for writing or read-only. On a fault db is null and code says which.
Attempt attempt(const fs::path& file, bool write, const std::string& schema) {
    Attempt a;
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
    std::string name;
    if (write) {
        flags |= SQLITE_OPEN_READWRITE;
        name = uriOf(file);
    } else {
        flags |= SQLITE_OPEN_READONLY;
        // Without a journal to replay the file alone is the whole database, and it can be read
        // even where no side file may be made (a read-only folder).
        name = uriOf(file) + (hasWalContent(file) ? "?mode=ro" : "?mode=ro&immutable=1");
    }
    int rc = sqlite3_open_v2(name.c_str(), &a.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        fail(a, "open", a.db ? sqlite3_extended_errcode(a.db) : rc, a.db ? sqlite3_errmsg(a.db) : nullptr);
        return a;
    }
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, 2000);
    if (write && sqlite3_db_readonly(a.db, "main") == 1) {
        fail(a, "open", SQLITE_READONLY, "the file can only be read");
        return a;
    }

    // Every page is read once here: a damaged file shows now, not in the middle of play.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(a.db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string verdict = text ? text : "";
        sqlite3_finalize(st);
        if (verdict != "ok") {
            fail(a, "check", SQLITE_CORRUPT, verdict.c_str());
            return a;
        }
    } else {
        const int code = sqlite3_extended_errcode(a.db);
        const std::string message = sqlite3_errmsg(a.db);
        sqlite3_finalize(st);
        fail(a, "check", code != SQLITE_OK ? code : rc, message.c_str());
        return a;
    }
    if (!write) return a;
    if (!run(a, "journal", "PRAGMA journal_mode=WAL") || !run(a, "journal", "PRAGMA synchronous=FULL")) return a;
    if (!schema.empty() && !run(a, "tables", schema)) return a;
    return a;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path q = p;
    q += suffix;
    return q;
}

// A new database is made whole under a name of its own and only then given its name, so that a
// kill in the middle never leaves an empty file where the database should be (an empty one is
// damage).
bool create(const fs::path& file, const std::string& schema, std::string& error) {
    const fs::path fresh = withSuffix(file, ".new");
    std::error_code ec;
    for (const char* side : {"", "-wal", "-shm"}) fs::remove(withSuffix(fresh, side), ec);
    if (!ensurePrivateFile(fresh, error)) return false;
    Attempt a = attempt(fresh, true, schema);
    if (!a.db) {
        error = a.problem;
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(withSuffix(fresh, side), ec);
        return false;
    }
    // Closing the only connection writes the journal into the file and removes it.
    if (sqlite3_close(a.db) != SQLITE_OK || fs::exists(withSuffix(fresh, "-wal"), ec)) {
        error = "the new file could not be finished";
        return false;
    }
    fs::rename(fresh, file, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

}  // namespace

Opened open(const fs::path& file, const std::string& schema) {
    Opened out;
    std::error_code ec;
    for (const char* side : {"", "-wal", "-shm"}) {
        if (fs::is_symlink(fs::symlink_status(withSuffix(file, side), ec))) {
            out.problem = file.filename().string() + side + " is a symbolic link; it is left alone and not followed";
            return out;
        }
    }
    const auto st = fs::status(file, ec);
    if (fs::exists(st)) {
        if (!fs::is_regular_file(st)) {
            out.problem = "not a file";
            return out;
        }
        if (fs::file_size(file, ec) == 0 && !ec && !hasWalContent(file)) {
            out.damaged = true;
            out.problem = "the file is empty (0 bytes): its contents are gone";
            return out;
        }
    } else if (std::string error; !create(file, schema, error)) {
        out.problem = "create: " + error;
        return out;
    }

    Attempt a = attempt(file, true, schema);
    std::string writeProblem;
    if (!a.db && !isDamage(a.code)) {
        // Not writable now: read what is there, and leave the file as it is.
        writeProblem = a.problem;
        a = attempt(file, false, "");
        if (!a.db && !isDamage(a.code)) {
            out.problem = writeProblem + "; reading it failed too (" + a.problem + ")";
            return out;
        }
        out.readOnly = a.db != nullptr;
    }
    out.db = a.db;
    out.damaged = a.db == nullptr;
    out.problem = out.readOnly ? writeProblem : a.problem;
    return out;
}

void close(sqlite3* db, Closing how) {
    if (!db) return;
    // Once the quit has begun the journal is not written into the file (a checkpoint: a sync or
    // two, on whichever thread closes it); it stays beside the file and is read at the next
    // start. Before that, the last connection to close leaves the file whole on its own.
    const bool asIs =
        how == Closing::AsIs || (StorageWriter::exists() && StorageWriter::instance().quitBegan().has_value());
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, asIs ? 1 : 0, nullptr);
    sqlite3_close_v2(db);
}

std::optional<fs::path> setAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    const auto with = withSuffix;
    const char* const sides[] = {"-wal", "-shm"};
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = with(file, (".unreadable-" + std::to_string(n)).c_str());
        bool taken = fs::exists(aside, ec);
        for (const char* s : sides) taken = taken || fs::exists(with(aside, s), ec);
        if (!taken) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A journal left beside a new file would be replayed into it: the side files go too, or
    // nothing goes.
    std::vector<const char*> moved;
    for (const char* s : sides) {
        const fs::path side = with(file, s);
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, with(aside, s), ec);
        if (ec) {
            error = side.filename().string() + ": " + ec.message();
            for (const char* m : moved) fs::rename(with(aside, m), with(file, m), ec);
            fs::rename(aside, file, ec);
            return std::nullopt;
        }
        moved.push_back(s);
    }
    return aside;
}

int openPrivate(const fs::path& file, int flags, std::string& error) {
    const int fd = openRegularFile(file.string(), flags | O_NOFOLLOW);
    if (fd >= 0) return fd;
    const int why = errno;
    struct stat st {};
    const bool there = ::lstat(file.c_str(), &st) == 0;
    if (there && S_ISLNK(st.st_mode)) error = "it is a symbolic link; it is left alone and not followed";
    else if (why == ENOTSUP || (there && !S_ISREG(st.st_mode))) error = "not a file";
    else error = std::strerror(why);
    return -1;
}

bool ensurePrivateFile(const fs::path& file, std::string& error) {
    std::error_code ec;
    const fs::path parent = file.parent_path();
    if (!parent.empty() && !fs::exists(parent, ec)) preparePrivateFolder(parent);
    const int fd = openPrivate(file, O_WRONLY | O_CREAT, error);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool appendLine(const fs::path& file, const std::string& line, std::string& error) {
    const int fd = openPrivate(file, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd < 0) return false;
    const std::string whole = line + '\n';
    std::size_t done = 0;
    while (done < whole.size()) {
        const ssize_t n = ::write(fd, whole.data() + done, whole.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing could be written";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

namespace {

// A link in the data folder, told once a run.
void tellLink(const fs::path& link) {
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard lock(m);
    if (!told.insert(link.string()).second) return;
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    log::warn("data folder: {} is a symbolic link (to {}); it is left alone and not followed", link.string(),
              ec ? std::string("?") : target.string());
}

}  // namespace

bool makePrivateFolder(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (fs::exists(dir, ec)) return true;
    // Made private from the start: no moment in which others could read it.
    const mode_t before = ::umask(077);
    fs::create_directories(dir, ec);
    ::umask(before);
    if (ec) {
        error = ec.message();
        return false;
    }
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

bool preparePrivateFolder(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        std::string error;
        if (makePrivateFolder(dir, error)) return true;
        log::error("data folder {} cannot be made: {}", dir.string(), error);
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        log::error("data folder {} is not a folder", dir.string());
        return false;
    }
    constexpr auto others = fs::perms::group_all | fs::perms::others_all;
    const auto folderPerms = fs::status(dir, ec).permissions();
    bool folderTightened = false;
    if (!ec && (folderPerms & others) != fs::perms::none) {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec)
            log::warn("data folder {} is open to others and cannot be made private: {}", dir.string(), ec.message());
        else folderTightened = true;
    }
    int files = 0, failed = 0;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::error_code fec;
        const auto st = entry.symlink_status(fec);
        if (fs::is_symlink(st)) tellLink(entry.path());
        if (fec || !fs::is_regular_file(st) || (st.permissions() & others) == fs::perms::none) continue;
        // The file opened is the one changed: never a link's target put in its place meanwhile.
        std::string error;
        const int fd = openPrivate(entry.path(), O_RDONLY, error);
        struct stat now {};
        const bool done = fd >= 0 && ::fstat(fd, &now) == 0 && ::fchmod(fd, now.st_mode & 07700) == 0;
        if (fd >= 0) ::close(fd);
        done ? ++files : ++failed;
    }
    if (folderTightened || files > 0)
        log::info("data folder {} made private: the folder to 0700{}, {} files to owner-only", dir.string(),
                  folderTightened ? "" : " (it was already)", files);
    if (failed > 0) log::warn("data folder {}: {} files could not be made private", dir.string(), failed);
    return true;
}

}  // namespace eng::storefile
