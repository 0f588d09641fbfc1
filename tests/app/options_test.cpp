// The game binary as a player starts it: a time or frame count that is no number, endless or
// negative is refused with a message that says so; the data folder it makes, and the files in
// it, are the player's alone, and an older folder open to others is made private with a line
// in the log.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test builds a command line, lets runGame start the game with it, and judges the exit code
// and the captured text; the folder test also reads permission bits from the disk through modeOf.
// freshFolder hands out a path with nothing at it, so the game itself has to make the folder. A
// run's result travels in this struct, whose exit code stays -1 when the command could not be
// started or did not end by a normal exit.
struct GameRun {
    int exitCode = -1;
    std::string output;
};

// Runs the game headless with these arguments (stdout and stderr together).
GameRun runGame(const std::string& args) {
    // The shell splits args into words, so a caller puts quotes round its own paths. popen reads
    // only stdout; 2>&1 brings the messages on stderr into the same text.
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + ORV_GAME_BINARY +
                            "' --headless " + args + " 2>&1";
    GameRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int status = ::pclose(p);
    // pclose returns a wait status, not the exit code itself, so the code has to be taken out of
    // it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type bits, so a folder compares equal to plain 0700.
    return st.st_mode & 0777;
}

fs::path freshFolder() {
    // The process id and the test's name keep runs side by side out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("orv-app-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    return dir;
}

struct BadOption {
    const char* name;
    const char* args;
    const char* says;
};

void PrintTo(const BadOption& c, std::ostream* os) { *os << c.name; }

class BadOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(BadOptions, AreRefusedWithAClearMessage) {
    const BadOption& c = GetParam();
    const fs::path dir = freshFolder();
    const GameRun r = runGame("--data-dir '" + dir.string() + "' " + c.args);
    // Any code but 0 passes here; the message check below tells a refusal from some other failure.
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    fs::remove_all(dir);
}

// Each text is looked for anywhere in the output. 1e300 is a finite number, so its row expects a
// different message from the one for nan and inf.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOptions,
    ::testing::Values(
        BadOption{"SecondsNaN", "--seconds nan",
                  "--seconds: expected a finite number of seconds, 0 or more, not 'nan'"},
        BadOption{"SecondsInfinite", "--seconds inf",
                  "--seconds: expected a finite number of seconds, 0 or more, not 'inf'"},
        BadOption{"SecondsNegative", "--seconds -2",
                  "--seconds: expected a finite number of seconds, 0 or more, not '-2'"},
        BadOption{"SecondsBeyondTheClock", "--seconds 1e300", "more than the clock can count"},
        BadOption{"FramesNegative", "--frames -5", "--frames: expected a whole number of frames, 0 or more, not '-5'"},
        BadOption{"FramesNaN", "--frames nan", "--frames: expected a whole number of frames, 0 or more, not 'nan'"},
        BadOption{"ScreenshotAtInfinity", "--screenshot /tmp/orv-never.png --at inf",
                  "--at: expected a finite number of seconds, 0 or more, not 'inf'"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DataFolder, IsMadePrivateAndAnOlderOneIsTightenedWithALogLine) {
    const fs::path dir = freshFolder();
    GameRun r = runGame("--data-dir '" + dir.string() + "' --frames 30");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(modeOf(dir), 0700u);
    // The loop below would pass on an empty folder; the count rules that out.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_EQ(modeOf(e.path()), 0600u) << e.path().filename();
        ++files;
    }
    EXPECT_GE(files, 5) << "the log, the local store and the services' files";

    // As an older version left it: open to everyone.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    // The folder is at 0755 by now and its files go to 0644, so the second run has both kinds to
    // tighten.
    for (const auto& e : fs::directory_iterator(dir))
        fs::permissions(
            e.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Uses the same folder again without clearing it, since the files of the first run are what
    // must change.
    r = runGame("--data-dir '" + dir.string() + "' --frames 30");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(modeOf(dir), 0700u);
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(modeOf(e.path()), 0600u) << e.path().filename();
    std::ifstream log(dir / "orvellion.log");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(text.find("made private"), std::string::npos) << text;
    fs::remove_all(dir);
}

}  // namespace
