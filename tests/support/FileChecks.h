#pragma once
// What tests of files use: a fresh folder of the test's own, the bytes and modes of files, and
// a database of someone else's outside the data folder for a planted link to name.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orv::test {

// An empty folder in the temporary folder, named after `what`, the process and the test.
inline std::filesystem::path freshTestFolder(const std::string& what) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("orv-" + what + "-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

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
