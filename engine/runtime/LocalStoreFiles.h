#pragma once
// The rules every SQLite file of the game follows (the local store's and the local services'):
// how a file is opened and checked, what counts as damage, how a damaged file is set aside, and
// that the data folder and its files are the player's alone.
//
// Only damage moves a file: SQLite saying that it is not a database or that it is corrupt, a
// check that ran and found faults, or a file of 0 bytes where a database should be. Anything
// else (a full disk, an I/O error, read-only media, a lock held by another program) leaves every
// file as it is: the file is read read-only where it can be, and writing is tried again later.

#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace eng::storefile {

// Whether a SQLite result code says that the file itself is damaged.
bool isDamage(int code);
// Whether a result code is one that a later try may not meet again (a full disk, an I/O error,
// read-only media, a lock): the file is fine, the moment is not.
bool isPassing(int code);

struct Opened {
    sqlite3* db = nullptr;  // null: nothing of the file can be read
    bool readOnly = false;  // db reads the file, but writing it failed (problem says why)
    bool damaged = false;   // the file is damaged (db is null): it should be set aside
    std::string problem;    // what failed, step and SQLite's words; empty when all went well
};

// Opens `file` for reading and writing (made, private, where it is missing), checks it
// (PRAGMA quick_check) and readies it: WAL journal, synchronous FULL, then `schema`. Where the
// file cannot be written for a reason other than damage, it is opened read-only instead and
// nothing on the disk changes. The caller owns db (close() below).
Opened open(const std::filesystem::path& file, const std::string& schema);
// Closes a file that open() opened. Settle: where this is its last connection the journal is
// written into the file (SQLite's own close), but not once the quit has begun
// (StorageWriter::beginQuit). AsIs: the journal is left beside the file, to be read at the next
// open; closing writes nothing to the disk.
enum class Closing { Settle, AsIs };
void close(sqlite3* db, Closing how = Closing::Settle);

// Moves a damaged file with its -wal and -shm files aside as "<name>.unreadable-N" (N the first
// number free). The new name; or nothing, with `error` saying why, when the files could not be
// moved (then they are all where they were).
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string& error);

// The data folder: made with mode 0700 where it is missing; an existing one that others may
// read is made 0700 and its files 0600, with a log line. A symbolic link in it is never
// followed: it is reported once and left alone. False when the folder cannot be had.
bool preparePrivateFolder(const std::filesystem::path& dir);
// The folder made with mode 0700 where it is missing (nothing else is checked or logged). False
// (with `error`) when it cannot be made.
bool makePrivateFolder(const std::filesystem::path& dir, std::string& error);
// An empty file of mode 0600 where none is (its folder made private where it is missing). False
// (with `error`) when it cannot be made, or it is a symbolic link or no file.
bool ensurePrivateFile(const std::filesystem::path& file, std::string& error);

// Opens a file of the data folder with these open(2) flags, never through a symbolic link and
// never waiting (a FIFO is refused at once); made with mode 0600 when the flags say O_CREAT.
// The descriptor (close-on-exec), or -1 with `error` saying why ("a symbolic link ..." for a
// link, "not a file" for anything but a regular file).
int openPrivate(const std::filesystem::path& file, int flags, std::string& error);
// Adds `line` and a line end to the end of a file of the data folder (made, 0600, where it is
// missing), never through a symbolic link. False (with `error`) when it cannot.
bool appendLine(const std::filesystem::path& file, const std::string& line, std::string& error);

}  // namespace eng::storefile
