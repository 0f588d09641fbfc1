#pragma once
// What tests of the data folder look at in files: their bytes and modes, and a database of
// someone else's outside the folder for a planted link to name.

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orv::test {

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The permission bits (with set-id and sticky), following links.
inline unsigned fileMode(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// A small database that is not the game's; false when it cannot be made.
inline bool makeForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE TABLE mine (v TEXT); INSERT INTO mine VALUES ('not the game''s');", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    return ok;
}

}  // namespace orv::test
