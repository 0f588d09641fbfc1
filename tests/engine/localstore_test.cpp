/*
 * Exercises the store of named number records against a real folder on disk. The fixture gives a
 * test its own empty folder and points LocalStore at it. The tests write through record handles,
 * close the store to force a fresh read from the file, and compare. They cover a process that ends
 * without closing, a damaged file and a store with no folder at all.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/LocalStore.h"
#include "engine/runtime/StorageWriter.h"

namespace {

namespace fs = std::filesystem;

class LocalStoreTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's files.
        dir = fs::temp_directory_path() / ("orv-localstore-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        eng::LocalStore::setDirectory(dir);
    }
    void TearDown() override {
        // The store is turned away from the folder before the folder is deleted, so no database is
        // left open on files that are going away.
        eng::LocalStore::setDirectory({});
        fs::remove_all(dir);
    }
};

TEST_F(LocalStoreTest, WriteFlushesAndSurvivesAReopen) {
    auto music = eng::LocalStore::open("togglemusic0000.1");
    auto hour = eng::LocalStore::open("datehourtest0.91");
    EXPECT_FALSE(music.value().has_value()) << "a new record holds no value";
    EXPECT_TRUE(music.write(1));
    EXPECT_TRUE(hour.write(23));
    EXPECT_TRUE(hour.write(7));  // a later write replaces the value
    EXPECT_TRUE(fs::exists(eng::LocalStore::filePath()));
    fs::path wal = eng::LocalStore::filePath();
    // This += appends to the file name itself, where /= would name an entry inside a folder.
    // SQLite normally deletes the -wal file when the last connection closes, so the check has to
    // come before close().
    wal += "-wal";
    EXPECT_TRUE(fs::exists(wal)) << "the store runs in WAL mode";
    eng::LocalStore::close();  // as if the app had been closed
    EXPECT_EQ(eng::LocalStore::open("togglemusic0000.1").value(), 1.0);
    EXPECT_EQ(eng::LocalStore::open("datehourtest0.91").value(), 7.0);
    EXPECT_FALSE(eng::LocalStore::open("savedmintest0.91").value().has_value());
    EXPECT_EQ(music.value(), 1.0) << "a record opened earlier reads the same";
}

// The storage writer has the write (the frame that made it has ended): an app that dies then
// keeps it.
TEST_F(LocalStoreTest, AWriteIsOnTheDiskOnceTheWriterHasItEvenIfTheAppDiesThen) {
    eng::LocalStore::open("dateminstest0.91").write(1);
    // SQLite connections must not be carried across a fork, so the store is closed first. The 1
    // already on disk also makes a lost write visible: the final read would give 1 instead of 59.
    eng::LocalStore::close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::LocalStore::open("dateminstest0.91").write(59);
        // Without this wait the child could exit while the write is still queued, and the test
        // would depend on timing.
        eng::StorageWriter::instance().waitIdle();
        ::_exit(0);  // killed: no close, no destructors
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // True only if the child ended by exiting. A crash by signal stops the test here, before the
    // stored value is judged.
    ASSERT_TRUE(WIFEXITED(status));
    eng::LocalStore::close();
    EXPECT_EQ(eng::LocalStore::open("dateminstest0.91").value(), 59.0);
}

TEST_F(LocalStoreTest, ClearEmptiesARecordAndFractionsStayExact) {
    auto tut = eng::LocalStore::open("savedtutorialtest0.1");
    EXPECT_TRUE(tut.write(4.7));
    EXPECT_TRUE(tut.clear());
    eng::LocalStore::close();
    EXPECT_FALSE(tut.value().has_value());
    EXPECT_TRUE(tut.write(4.7));
    eng::LocalStore::close();
    // 4.7 has no exact binary form, so this equality holds only if the double comes back bit for
    // bit, with no rounding on the way.
    EXPECT_EQ(tut.value(), 4.7);
    EXPECT_FALSE(tut.write(std::numeric_limits<double>::quiet_NaN())) << "refused, logged";
    EXPECT_EQ(tut.value(), 4.7);
}

TEST_F(LocalStoreTest, AnUnreadableFileIsKeptAsideAndTheGameGoesOn) {
    // SetUp leaves the folder missing, and an ofstream doesn't create folders.
    fs::create_directories(dir);
    {
        // The inner scope closes the stream, so all 4096 bytes are in the file before the store
        // opens it. They begin 3, 10, 17, which is not the header of an SQLite database.
        std::ofstream junk(dir / eng::LocalStore::kFileName, std::ios::binary);
        for (int i = 0; i < 4096; ++i) junk << static_cast<char>(i * 7 + 3);
    }
    auto rec = eng::LocalStore::open("togglesfx0000.1");
    EXPECT_FALSE(rec.value().has_value());
    EXPECT_TRUE(rec.write(1));
    eng::LocalStore::close();
    EXPECT_EQ(rec.value(), 1.0);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos) ++aside;
    EXPECT_GE(aside, 1) << "the damaged file is not silently replaced";
}

TEST(LocalStoreNoFolder, WithoutADataFolderRecordsLiveInMemory) {
    // This test doesn't use the fixture, so it clears the folder itself and doesn't rely on what
    // ran before it.
    eng::LocalStore::setDirectory({});
    auto r = eng::LocalStore::open("dateyeartest0.91");
    EXPECT_TRUE(r.write(2026));
    EXPECT_EQ(r.value(), 2026.0);
}

}  // namespace
