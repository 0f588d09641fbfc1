#pragma once
// The local key-value store: named records, each holding at most one number under the key
// `storedArray`, kept in one SQLite file in the data folder (WAL, synchronous FULL). A write
// holds at once for every reader of the record, and the storage writer puts it on the disk in a
// transaction of its own (the frame thread does not wait), so a crash never half-writes a record.
//
//   eng::LocalStore::setDirectory(dataDir);             // once, at start-up
//   auto music = eng::LocalStore::open("togglemusic0000.1");
//   if (auto v = music.value()) ...;                     // std::nullopt: no value stored
//   music.write(1);                                      // stored, on the disk soon after
//
// A record may hold a text instead (kept apart from the numbers). A damaged store file is logged
// and moved aside (never silently replaced); the game then goes on with a fresh store. A file
// that cannot be written now (a full disk, read-only media, an I/O error) is read as it is and
// left untouched. A failed write is logged and returns false; the value stays readable in
// memory and is written with the next write that succeeds (and at close).
//
// The store belongs to the storage owner (eng::Storage, made in main): its records, its file and
// the writer that puts them on the disk. Records are opened by name and read from the store of
// the owner in use.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class StorageWriter;

class LocalRecord {
public:
    const std::string& name() const { return name_; }
    // The number under `storedArray`, or nothing when the record holds no value.
    std::optional<double> value() const;
    bool hasValue() const { return value().has_value(); }
    // Puts v under `storedArray`, to be written on the storage writer. false when the file
    // cannot be written now (logged; the value is written once it can).
    bool write(double v);
    // Takes the value away (the record is empty again), flushed.
    bool clear();

    // The record's text, kept apart from its number; nothing when none is stored.
    std::optional<std::string> text() const;
    bool writeText(const std::string& v);
    bool clearText();

private:
    friend class LocalStore;
    explicit LocalRecord(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

class LocalStore {
public:
    static constexpr const char* kFileName = "localstore.sqlite";

    // The data folder (made when missing). Closes the store that was open. Until it is set the
    // store lives in memory only (and says so in the log once).
    static void setDirectory(const std::filesystem::path& dir);
    static std::filesystem::path filePath();
    // The data folder, once one is set.
    static std::optional<std::filesystem::path> directory();
    // Whether the store's file can be read (it is opened for this).
    static bool fileReadable();

    // The record of this name (SharedObject-like: opening never writes anything).
    static LocalRecord open(const std::string& name);

    // Writes what waits, closes the file; the next use opens it again and reads what is on the
    // disk.
    static void close();

    // The records and the file of one storage owner, written on its writer.
    class Owned {
    public:
        Owned(StorageWriter& writer, const std::filesystem::path& dir);
        // The file is closed where it is still open (the writer has stopped by then).
        ~Owned();
        Owned(const Owned&) = delete;
        Owned& operator=(const Owned&) = delete;
        // On the writer, after what was handed over: what waits is written and the file closed.
        void close();
        struct Files;
        Files& files() { return *files_; }

    private:
        std::unique_ptr<Files> files_;
    };
};

}  // namespace eng
