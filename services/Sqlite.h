#pragma once
// A small SQLite helper for the local services' own files: WAL journal, synchronous FULL,
// statements with bound text/integer values, and transactions. Opening follows the rules of
// engine/runtime/LocalStoreFiles.h: only a damaged file is set aside; a file that cannot be
// written now (a full disk, an I/O error, read-only media, a lock) is read read-only and left
// as it is, and retryWriting() tries again later.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace svc {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

class Sqlite {
public:
    Sqlite() = default;
    ~Sqlite();
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    // Opens (or creates) the file and runs the schema. A damaged file is moved aside (its name
    // gets ".unreadable-N") with a log line, and a fresh one is started. Returns false when
    // nothing of the file can be read (then problem() says why).
    bool open(const std::string& path, const std::string& schema);
    // The file can be read (maybe only read).
    bool isOpen() const { return db_ != nullptr; }
    // The file is open for writing.
    bool writable() const { return db_ != nullptr && !readOnly_; }
    // Opens the file for writing again where it was read-only or not open; true when it is
    // writable now. A file that stays unwritable is left as it was (still read where it was).
    bool retryWriting();
    const std::string& path() const { return path_; }
    // Why the file is read-only or not open, in SQLite's words ("" when it is fine).
    const std::string& problem() const { return problem_; }
    // Where a damaged file was moved at open, if it was.
    const std::optional<std::string>& keptAside() const { return keptAside_; }
    // The file was found damaged at open (moved aside or, where that failed, left unused).
    bool foundDamaged() const { return foundDamaged_; }
    // The error of the last statement that failed: SQLite's code and message.
    int lastErrorCode() const { return lastCode_; }
    const std::string& lastError() const { return lastError_; }

    // Runs one statement with its values; returns the rows (empty for statements without).
    // On an error writes a log line and returns nullopt.
    std::optional<std::vector<SqlRow>> query(const std::string& sql, const std::vector<SqlValue>& values = {});
    bool exec(const std::string& sql, const std::vector<SqlValue>& values = {}) {
        return query(sql, values).has_value();
    }

    bool begin();
    bool commit();
    void rollback();

    // "ok" when the file passes SQLite's integrity check.
    std::string integrityCheck();

    void close();

private:
    void noteError();
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    bool foundDamaged_ = false;
    std::string path_;
    std::string schema_;
    std::string problem_;
    std::optional<std::string> keptAside_;
    int lastCode_ = 0;
    std::string lastError_;
};

std::string asText(const SqlValue& v);
std::int64_t asInt(const SqlValue& v);

}  // namespace svc
