/*
 * Puts a layer between SQLite and the default VFS that can fail, delay, hold and record file
 * operations. Installing it registers it as the new default, so each file opened through it gets a
 * FaultFile that wraps the real one. The file methods ask the shared Rules what to do and then
 * either return an SQLite error code or pass the call on. Tests change those rules through the
 * FaultVfs methods, possibly while another thread is inside SQLite, so each access takes the one
 * mutex. Install must come before the databases that are to be affected are opened.
 */
#include "tests/support/FaultVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace orv::test {

namespace {

// Set by the test's thread, read where SQLite works (the storage writer's thread too): under `lock`.
struct Rules {
    std::mutex lock;
    DiskFault fault = DiskFault::None;
    std::string match;
    int allowedWrites = 0;
    // Counts up over the whole run; a new call of fail does not reset it.
    int injected = 0;
    std::chrono::milliseconds syncDelay{0};
    std::vector<FaultVfs::Sync> syncs;
    bool hold = false;
    std::string holdMatch;
    int held = 0;  // syncs waiting now
    // Serves both directions: a sync signals that it is now held, and the test signals the
    // release.
    std::condition_variable holdChanged;
};

Rules& rules() {
    static Rules r;
    return r;
}

// Set by the constructor before registration, so each callback below can rely on it.
sqlite3_vfs* realVfs = nullptr;

// Our file: the real file's struct follows it in the same block.
struct FaultFile {
    // Must stay the first member, because SQLite hands back a pointer to it and the methods cast
    // that to FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
    // A plain pointer because SQLite supplies raw memory and runs no constructor or destructor on
    // it. Made in vOpen and freed in xClose, null for a file without a name.
    std::string* path;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

DiskFault faultOf(sqlite3_file* f) {
    Rules& r = rules();
    std::lock_guard g(r.lock);
    if (r.fault == DiskFault::None) return DiskFault::None;
    const std::string* path = reinterpret_cast<FaultFile*>(f)->path;
    // An empty match hits every file. Otherwise the text may stand anywhere in the path, so a
    // database name also covers its "-wal" file, and a nameless file is never hit.
    if (!r.match.empty() && (!path || path->find(r.match) == std::string::npos)) return DiskFault::None;
    return r.fault;
}

// Counts the fault and hands the code back. It takes the lock itself, so a caller must not hold
// it: the mutex is not recursive.
int inject(int code) {
    std::lock_guard g(rules().lock);
    ++rules().injected;
    return code;
}

// A write that a full disk refuses once its allowance is spent; true when it may go through.
bool allowWrite() {
    Rules& r = rules();
    std::lock_guard g(r.lock);
    if (r.allowedWrites <= 0) return false;
    --r.allowedWrites;
    return true;
}

int xClose(sqlite3_file* f) {
    auto* ff = reinterpret_cast<FaultFile*>(f);
    const int rc = ff->real->pMethods ? ff->real->pMethods->xClose(ff->real) : SQLITE_OK;
    // Only the path is ours to free; the memory of both file structs belongs to SQLite.
    delete ff->path;
    ff->path = nullptr;
    return rc;
}

int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    if (faultOf(f) == DiskFault::IoError) return inject(SQLITE_IOERR_READ);
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}

int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    switch (faultOf(f)) {
        case DiskFault::IoError: return inject(SQLITE_IOERR_WRITE);
        case DiskFault::Full:
            if (allowWrite()) break;
            return inject(SQLITE_FULL);
        case DiskFault::None: break;
    }
    return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }

// An injected failure returns at once, so it is neither recorded nor held. Otherwise the sync is
// noted first, then held if asked, then delayed, and only then carried out.
int xSync(sqlite3_file* f, int flags) {
    if (faultOf(f) == DiskFault::IoError) return inject(SQLITE_IOERR_FSYNC);
    std::chrono::milliseconds delay{0};
    {
        Rules& r = rules();
        // The inner block ends the lock before the sleep and the real sync, so a slow sync does
        // not block other threads at the rules. A unique_lock is needed because the wait has to
        // let go of it.
        std::unique_lock g(r.lock);
        const std::string* path = reinterpret_cast<FaultFile*>(f)->path;
        // Recorded before the hold, so takeSyncs already shows a sync that is still waiting.
        r.syncs.push_back({std::this_thread::get_id(), path ? *path : std::string()});
        delay = r.syncDelay;
        if (r.hold && path && path->find(r.holdMatch) != std::string::npos) {
            ++r.held;
            r.holdChanged.notify_all();
            // The wait gives up the mutex, which is what lets releaseSyncs in. The predicate
            // guards against spurious wake-ups and the notification sent just above.
            r.holdChanged.wait(g, [&r] { return !r.hold; });
            --r.held;
        }
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);  // a slow flash chip
    return real(f)->pMethods->xSync(real(f), flags);
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

// The shared memory of a WAL database lives in "<file>-shm"; a full disk cannot grow it.
int xShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    const DiskFault fault = faultOf(f);
    if (fault == DiskFault::IoError) return inject(SQLITE_IOERR_SHMMAP);
    // Only growth is refused, whatever write allowance is left; a region the file already covers
    // still maps. Page 1 with a page size of 32768 needs (1 + 1) * 32768 = 65536 bytes on disk.
    if (fault == DiskFault::Full && extend) {
        const std::string* path = reinterpret_cast<FaultFile*>(f)->path;
        struct stat st {};
        const bool big =
            path && ::stat((*path + "-shm").c_str(), &st) == 0 && st.st_size >= static_cast<off_t>(page + 1) * pageSize;
        if (!big) return inject(SQLITE_IOERR_SHMSIZE);
    }
    return real(f)->pMethods->xShmMap(real(f), page, pageSize, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** pp) {
    *pp = nullptr;  // every read goes through xRead, where faults are
    (void)f, (void)offset, (void)amount;
    return SQLITE_OK;
}
// xFetch never hands out a mapped page, so there is nothing to give back.
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    (void)f, (void)offset, (void)p;
    return SQLITE_OK;
}

// The leading 3 is the interface version, which tells SQLite that the shared memory and fetch
// methods are present. The entries are positional and must keep SQLite's order.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultFile*>(f);
    // SQLite calls xClose only on a file whose pMethods is set, so it stays null until the open
    // has succeeded.
    ff->base.pMethods = nullptr;
    // The real file's struct starts right behind ours, in the space the constructor asked for
    // through szOsFile.
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    std::memset(ff->real, 0, static_cast<std::size_t>(realVfs->szOsFile));
    ff->path = name ? new std::string(name) : nullptr;
    const int rc = realVfs->xOpen(realVfs, name, ff->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A failed open can still leave the real file with methods, and then it must be closed.
        // SQLite will not call our xClose here, so this is the place to do it and to free the
        // path.
        if (ff->real->pMethods) ff->real->pMethods->xClose(ff->real);
        delete ff->path;
        ff->path = nullptr;
        return rc;
    }
    ff->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// This and the callbacks below pass realVfs on in place of their own first argument, since the
// real VFS expects its own struct.
int vDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs->xFullPathname(realVfs, name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void vDlError(sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return realVfs->xDlSym(realVfs, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { realVfs->xDlClose(realVfs, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int vSleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int vCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError(realVfs, n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

// Static because SQLite keeps the pointer after registration and does not copy the struct.
sqlite3_vfs faultVfs;

}  // namespace

FaultVfs::FaultVfs() {
    // Must run before the registration below: afterwards the default would be this VFS, and each
    // call would forward to itself.
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs) throw std::runtime_error("no SQLite VFS");
    faultVfs = sqlite3_vfs{};
    // Version 2 is the first with xCurrentTimeInt64, which is filled in below.
    faultVfs.iVersion = 2;
    // SQLite allocates this many bytes per file, so it has to cover both structs.
    faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs->szOsFile;
    faultVfs.mxPathname = realVfs->mxPathname;
    faultVfs.zName = "orv-fault";
    faultVfs.xOpen = vOpen;
    faultVfs.xDelete = vDelete;
    faultVfs.xAccess = vAccess;
    faultVfs.xFullPathname = vFullPathname;
    faultVfs.xDlOpen = vDlOpen;
    faultVfs.xDlError = vDlError;
    faultVfs.xDlSym = vDlSym;
    faultVfs.xDlClose = vDlClose;
    faultVfs.xRandomness = vRandomness;
    faultVfs.xSleep = vSleep;
    faultVfs.xCurrentTime = vCurrentTime;
    faultVfs.xGetLastError = vGetLastError;
    faultVfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    // The 1 makes it the default, so a database opened without naming a VFS goes through it.
    if (sqlite3_vfs_register(&faultVfs, 1) != SQLITE_OK) throw std::runtime_error("cannot register the fault VFS");
}

// The static local registers the VFS once, on the first call; if the constructor throws, the next
// call tries again.
FaultVfs& FaultVfs::install() {
    static FaultVfs vfs;
    return vfs;
}

// Replaces all three settings at once under the lock, so no file operation sees a mix of old and
// new. DiskFault::None ends the faults.
void FaultVfs::fail(DiskFault fault, std::string match, int allowedWrites) {
    Rules& r = rules();
    std::lock_guard g(r.lock);
    r.fault = fault;
    r.match = std::move(match);
    r.allowedWrites = allowedWrites;
}

int FaultVfs::injected() const {
    std::lock_guard g(rules().lock);
    return rules().injected;
}

void FaultVfs::delaySyncs(std::chrono::milliseconds each) {
    std::lock_guard g(rules().lock);
    rules().syncDelay = each;
}

void FaultVfs::holdSyncs(std::string match) {
    std::lock_guard g(rules().lock);
    rules().hold = true;
    rules().holdMatch = std::move(match);
}

// Wakes every held sync, and later ones pass until holdSyncs is called again. The configured delay
// still applies to them.
void FaultVfs::releaseSyncs() {
    std::lock_guard g(rules().lock);
    rules().hold = false;
    rules().holdChanged.notify_all();
}

// Returns true at once if a sync is already held, so it does not matter whether the sync or this
// call comes first; false means the limit ran out.
bool FaultVfs::waitForHeldSync(std::chrono::milliseconds limit) {
    std::unique_lock g(rules().lock);
    return rules().holdChanged.wait_for(g, limit, [] { return rules().held > 0; });
}

std::vector<FaultVfs::Sync> FaultVfs::takeSyncs() {
    std::lock_guard g(rules().lock);
    // Swaps in an empty list under the lock, so each sync is handed out once and none is lost
    // between reading and clearing.
    return std::exchange(rules().syncs, {});
}

}  // namespace orv::test
