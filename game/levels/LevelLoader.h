#pragma once
// Reads and checks the level files (data/levels/NN.json). A broken file is reported with its
// name and the entry and field at fault, and is left out; the other levels still load.
#include "game/levels/LevelDefinition.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

struct LevelLoadError {
    std::string file;   // "05.json"
    int entry = -1;     // index into "entries", -1 when the fault is not in an entry
    std::string field;  // "entries[12].kind", "colourblocks", "" for the file as a whole
    std::string message;

    // "05.json: entries[12].kind: 16 is not a block kind (0-15)"
    std::string text() const;
};

struct LevelParseResult {
    std::optional<LevelDefinition> level;  // set only when no error was found
    std::vector<LevelLoadError> errors;
};

// Parses and checks one level file's text. fileName names the file in the errors; when
// expectedLevel is not 0 the file's "level" must match it.
LevelParseResult parseLevel(std::string_view text, const std::string& fileName, int expectedLevel = 0);

struct LevelSet {
    std::map<int, LevelDefinition> levels;  // by level number
    std::vector<LevelLoadError> errors;

    const LevelDefinition* find(int levelnumber) const;
    bool has(int levelnumber) const { return find(levelnumber) != nullptr; }
};

// Reads every 01.json ... 61.json of dir; other files are not level files and are skipped.
// Every fault goes to the log as an error and into the result; a broken level is left out.
LevelSet loadLevelFolder(const std::filesystem::path& dir);

// The same a few files at a time (the game spreads the reading over frames).
class LevelFolderReader {
public:
    explicit LevelFolderReader(const std::filesystem::path& dir);  // lists the files
    // Reads up to `count` more files; true once every file is read.
    bool readSome(std::size_t count);
    // Reads the rest and gives the set.
    LevelSet take();
    const std::filesystem::path& folder() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::vector<std::pair<int, std::filesystem::path>> files_;
    std::size_t next_ = 0;
    bool folderBroken_ = false;
    LevelSet set_;
};

// The ball-start table of every level (ballstart.json: an object keyed "1" ... "61", each row
// {"ball": {...}, "skullballs": [...]}, in the form the level files use).
struct BallStartRow {
    BallStart ball;
    std::vector<SkullBallStart> skullballs;
};
struct BallStartTable {
    std::map<int, BallStartRow> rows;
    std::vector<LevelLoadError> errors;
};
BallStartTable parseBallStarts(std::string_view text, const std::string& fileName);
BallStartTable loadBallStarts(const std::filesystem::path& file);

}  // namespace orv
