// What the local store does with its file when the file is damaged and when the disk is the
// trouble (full, failing): only damage moves the file aside; otherwise the file stays as it is,
// what can be read is read, and what could not be written is written once the disk allows it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/runtime/LocalStore.h"
#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/StorageWriter.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using orv::test::DiskFault;
using orv::test::FaultVfs;
using orv::test::LogCapture;

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> keptAside(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

class StoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        disk = &FaultVfs::install();
        disk->heal();
        dir = fs::temp_directory_path() / ("orv-storefiles-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        eng::LocalStore::setDirectory(dir);
    }
    void TearDown() override {
        disk->heal();
        eng::LocalStore::setDirectory({});
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / eng::LocalStore::kFileName; }
    // A store holding the music setting 1 and the hour 7, written and closed.
    void writeHealthyStore() {
        ASSERT_TRUE(eng::LocalStore::open("togglemusic0000.1").write(1));
        ASSERT_TRUE(eng::LocalStore::open("datehourtest0.91").write(7));
        eng::LocalStore::close();
    }
    FaultVfs* disk = nullptr;
    fs::path dir;
};

// ---------------------------------------------------------------- damage against a sick disk

struct FileCase {
    const char* name;
    std::function<void(const fs::path& file)> spoil;  // done to the closed file
    DiskFault fault;                                  // the disk's state while the game reads it
    bool damage;                                      // the file is set aside and a fresh one used
    bool readable;                                    // the stored values are read
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class StoreFileCases : public StoreFiles, public ::testing::WithParamInterface<FileCase> {};

TEST_P(StoreFileCases, OnlyDamageMovesTheFileAndNothingCommittedIsLost) {
    const FileCase& c = GetParam();
    writeHealthyStore();
    if (c.spoil) c.spoil(file());
    const std::string before = bytesOf(file());
    LogCapture log;

    disk->fail(c.fault, eng::LocalStore::kFileName);
    auto music = eng::LocalStore::open("togglemusic0000.1");
    EXPECT_EQ(music.value().has_value() && *music.value() == 1, c.readable) << log.text();
    bool wrote = eng::LocalStore::open("togglesfx0000.1").write(1);
    // The writer tries it; a write the disk refused pauses saving, which the next write tells.
    eng::StorageWriter::instance().waitIdle();
    wrote = eng::LocalStore::open("togglesfx0000.1").write(1) && wrote;
    eng::StorageWriter::instance().waitIdle();
    if (c.damage) {
        EXPECT_TRUE(wrote) << "a fresh store takes the write";
        ASSERT_EQ(keptAside(dir).size(), 1u) << log.text();
        EXPECT_EQ(bytesOf(dir / keptAside(dir)[0]), before) << "the damaged file is kept as it was";
        EXPECT_NE(log.text().find("kept aside"), std::string::npos);
        return;
    }
    EXPECT_FALSE(wrote) << "the disk refused it";
    EXPECT_TRUE(keptAside(dir).empty()) << "a sound file is never moved aside";
    EXPECT_EQ(bytesOf(file()), before) << "nothing in the file changed";
    EXPECT_EQ(log.text().find("kept aside"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("saving is paused"), std::string::npos) << log.text();

    // The disk is well again: the next write takes the one that waited along.
    disk->heal();
    eng::LocalStore::open("togglevibration0000.1").write(1);  // still says paused: the writer tells later
    eng::StorageWriter::instance().waitIdle();
    EXPECT_TRUE(eng::LocalStore::open("togglevibration0000.1").write(1)) << "saving resumed";
    eng::LocalStore::close();
    EXPECT_EQ(eng::LocalStore::open("togglemusic0000.1").value(), 1.0) << "stored before the fault";
    EXPECT_EQ(eng::LocalStore::open("datehourtest0.91").value(), 7.0);
    EXPECT_EQ(eng::LocalStore::open("togglesfx0000.1").value(), 1.0) << "written once the disk allowed it";
    EXPECT_EQ(eng::LocalStore::open("togglevibration0000.1").value(), 1.0);
}

void randomBytes(const fs::path& f) {
    std::ofstream junk(f, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 4096; ++i) junk << static_cast<char>(i * 7 + 3);
}
void emptied(const fs::path& f) { fs::resize_file(f, 0); }
void truncated(const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2 + 100); }

INSTANTIATE_TEST_SUITE_P(States, StoreFileCases,
                         ::testing::Values(FileCase{"NotADatabase", randomBytes, DiskFault::None, true, false},
                                           FileCase{"EmptiedToZeroBytes", emptied, DiskFault::None, true, false},
                                           FileCase{"CutShort", truncated, DiskFault::None, true, false},
                                           FileCase{"DiskFull", nullptr, DiskFault::Full, false, true},
                                           FileCase{"DiskIoErrors", nullptr, DiskFault::IoError, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StoreFiles, ADiskThatFillsUpDuringPlayLosesNoWrite) {
    writeHealthyStore();
    auto hour = eng::LocalStore::open("datehourtest0.91");
    ASSERT_EQ(hour.value(), 7.0);  // the file is open and in use
    disk->fail(DiskFault::Full, eng::LocalStore::kFileName);
    LogCapture log;
    hour.write(8);  // handed over; the writer finds the disk full
    eng::StorageWriter::instance().waitIdle();
    EXPECT_FALSE(hour.write(9)) << "saving is paused";
    eng::StorageWriter::instance().waitIdle();
    EXPECT_EQ(hour.value(), 9.0) << "the game goes on with the newest value";
    EXPECT_EQ(log.text().find("kept aside"), std::string::npos);
    disk->heal();
    eng::LocalStore::close();  // the last try of the run
    EXPECT_EQ(hour.value(), 9.0) << "written at close";
    EXPECT_TRUE(keptAside(dir).empty());
}

TEST_F(StoreFiles, AFolderWhereTheFileShouldBeIsLeftAlone) {
    fs::create_directories(file());
    LogCapture log;
    auto r = eng::LocalStore::open("togglemusic0000.1");
    EXPECT_FALSE(r.value().has_value());
    EXPECT_FALSE(r.write(1));
    EXPECT_EQ(r.value(), 1.0) << "kept in memory for the run";
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_TRUE(keptAside(dir).empty());
    EXPECT_NE(log.text().find("not a file"), std::string::npos) << log.text();
}

// A first start killed while it made its file leaves at most the half-made one under its own
// name: the next start makes the file afresh and sets nothing aside.
TEST_F(StoreFiles, AFirstStartKilledWhileMakingTheFileLeavesNothingToSetAside) {
    fs::create_directories(dir);
    fs::path halfMade = file();
    halfMade += ".new";
    std::ofstream(halfMade).close();  // 0 bytes, as a kill leaves it
    LogCapture log;
    ASSERT_TRUE(eng::LocalStore::open("togglemusic0000.1").write(1));
    eng::LocalStore::close();
    EXPECT_EQ(eng::LocalStore::open("togglemusic0000.1").value(), 1.0);
    EXPECT_TRUE(keptAside(dir).empty()) << log.text();
    EXPECT_FALSE(fs::exists(halfMade));
    EXPECT_GT(fs::file_size(file()), 0u);
}

TEST_F(StoreFiles, TextsAreKeptApartFromNumbersAndSurviveAReopen) {
    auto id = eng::LocalStore::open("identity.player");
    EXPECT_FALSE(id.text().has_value());
    ASSERT_TRUE(id.writeText("g0123"));
    ASSERT_TRUE(eng::LocalStore::open("identity.player").write(5));
    eng::LocalStore::close();
    EXPECT_EQ(id.text(), "g0123") << "a text that looks like a number stays a text";
    EXPECT_EQ(id.value(), 5.0);
    ASSERT_TRUE(id.clearText());
    eng::LocalStore::close();
    EXPECT_FALSE(id.text().has_value());
}

// ---------------------------------------------------------------- the data folder is private

TEST_F(StoreFiles, TheDataFolderAndItsFilesArePrivate) {
    ASSERT_TRUE(eng::LocalStore::open("togglemusic0000.1").write(1));
    auto modeOf = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(modeOf(dir), 0700u) << "made private";
    EXPECT_EQ(modeOf(file()), 0600u);
    fs::path wal = file();
    wal += "-wal";
    EXPECT_EQ(modeOf(wal), 0600u) << "the journal follows its file";
    eng::LocalStore::close();

    // A folder left open by an older version is tightened, with a line in the log.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    fs::permissions(file(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    LogCapture log;
    ASSERT_TRUE(eng::storefile::preparePrivateFolder(dir));
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_NE(log.text().find("made private"), std::string::npos) << log.text();
}

}  // namespace
