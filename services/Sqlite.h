#pragma once
// A small SQLite helper for the local services' own files: WAL journal, synchronous FULL,
// statements with bound text/integer values, and transactions.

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

    // Opens (or creates) the file and runs the schema. A file that is not a readable database is
    // moved aside (its name gets ".unreadable-N") with a log line, and a fresh one is started.
    // Returns false only when no database can be had at all.
    bool open(const std::string& path, const std::string& schema);
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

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
    bool openRaw(const std::string& path);
    sqlite3* db_ = nullptr;
    std::string path_;
};

std::string asText(const SqlValue& v);
std::int64_t asInt(const SqlValue& v);

}  // namespace svc
