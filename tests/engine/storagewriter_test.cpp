// The storage writer held to its word with the frame thread running beside it, as in a window
// (no frame waits for the writer): answers come back on the frame thread in the order they were
// given; a slot's owner that finishes waits for the save it left waiting; a quit writes what
// waits and delivers its answers, or gives up at its limit; the folder's lock is let go only once
// the writer is done; and the local store writes a value that changed while the disk was busy
// with the one before it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/runtime/FolderLock.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Loop.h"
#include "engine/runtime/Storage.h"
#include "engine/runtime/StorageWriter.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/FileChecks.h"
#include "tests/support/Gate.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using orv::test::Gate;

struct CountingSlot : eng::StorageWriter::Slot {
    std::atomic<int> writes{0};
    void write() override { ++writes; }
};

// A storage owner of the test's own (in front of the test binary's), its writer run as a window
// runs it.
struct OwnStorage {
    explicit OwnStorage(const fs::path& dir = {}) : storage({.dataDir = dir, .lockFolder = !dir.empty()}) {
        storage.writer().setWaitEachFrame(false);
    }
    eng::Storage storage;
    eng::StorageWriter& writer() { return storage.writer(); }
};

// ---------------------------------------------------------------- answers

// Answers given by the jobs (as a job's answer, or from inside a job, as the backend answers)
// while the frames run: each on the frame thread, in the order given. The writer is held for the
// first frames, so that many answers come in one delivery.
TEST(StorageWriterWord, AnswersComeBackOnTheFrameThreadInTheOrderTheyWereGiven) {
    OwnStorage own;
    auto& w = own.writer();
    eng::Loop loop;
    Gate gate;
    w.post(gate.job());
    gate.waitEntered();

    const auto frameThread = std::this_thread::get_id();
    std::vector<int> order;
    int offThread = 0;
    auto note = [&](int i) {
        return [&, i] {
            order.push_back(i);
            offThread += std::this_thread::get_id() != frameThread;
        };
    };
    constexpr int kFrames = 40, kPerFrame = 3;
    int given = 0;
    for (int f = 0; f < kFrames; ++f) {
        for (int k = 0; k < kPerFrame; ++k, ++given) {
            if (given % 2 == 0) {
                w.post([] { std::this_thread::sleep_for(200us); }, note(given));
            } else {
                w.post([&w, a = note(given)] {
                    std::this_thread::sleep_for(200us);
                    w.answer(a);
                });
            }
        }
        if (f == 5) gate.open();
        loop.step();
    }
    for (int f = 0; f < 30 * 60 && static_cast<int>(order.size()) < given; ++f) {
        loop.step();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(static_cast<int>(order.size()), given) << "every answer came";
    for (int i = 0; i < given; ++i) ASSERT_EQ(order[i], i) << "answer " << i << " came out of order";
    EXPECT_EQ(offThread, 0) << "answers ran off the frame thread";
}

// ---------------------------------------------------------------- a slot's owner going away

TEST(StorageWriterWord, FinishWaitsForTheSaveItsSlotLeftWaiting) {
    eng::StorageWriter w;
    Gate gate;
    CountingSlot slot;
    w.post(gate.job());
    gate.waitEntered();
    w.post(slot);  // waits behind the held work
    std::thread opener = gate.openSoon();
    w.finish(slot, 20s);
    EXPECT_EQ(slot.writes.load(), 1) << "finish returned before the waiting save was written";
    opener.join();
    w.waitIdle();
    EXPECT_EQ(slot.writes.load(), 1);
}

// ---------------------------------------------------------------- the quit

TEST(StorageWriterWord, AQuitWritesWhatWaitsAndDeliversItsAnswersBeforeItReturns) {
    OwnStorage own;
    auto& w = own.writer();
    Gate gate;
    CountingSlot slot;
    int answered = 0;
    w.post(gate.job());
    w.post([] {}, [&] { ++answered; });
    w.post(slot);
    w.post([&w, &answered] { w.answer([&answered] { ++answered; }); });
    std::thread opener = gate.openSoon();
    EXPECT_TRUE(own.storage.quit(20s));
    EXPECT_EQ(slot.writes.load(), 1) << "the quit returned before what waited was written";
    EXPECT_EQ(answered, 2) << "the quit returned before the answers were delivered";
    EXPECT_FALSE(own.storage.givenUp());
    opener.join();
}

TEST(StorageWriterWord, AQuitGivesUpAtItsLimitWhileTheDiskHoldsTheWriter) {
    Gate gate;
    CountingSlot slot;
    {
        OwnStorage own;
        own.writer().post(gate.job());
        own.writer().post(slot);
        gate.waitEntered();
        EXPECT_FALSE(own.storage.quit(30ms)) << "the quit waited on for a disk that never answers";
        EXPECT_TRUE(own.storage.givenUp());
        EXPECT_EQ(slot.writes.load(), 0);
        gate.open();  // the piece in hand ends; what waited behind it was dropped by the quit
    }
    EXPECT_EQ(slot.writes.load(), 0) << "work given up on was written after the quit";
}

// The folder's lock stays held while the writer still writes what was handed over, and is free
// once the owner is gone.
TEST(StorageWriterWord, TheFolderLockIsLetGoOnlyOnceTheWriterIsDone) {
    const fs::path dir = orv::test::freshTestFolder("writer-lock");
    Gate gate;
    std::atomic<bool> ended{false};
    auto own = std::make_unique<OwnStorage>(dir);
    ASSERT_EQ(own->storage.locked(), eng::FolderLock::Outcome::Held);
    own->writer().post(gate.job());
    gate.waitEntered();
    std::thread ending([&] {
        own.reset();
        ended = true;
    });
    std::this_thread::sleep_for(50ms);
    {
        eng::FolderLock second;
        EXPECT_EQ(second.take(dir), eng::FolderLock::Outcome::InUse) << "let go while the writer still wrote";
    }
    EXPECT_FALSE(ended.load());
    gate.open();
    ending.join();
    eng::FolderLock next;
    EXPECT_EQ(next.take(dir), eng::FolderLock::Outcome::Held) << next.problem();
    next.release();
    fs::remove_all(dir);
}

// ---------------------------------------------------------------- the local store

// The disk is held in the middle of writing 1; meanwhile the record becomes 2. Once the disk
// goes on, 2 is written after it: the store does not take 2 for written.
TEST(StorageWriterWord, TheLocalStoreWritesAValueThatChangedWhileTheDiskWorked) {
    auto& disk = orv::test::FaultVfs::install();
    const fs::path dir = orv::test::freshTestFolder("writer-store");
    {
        OwnStorage own(dir);
        auto rec = eng::LocalStore::open("togglemusic0000.1");
        ASSERT_TRUE(rec.write(0));  // the file opened and made
        own.writer().waitIdle();

        disk.holdSyncs(eng::LocalStore::kFileName);
        rec.write(1);
        ASSERT_TRUE(disk.waitForHeldSync()) << "the write of 1 never reached the disk";
        rec.write(2);
        EXPECT_EQ(rec.value(), 2.0) << "the record reads its newest value at once";
        disk.releaseSyncs();
        own.writer().waitIdle();
        eng::LocalStore::close();  // as if the app had ended
        EXPECT_EQ(rec.value(), 2.0) << "what the disk holds after the value changed during its write";
    }
    sqlite3* db = nullptr;
    double stored = -1;
    ASSERT_EQ(sqlite3_open_v2((dir / eng::LocalStore::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM records WHERE name = 'togglemusic0000.1'", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        stored = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(stored, 2.0);
    fs::remove_all(dir);
}

}  // namespace
