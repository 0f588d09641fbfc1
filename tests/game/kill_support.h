#pragma once
// What the kill loops share: a player's process forked off with a pipe back to the test, which
// tells every frame it reaches and what it loaded and committed (fixed-size reports, one atomic
// write each), killed outright (SIGKILL) at a frame of the test's choice; and the checks of the
// data folder after each kill.
//
// A report type has `std::int32_t kind`, `std::int64_t frame` and a kind `Frame` for the beat.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Loop.h"

namespace orv::test::killtest {

namespace fs = std::filesystem;

// The seed of a loop's instants: ORV_KILL_SEED, else a fixed one.
inline std::uint32_t seed() {
    const char* text = std::getenv("ORV_KILL_SEED");
    return text ? static_cast<std::uint32_t>(std::atoi(text)) : 20261228u;
}

// An empty folder of this process's own for the loop's data.
inline fs::path freshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Sends one report; a child that cannot reach the test has nothing left to do.
template <class Report>
void tell(int out, const Report& r) {
    static_assert(sizeof(Report) < PIPE_BUF, "one report is one atomic write");
    if (::write(out, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(2);
}

// Tells the test each frame the child reaches, so that the test can kill at a frame of its choice.
template <class Report>
struct Heartbeat {
    eng::Loop* loop;
    int out;
    void beat() {
        Report r;
        r.kind = Report::Frame;
        r.frame = loop->frame();
        tell(out, r);
    }
    void attach() { loop->addFrameHandler(this, &Heartbeat::beat); }
};

template <class Report>
struct Child {
    pid_t pid = -1;
    int in = -1;
    bool exited = false;
    int status = 0;
    std::vector<Report> reports;  // every report but the beats
    std::int64_t frame = -1;      // the last frame it told
};

// Forks; the child runs `body(out)`, which never returns.
template <class Report, class Body>
Child<Report> start(Body body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        body(fds[1]);
        ::_exit(1);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return {pid, fds[0]};
}

template <class Report>
void drain(Child<Report>& c) {
    Report r;
    while (::read(c.in, &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
        if (r.kind == Report::Frame) c.frame = r.frame;
        else c.reports.push_back(r);
    }
}

// When a child is killed: in its start-up, `jitter` after it began, before its first frame;
// or at frame `frame` and `jitter` after it told it; or, `untilReport`, once it sent a report.
// A headless frame takes a fraction of a millisecond: the jitter is kept to the microsecond.
struct KillAt {
    std::int64_t frame = -1;
    std::chrono::microseconds jitter{0};
    bool untilReport = false;
};

// Lets the child run until its kill is due, then kills it unless it ended first; every report
// is read. A child that never reaches its moment is killed after a minute.
template <class Report>
void runThenKill(Child<Report>& c, const KillAt& at) {
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    auto due = at.frame < 0 && !at.untilReport ? Clock::now() + at.jitter : Clock::time_point::max();
    while (Clock::now() < std::min(due, giveUp)) {
        drain(c);
        if (at.untilReport && !c.reports.empty()) break;
        if (due == Clock::time_point::max() && at.frame >= 0 && c.frame >= at.frame) due = Clock::now() + at.jitter;
        if (::waitpid(c.pid, &c.status, WNOHANG) == c.pid) {
            c.exited = true;
            break;
        }
        // Close to the moment, it is met to the microsecond.
        std::this_thread::sleep_for(
            std::clamp<Clock::duration>(due - Clock::now(), Clock::duration::zero(), std::chrono::milliseconds(1)));
    }
    if (!c.exited) {
        ::kill(c.pid, SIGKILL);
        ::waitpid(c.pid, &c.status, 0);
    }
    drain(c);
    ::close(c.in);
}

// "killed", "exit 3", "signal".
template <class Report>
std::string endOf(const Child<Report>& c) {
    if (!c.exited) return "killed";
    return WIFEXITED(c.status) ? "exit " + std::to_string(WEXITSTATUS(c.status)) : "signal";
}

inline std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else verdict = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}

// After a kill: no file set aside, every database whole.
inline void expectSoundFiles(const fs::path& dir, int kill) {
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".unreadable-"), std::string::npos) << name << " was set aside after kill " << kill;
        if (e.path().extension() == ".sqlite") {
            EXPECT_EQ(integrityOf(e.path()), "ok") << name << " after kill " << kill;
        }
    }
}

}  // namespace orv::test::killtest
