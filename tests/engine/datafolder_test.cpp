// The data folder is the game's alone: a symbolic link planted in it is never followed (its
// target keeps its bytes and its mode), one game at a time holds the folder's lock, the folder
// is found from the user's home by the XDG rules, and texts withheld never reach the log.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/DataHome.h"
#include "engine/runtime/FolderLock.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/Log.h"
#include "tests/support/FileChecks.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using orv::test::fileBytes;
using orv::test::fileMode;
using orv::test::LogCapture;

// ---------------------------------------------------------------- links

struct LinkCase {
    // Also ends the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* file;  // the name in the data folder that is a link
    bool database;     // the link's target is a database of someone else's (else a text)
    // Runs with the link already in place and holds the expectations special to this file; the
    // test body checks what is common to the rows.
    std::function<void(const fs::path& dir)> use;
};

// GoogleTest finds this overload by its name and prints the case with it; otherwise a failure
// would show the struct as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class PlantedLink : public ::testing::TestWithParam<LinkCase> {};

// Each file of the folder as the game uses it, then the folder's tightening at start: the
// link's target outside keeps its bytes and its mode, the link stays, and the log says so.
TEST_P(PlantedLink, IsLeftAloneAndItsTargetUntouched) {
    const LinkCase& c = GetParam();
    const fs::path root = orv::test::freshTestFolder("links");
    const fs::path dir = root / "data";
    const fs::path outside = root / "outside";
    if (c.database) ASSERT_TRUE(orv::test::makeForeignDatabase(outside));
    else std::ofstream(outside) << "not the game's\n";
    ::chmod(outside.c_str(), 0644);
    // Taken before the link exists, so whatever is written through it later shows as a difference.
    const std::string before = fileBytes(outside);
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0755);  // as an older version left it: the tightening visits every file
    fs::create_symlink(outside, dir / c.file);

    {
        // The capture starts before the file is used, so messages from the use and from the
        // tightening both land in it.
        LogCapture log;
        c.use(dir);
        ASSERT_TRUE(eng::storefile::preparePrivateFolder(dir));
        EXPECT_NE(log.text().find("symbolic link"), std::string::npos) << log.text();
    }
    // Compared as a bool, so a failure prints this message and not the raw bytes of a database.
    EXPECT_TRUE(fileBytes(outside) == before) << "the link's target was written";
    // chmod() by path follows links, so tightening the entry by its name would have turned the
    // target's 0644 into 0600.
    EXPECT_EQ(fileMode(outside), 0644u) << "the start-up tightening changed the link's target";
    // symlink_status() looks at the entry itself; fs::status() would follow the link and report
    // the file behind it.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / c.file)));
    EXPECT_EQ(fileMode(dir), 0700u) << "the folder itself is still made private";
    fs::remove_all(root);
}

// IF NOT EXISTS lets the same schema run on a new database and on one that already has the table.
const char* kSchema = "CREATE TABLE IF NOT EXISTS t (v TEXT);";

// The last argument names each row, so a test is listed as
// DataFolder/PlantedLink.IsLeftAloneAndItsTargetUntouched/TheLog.
INSTANTIATE_TEST_SUITE_P(
    DataFolder, PlantedLink,
    ::testing::Values(LinkCase{"TheLocalStore", eng::LocalStore::kFileName, true,
                               [](const fs::path& dir) {
                                   // The directory is set for the whole process, so each row using
                                   // it sets it back to empty before the folder is deleted.
                                   eng::LocalStore::setDirectory(dir);
                                   auto r = eng::LocalStore::open("togglemusic0000.1");
                                   // A false result tells that the value did not reach the disk;
                                   // the object still answers with it afterwards.
                                   EXPECT_FALSE(r.write(1)) << "written through the link";
                                   EXPECT_EQ(r.value(), 1.0) << "kept in memory for the run";
                                   eng::LocalStore::setDirectory({});
                               }},
                      LinkCase{"AJournalOfTheLocalStore", "localstore.sqlite-wal", false,
                               [](const fs::path& dir) {
                                   eng::LocalStore::setDirectory(dir);
                                   // SQLite keeps its write-ahead log beside the database under
                                   // the same name plus -wal, so a link there is enough to refuse
                                   // the write, although localstore.sqlite itself is no link.
                                   EXPECT_FALSE(eng::LocalStore::open("togglemusic0000.1").write(1));
                                   eng::LocalStore::setDirectory({});
                               }},
                      LinkCase{"ADatabaseOfTheServices", "services-local.sqlite", true,
                               [](const fs::path& dir) {
                                   // Refusal shows in three fields: no handle, not marked damaged,
                                   // and a problem text naming the cause.
                                   const auto o = eng::storefile::open(dir / "services-local.sqlite", kSchema);
                                   EXPECT_EQ(o.db, nullptr);
                                   EXPECT_FALSE(o.damaged) << "a link is not damage: nothing is set aside";
                                   EXPECT_NE(o.problem.find("symbolic link"), std::string::npos) << o.problem;
                               }},
                      LinkCase{"AFileLinesAreAddedTo", "analytics.jsonl", false,
                               [](const fs::path& dir) {
                                   std::string error;
                                   EXPECT_FALSE(eng::storefile::appendLine(dir / "analytics.jsonl", "{}", error));
                                   EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
                               }},
                      LinkCase{"TheLockFile", eng::FolderLock::kFileName, false,
                               [](const fs::path& dir) {
                                   eng::FolderLock lock;
                                   EXPECT_EQ(lock.take(dir), eng::FolderLock::Outcome::Held)
                                       << "the folder itself is locked: " << lock.problem();
                                   // problem() has text here although the outcome is Held, so a
                                   // caller must judge by the outcome and not by whether there is
                                   // a problem text.
                                   EXPECT_NE(lock.problem().find("symbolic link"), std::string::npos) << lock.problem();
                               }},
                      LinkCase{"TheLog", "orvellion.log", false,
                               [](const fs::path& dir) {
                                   // init() can replace the process's default logger; the one in
                                   // use is kept and put back, so that later lines, such as those
                                   // of the tightening, go where they went before.
                                   const auto before = spdlog::default_logger();
                                   const std::string problem = eng::log::init((dir / "orvellion.log").string(), true);
                                   // If the log had been opened through the link, this line would
                                   // turn up in the target's bytes, which the test compares at the
                                   // end.
                                   eng::log::error("a line for the log file");
                                   spdlog::set_default_logger(before);
                                   EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
                               }}),
    [](const auto& row) { return std::string(row.param.name); });

// A real file in the folder is still tightened to the owner alone (the file opened is the file
// changed), and its bytes are kept.
TEST(DataFolderFiles, AreTightenedThroughTheFileOpened) {
    const fs::path dir = orv::test::freshTestFolder("tighten");
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the mode is changed and the folder visited.
    std::ofstream(dir / "localstore.sqlite") << "bytes";
    ::chmod((dir / "localstore.sqlite").c_str(), 0644);
    ::chmod(dir.c_str(), 0755);
    LogCapture log;
    ASSERT_TRUE(eng::storefile::preparePrivateFolder(dir));
    EXPECT_EQ(fileMode(dir / "localstore.sqlite"), 0600u);
    EXPECT_EQ(fileBytes(dir / "localstore.sqlite"), "bytes");
    // The folder holds a single file and its mode was too wide, hence the count of 1.
    EXPECT_NE(log.text().find("1 files to owner-only"), std::string::npos) << log.text();
    fs::remove_all(dir);
}

// The folder may itself be reached through a link (a player's data home on another disk): the
// databases in it are opened all the same.
TEST(DataFolderFiles, AFolderReachedThroughALinkIsUsed) {
    const fs::path root = orv::test::freshTestFolder("linked-folder");
    fs::create_directories(root / "real");
    fs::create_directory_symlink(root / "real", root / "data");
    // Here the link is a folder on the way and not the last part of the path; just the latter is
    // refused.
    auto o = eng::storefile::open(root / "data" / "services-local.sqlite", kSchema);
    ASSERT_NE(o.db, nullptr) << o.problem;
    EXPECT_FALSE(o.readOnly) << o.problem;
    // open() hands the connection to the caller, who must close it; this is done before the folder
    // is deleted.
    sqlite3_close_v2(o.db);
    // Looking under real shows that the database was created behind the link, not in some folder
    // put in its place.
    EXPECT_TRUE(fs::is_regular_file(root / "real" / "services-local.sqlite"));
    fs::remove_all(root);
}

// ---------------------------------------------------------------- the lock

TEST(FolderLock, OneHolderAtATimeAndFreeOnceLetGo) {
    const fs::path dir = orv::test::freshTestFolder("lock") / "data";  // made by the lock, private
    eng::FolderLock first, second;
    ASSERT_EQ(first.take(dir), eng::FolderLock::Outcome::Held) << first.problem();
    EXPECT_EQ(fileMode(dir), 0700u);
    EXPECT_EQ(fileMode(dir / eng::FolderLock::kFileName), 0600u);
    // Both locks live in one process, so the refusal must hold between two objects, not just
    // between two processes; a classic fcntl record lock belongs to the process and would let the
    // second in.
    EXPECT_EQ(second.take(dir), eng::FolderLock::Outcome::InUse);
    EXPECT_EQ(second.problem(), eng::FolderLock::kInUse);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.take(dir), eng::FolderLock::Outcome::InUse) << "asked again while the first still holds it";
    first.release();
    // The same object that was refused twice can take the lock once it is free; no new one is
    // needed.
    EXPECT_EQ(second.take(dir), eng::FolderLock::Outcome::Held) << second.problem();
    {
        eng::FolderLock third;
        // This third lock is destroyed right after its refusal, and had it kept a part of the
        // lock, the fourth one below would be refused.
        EXPECT_EQ(third.take(dir), eng::FolderLock::Outcome::InUse);
    }
    second.release();
    eng::FolderLock fourth;
    EXPECT_EQ(fourth.take(dir), eng::FolderLock::Outcome::Held) << "a refused try leaves nothing held";
    // The fresh folder is the parent of data, so that is what gets removed. The fourth lock is
    // still held then, which Linux allows: open files outlive their names.
    fs::remove_all(dir.parent_path());
}

// Whatever is planted where the lock file should be (a link to a file outside, a link to
// nothing, a folder), the folder's own lock holds: a second game is refused, the thing planted
// is left as it was, and the folder is free once the first lets go.
struct PlantedAtLock {
    const char* name;
    // Called when the folder and the outside file exist and nothing stands at lockFile yet.
    std::function<void(const fs::path& lockFile, const fs::path& outside)> plant;
};

void PrintTo(const PlantedAtLock& c, std::ostream* os) { *os << c.name; }

class LockFilePlanted : public ::testing::TestWithParam<PlantedAtLock> {};

TEST_P(LockFilePlanted, DoesNotTurnTheLockOff) {
    const fs::path root = orv::test::freshTestFolder("lock-planted");
    const fs::path dir = root / "data", outside = root / "outside";
    fs::create_directories(dir);
    std::ofstream(outside) << "not the game's\n";
    const fs::path lockFile = dir / eng::FolderLock::kFileName;
    GetParam().plant(lockFile, outside);
    // The type of the entry itself, a link or a folder, read before the first take(); plain
    // status() would report the dangling link as not found.
    const auto plantedStatus = fs::symlink_status(lockFile).type();

    eng::FolderLock first, second;
    ASSERT_EQ(first.take(dir), eng::FolderLock::Outcome::Held) << first.problem();
    // The planted entry cannot serve as a lock file, so this refusal has to come from the lock on
    // the folder.
    EXPECT_EQ(second.take(dir), eng::FolderLock::Outcome::InUse) << second.problem();
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.take(dir), eng::FolderLock::Outcome::Held) << second.problem();
    second.release();
    // Replacing the entry with a real lock file would show here as a change of type to a regular
    // file.
    EXPECT_EQ(fs::symlink_status(lockFile).type(), plantedStatus) << "the thing planted was moved";
    EXPECT_EQ(fileBytes(outside), "not the game's\n");
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(FolderLock, LockFilePlanted,
                         ::testing::Values(PlantedAtLock{"ALinkToAFileOutside",
                                                         [](const fs::path& lock, const fs::path& outside) {
                                                             fs::create_symlink(outside, lock);
                                                         }},
                                           PlantedAtLock{"ALinkToNothing",
                                                         [](const fs::path& lock, const fs::path& outside) {
                                                             // Nothing is created under the name ending in -gone,
                                                             // so the entry exists while its target does not.
                                                             fs::create_symlink(outside.string() + "-gone", lock);
                                                         }},
                                           PlantedAtLock{"AFolder",
                                                         [](const fs::path& lock, const fs::path&) {
                                                             // A folder cannot be opened for writing, so this row
                                                             // fails in another way than the two links do.
                                                             fs::create_directory(lock);
                                                         }}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------- the data home

// The environment of one case, put back afterwards.
class Environment {
public:
    // A value of nullopt unsets the variable, while an empty string sets it to nothing; the two
    // are separate cases below. The names are kept as pointers, so they must outlive the object,
    // as literals do.
    explicit Environment(std::vector<std::pair<const char*, std::optional<std::string>>> values) {
        for (auto& [name, value] : values) {
            const char* now = std::getenv(name);
            // The old value is copied into a string before the change, because setenv() may
            // overwrite the memory getenv() points to.
            saved_.emplace_back(name, now ? std::optional<std::string>(now) : std::nullopt);
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
    }
    ~Environment() {
        // A variable that did not exist before is removed again, not left behind empty.
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::string userDatabaseHome() {
    const passwd* pw = ::getpwuid(::getuid());
    // A user without an entry or without a home gives an empty string, which the test refuses to
    // go on with. HOME plays no part, so the answer does not depend on the case being run.
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

TEST(DataHome, FollowsTheXdgRulesAndNeverARelativePath) {
    const std::string home = userDatabaseHome();
    // The last two cases build their expected folder from this home and would compare against a
    // wrong path without it.
    ASSERT_FALSE(home.empty()) << "this user has no home in the user database";
    struct Case {
        const char* what;
        std::optional<std::string> xdg, homeVar;
        std::string folder;  // expected
        const char* noted;   // in the notes, or empty
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", "/srv/xdg", "/home/ann", "/srv/xdg/orvellion", ""},
        {"only HOME", std::nullopt, "/home/ann", "/home/ann/.local/share/orvellion", ""},
        {"an empty XDG_DATA_HOME", "", "/home/ann", "/home/ann/.local/share/orvellion", ""},
        {"a relative XDG_DATA_HOME", "data/xdg", "/home/ann", "/home/ann/.local/share/orvellion",
         "XDG_DATA_HOME is a relative path (data/xdg); it is ignored"},
        {"neither", std::nullopt, std::nullopt, home + "/.local/share/orvellion", "user database"},
        {"a relative HOME", std::nullopt, "ann", home + "/.local/share/orvellion", "HOME is a relative path"},
    };
    for (const Case& c : cases) {
        // Lives for one turn of the loop, so the real variables are back before the next case
        // saves and changes them.
        Environment env({{"XDG_DATA_HOME", c.xdg}, {"HOME", c.homeVar}});
        std::vector<std::string> notes;
        const auto folder = eng::userDataFolder("orvellion", notes);
        ASSERT_TRUE(folder.has_value()) << c.what;
        // For the relative data/xdg the variable is passed over and HOME decides: /home/ann plus
        // /.local/share/orvellion. With HOME missing or relative too, the user database is next.
        EXPECT_EQ(folder->string(), c.folder) << c.what;
        EXPECT_TRUE(folder->is_absolute()) << c.what;
        std::string all;
        // The notes are joined because the expected words may stand in any one of them.
        for (const auto& n : notes) all += n + "\n";
        // Tests whether an expected text was given at all; a row without one demands that no notes
        // were written.
        if (*c.noted) EXPECT_NE(all.find(c.noted), std::string::npos) << c.what << ": " << all;
        else EXPECT_TRUE(notes.empty()) << c.what << ": " << all;
    }
}

// ---------------------------------------------------------------- withheld texts

TEST(LogMask, AWithheldTextIsMaskedInEveryLineWhereItStandsAsAWord) {
    const std::string id = "p0c1d2e3f40516273849a5b6c";
    // Withheld once, before the captures are made, and it holds for every line logged in the loop.
    eng::log::withhold(id);
    eng::log::withhold("abc");  // too short to withhold: ordinary words would go
    struct Case {
        std::string line, logged;
    };
    // A space, a bracket or a colon ends a word, so both ids in id:id are masked, while an x
    // directly before the id makes it another word and leaves the line as it was.
    const Case cases[] = {
        {"login succeeded, player " + id, "login succeeded, player ***"},
        {"load(Savegame, " + id + ")", "load(Savegame, ***)"},
        {id + " " + id + ":" + id, "*** ***:***"},
        {"x" + id, "x" + id},  // part of a longer word: another text
        {"abc stays", "abc stays"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count below covers just its own two lines.
        LogCapture log;
        eng::log::info("{}", c.line);
        eng::log::error("{}", c.line);
        const std::string text = log.text();
        // The bracket that closes the line's prefix and the newline are part of the search, so the
        // whole message must match; text left over on either side of the mask would not be
        // counted.
        const std::string shown = "] " + c.logged + "\n";
        int lines = 0;
        for (auto at = text.find(shown); at != std::string::npos; at = text.find(shown, at + 1)) ++lines;
        // Two matches are one line at info and one at error, so the mask is shown to work at both
        // levels.
        EXPECT_EQ(lines, 2) << "both lines as `" << c.logged << "`:\n" << text;
    }
}

}  // namespace
