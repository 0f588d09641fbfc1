#pragma once
// A SQLite VFS for tests that makes chosen files fail the way a sick disk does, as SQLite's own
// test suite injects I/O errors and a full disk: it stands in front of the default VFS and
// passes every call through, except on the files whose path contains the chosen text:
//   - DiskFault::Full: a write, or the growth of the shared-memory file a WAL database needs,
//     fails with SQLITE_FULL ("database or disk is full"), once `allowedWrites` writes have
//     gone through;
//   - DiskFault::IoError: every read, write, sync and shared-memory map fails with SQLITE_IOERR
//     ("disk I/O error").
// The files themselves stay as they are: nothing is written where a write fails. It also notes
// every sync (file and thread), can make each sync slow, as a phone's flash can be, and can
// hold the syncs of chosen files until the test lets them go (a disk that stalls).
//
//     auto& disk = orv::test::FaultVfs::install();   // the default VFS from now on
//     disk.fail(orv::test::DiskFault::Full, "backend-client.sqlite");
//     ...
//     disk.heal();
//
// Installed once per process and never taken away (connections keep using it).

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

enum class DiskFault { None, Full, IoError };

class FaultVfs {
public:
    static FaultVfs& install();

    // Files whose path contains `match` ("" for every file) fail from now on.
    void fail(DiskFault fault, std::string match = "", int allowedWrites = 0);
    void heal() { fail(DiskFault::None); }
    // Faults handed out since install.
    int injected() const;
    // Every sync from now on takes `each` longer (0: as the disk does).
    void delaySyncs(std::chrono::milliseconds each);
    // The syncs of files whose path contains `match` wait from now on until releaseSyncs();
    // waitForHeldSync() returns once one waits (false when `limit` ran out first).
    void holdSyncs(std::string match);
    void releaseSyncs();
    bool waitForHeldSync(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // The syncs since the last call: which thread asked, for which file.
    struct Sync {
        std::thread::id thread;
        std::string path;
    };
    std::vector<Sync> takeSyncs();

private:
    FaultVfs();
};

}  // namespace orv::test
