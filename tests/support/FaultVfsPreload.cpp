// The test disk (tests/support/FaultVfs) in front of a program that knows nothing of it, the
// game binary: loaded with LD_PRELOAD it stands before every SQLite file from before main on.
//   ORV_FAULT_SYNC_MS=N      every sync takes N ms longer ...
//   ORV_FAULT_SYNC_FD=fd     ... from the moment a byte can be read on fd (at once without one);
//                            then a byte is written back on ORV_FAULT_SYNC_ACK_FD, where named.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/FaultVfs.h"

namespace {

int fdFrom(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : -1;
}

__attribute__((constructor)) void installFromEnvironment() {
    const char* ms = std::getenv("ORV_FAULT_SYNC_MS");
    if (!ms || !*ms) return;
    auto& disk = orv::test::FaultVfs::install();
    const std::chrono::milliseconds each(std::atoi(ms));
    const int in = fdFrom("ORV_FAULT_SYNC_FD");
    const int ack = fdFrom("ORV_FAULT_SYNC_ACK_FD");
    if (in < 0) {
        disk.delaySyncs(each);
        return;
    }
    std::thread([&disk, each, in, ack] {
        char c = 0;
        while (::read(in, &c, 1) < 0 && errno == EINTR) {}
        disk.delaySyncs(each);
        if (ack >= 0) (void)!::write(ack, &c, 1);
    }).detach();
}

}  // namespace
