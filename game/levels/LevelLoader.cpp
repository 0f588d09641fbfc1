/*
 * Turns level files and the ball-start table from JSON text into checked structures, gathering
 * faults in a list rather than throwing on bad values. A Reader fills the error list of one
 * result, and parseLevel and parseBallStarts take their fields through it. parseLevel works in a
 * fixed order, since the entries depend on the level number, entrance and column9x read before
 * them; the stored counts are compared with the entries last. LevelFolderReader lists and sorts
 * the files when constructed, parses them in readSome and hands the set over in take.
 */
#include "game/levels/LevelLoader.h"

#include "engine/runtime/AssetFile.h"
#include "engine/runtime/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace orv {

using nlohmann::json;

// An empty field drops out with its colon, so a fault of the whole file reads "05.json: missing".
// The entry index is not printed, because the field path already holds it, as in
// "entries[12].kind".
std::string LevelLoadError::text() const {
    std::string s = file;
    if (!field.empty()) s += ": " + field;
    s += ": " + message;
    return s;
}

// The pointer leads into the map, so it holds only while this set lives and keeps that level. A
// number without a loaded level gives null, whether its file was missing or broken.
const LevelDefinition* LevelSet::find(int levelnumber) const {
    auto it = levels.find(levelnumber);
    return it == levels.end() ? nullptr : &it->second;
}

namespace {

std::string typeName(const json& v) { return v.is_null() ? "null" : std::string(v.type_name()); }

// Stream output keeps messages short: 600 prints as "600" and 597.05 as "597.05", where
// std::to_string would pad both to six decimals.
std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Reads the fields of one file and collects every fault it finds.
class Reader {
public:
    // The error list is held by reference and must outlive the reader. parseLevel and
    // parseBallStarts pass the list inside their own result, so a fault is in the returned value
    // as soon as fail() is called.
    Reader(std::string file, std::vector<LevelLoadError>& errors) : file_(std::move(file)), errors_(errors) {}

    void fail(const std::string& field, const std::string& message, int entry = -1) {
        errors_.push_back({file_, entry, field, message});
    }

    // Serves as a mark: a caller notes the count, reads several fields, and compares again to
    // learn whether any of them failed, including optional fields whose empty result alone would
    // not tell.
    std::size_t errorCount() const { return errors_.size(); }

    // A finite number; missing is a fault only when required.
    std::optional<double> number(const json& obj, const char* key, const std::string& path, bool required,
                                 int entry = -1) {
        auto it = obj.find(key);
        // Only an absent key counts as missing. A key that is present with null goes on to
        // numberValue and is reported as "expected a number, got null", even when the field is
        // optional.
        if (it == obj.end()) {
            if (required) fail(path, "missing", entry);
            return std::nullopt;
        }
        return numberValue(*it, path, entry);
    }

    std::optional<double> numberValue(const json& v, const std::string& path, int entry = -1) {
        if (!v.is_number()) {
            fail(path, "expected a number, got " + typeName(v), entry);
            return std::nullopt;
        }
        double d = v.get<double>();
        if (!std::isfinite(d)) {
            fail(path, "not a finite number", entry);
            return std::nullopt;
        }
        return d;
    }

    std::optional<int> integer(const json& obj, const char* key, const std::string& path, bool required,
                               int entry = -1) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) fail(path, "missing", entry);
            return std::nullopt;
        }
        return integerValue(*it, path, entry);
    }

    std::optional<int> integerValue(const json& v, const std::string& path, int entry = -1) {
        // The JSON library stores 5 as an integer and 5.0 as a floating-point number, so 5.0 is
        // refused here although its value is whole.
        if (!v.is_number_integer()) {
            fail(path, "expected a whole number, got " + typeName(v), entry);
            return std::nullopt;
        }
        // Unsigned values are compared as unsigned first: one above the int64 range would turn
        // negative when read as int64 and could slip under the upper limit. Within plus or minus
        // 1000000 the cast to int below loses nothing.
        const bool tooLarge = v.is_number_unsigned()
                                  ? v.get<std::uint64_t>() > 1000000u
                                  : (v.get<std::int64_t>() > 1000000 || v.get<std::int64_t>() < -1000000);
        if (tooLarge) {
            fail(path, "number out of range", entry);
            return std::nullopt;
        }
        return static_cast<int>(v.get<std::int64_t>());
    }

    // Empty means either absent or of the wrong type; only the second adds an error. Callers can
    // therefore apply their default to both and still see the fault in the error list.
    std::optional<bool> flag(const json& obj, const char* key, const std::string& path, int entry = -1) {
        auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        if (!it->is_boolean()) {
            fail(path, "expected true or false, got " + typeName(*it), entry);
            return std::nullopt;
        }
        return it->get<bool>();
    }

    // [column, row], both 0-11.
    std::optional<Cell> cell(const json& v, const std::string& path, int entry) {
        if (!v.is_array() || v.size() != 2) {
            fail(path, "expected [column, row]", entry);
            return std::nullopt;
        }
        // Both parts are read before either is judged, so one pass names every fault. [12, 13]
        // gives two errors, one for the column and one for the row.
        auto c = integerValue(v[0], path + "[0]", entry);
        auto r = integerValue(v[1], path + "[1]", entry);
        if (!c || !r) return std::nullopt;
        bool ok = true;
        if (*c < 0 || *c >= kGridColumns) {
            fail(path, "column " + std::to_string(*c) + " is off the grid (0-11)", entry);
            ok = false;
        }
        if (*r < 0 || *r >= kGridRows) {
            fail(path, "row " + std::to_string(*r) + " is off the grid (0-11)", entry);
            ok = false;
        }
        if (!ok) return std::nullopt;
        return Cell{*c, *r};
    }

    // [x, y], finite.
    std::optional<Point> point(const json& v, const std::string& path, int entry) {
        if (!v.is_array() || v.size() != 2) {
            fail(path, "expected [x, y]", entry);
            return std::nullopt;
        }
        auto x = numberValue(v[0], path + "[0]", entry);
        auto y = numberValue(v[1], path + "[1]", entry);
        if (!x || !y) return std::nullopt;
        return Point{*x, *y};
    }

    std::optional<BallStart> ball(const json& v, const std::string& path) {
        if (!v.is_object()) {
            fail(path, "expected an object, got " + typeName(v));
            return std::nullopt;
        }
        auto x = number(v, "x", path + ".x", true);
        auto y = number(v, "y", path + ".y", true);
        auto px = number(v, "placex", path + ".placex", false);
        auto py = number(v, "placey", path + ".placey", false);
        if (!x || !y) return std::nullopt;
        // Without a place of its own the ball is put where it launches: x 100 and y 50 alone give
        // placex 100 and placey 50. The defaults of BallStart are not used here, since x and y are
        // required.
        return BallStart{*x, *y, px.value_or(*x), py.value_or(*y)};
    }

    std::optional<std::vector<SkullBallStart>> skullballs(const json& v, const std::string& path) {
        if (!v.is_array()) {
            fail(path, "expected a list, got " + typeName(v));
            return std::nullopt;
        }
        std::vector<SkullBallStart> out;
        // Slots already used in this list. insert() reports false for a repeat, so a second ball
        // with slot 1 is a fault and does not replace the first.
        std::set<int> slots;
        std::size_t before = errorCount();
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            const json& s = v[i];
            if (!s.is_object()) {
                fail(p, "expected an object, got " + typeName(s));
                continue;
            }
            auto slot = integer(s, "slot", p + ".slot", true);
            auto x = number(s, "x", p + ".x", true);
            auto y = number(s, "y", p + ".y", true);
            auto gx = number(s, "glidex", p + ".glidex", false);
            auto gy = number(s, "glidey", p + ".glidey", false);
            auto used = flag(s, "usedestroyed", p + ".usedestroyed");
            // An empty slot passes both slot checks, as integer() has already reported it. The
            // test further down then drops the ball without a second message.
            if (slot && *slot != 1 && *slot != 2) {
                fail(p + ".slot", "slot " + std::to_string(*slot) + " is not 1 or 2");
                continue;
            }
            if (slot && !slots.insert(*slot).second) {
                fail(p + ".slot", "slot " + std::to_string(*slot) + " is given twice");
                continue;
            }
            if (!slot || !x || !y) continue;
            // A missing glide target falls back to the start position on that axis, so x 200
            // without glidex gives glidex 200. A missing usedestroyed counts as true.
            out.push_back({*slot, *x, *y, gx.value_or(*x), gy.value_or(*y), used.value_or(true)});
        }
        // The list is all or nothing: one faulty ball makes the whole result empty. The count is
        // compared because a bad optional field, such as a text in glidex, still lets its ball
        // reach the list.
        if (errorCount() != before) return std::nullopt;
        return out;
    }

private:
    std::string file_;
    std::vector<LevelLoadError>& errors_;
};

// The library reports bad text by throwing; here that becomes an error with an empty field, which
// stands for the file as a whole. The callers stop at an empty result, as there are no fields to
// read.
std::optional<json> parseJson(std::string_view text, Reader& reader) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Syntax faults, and numbers too large for a double (out_of_range).
        reader.fail("", std::string("not valid JSON: ") + e.what());
    }
    return std::nullopt;
}

std::string levelFileName(int n) { return (n < 10 ? "0" : "") + std::to_string(n) + ".json"; }

// The length test comes first and makes substr(2) and the two digit reads valid. Only the form is
// checked: "00.json" and "99.json" pass with 0 and 99, and the caller must test the range. number
// is written only on a match.
bool isLevelFileName(const std::string& name, int& number) {
    if (name.size() != 7 || name.substr(2) != ".json") return false;
    if (name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9') return false;
    number = (name[0] - '0') * 10 + (name[1] - '0');
    return true;
}

// A level file's text; nothing (with why) when it is no file or cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string& error) {
    std::string text;
    if (!eng::readAssetFile(path.string(), text, error)) return std::nullopt;
    return text;
}

// The longest wait a level may give (its blocks' delays, its finish delay), in seconds.
constexpr double kMaxDelaySeconds = 600;

// Levels 16 and 26 hold two special-lock entries and store one.
bool slockCountMatches(int levelnumber, int stored, int counted) {
    if (stored == counted) return true;
    // For level 16, stored 1 with 2 counted passes here, and stored 2 with 2 counted has already
    // passed as equal. In level 17 a stored 1 with 2 counted is a fault.
    return (levelnumber == 16 || levelnumber == 26) && counted == 2 && stored == 1;
}

}  // namespace

LevelParseResult parseLevel(std::string_view text, const std::string& fileName, int expectedLevel) {
    LevelParseResult result;
    Reader rd(fileName, result.errors);
    auto doc = parseJson(text, rd);
    if (!doc) return result;
    if (!doc->is_object()) {
        rd.fail("", "expected an object at the top, got " + typeName(*doc));
        return result;
    }
    const json& root = *doc;
    LevelDefinition def;

    // On a fault def.levelnumber stays 0 and reading goes on, so the remaining faults of the file
    // are reported in the same run. The recorded error keeps the level out of the result.
    if (auto n = rd.integer(root, "level", "level", true)) {
        if (*n < 1 || *n > kLevelCount) {
            rd.fail("level", "level " + std::to_string(*n) + " is not 1-61");
        } else if (expectedLevel != 0 && *n != expectedLevel) {
            rd.fail("level",
                    "the file of level " + std::to_string(expectedLevel) + " holds level " + std::to_string(*n));
        } else {
            def.levelnumber = *n;
        }
    }

    // def.entrance already holds SlideIn by default, so it cannot show whether the file gave a
    // usable style. Without this flag a misspelt entrance would also draw misleading errors about
    // startscale and start cells.
    bool entranceKnown = false;
    if (auto it = root.find("entrance"); it == root.end()) {
        rd.fail("entrance", "missing");
    } else if (!it->is_string()) {
        rd.fail("entrance", "expected a text, got " + typeName(*it));
    } else if (auto style = entranceFromName(it->get<std::string>())) {
        def.entrance = *style;
        entranceKnown = true;
    } else {
        rd.fail("entrance", "unknown entrance style \"" + it->get<std::string>() + "\" (slide-in, grow-in or fly-in)");
    }

    if (entranceKnown) {
        auto it = root.find("startscale");
        // A null startscale counts as not given for slide-in and grow-in. Fly-in requires the
        // number, so there null is reported as a wrong type.
        bool given = it != root.end() && !it->is_null();
        if (def.entrance == EntranceStyle::FlyIn) {
            if (auto s = rd.integer(root, "startscale", "startscale", true)) {
                if (*s != 2 && *s != 3) rd.fail("startscale", "start scale " + std::to_string(*s) + " is not 2 or 3");
                else def.startscale = *s;
            }
        } else if (given) {
            rd.fail("startscale", "only fly-in levels have a start scale");
        }
    }

    if (auto t = rd.number(root, "finishdelay", "finishdelay", true)) {
        if (*t <= 0) rd.fail("finishdelay", "finish delay " + num(*t) + " is not above 0");
        else if (*t > kMaxDelaySeconds)
            rd.fail("finishdelay", "finish delay " + num(*t) + " s is above " + num(kMaxDelaySeconds) + " s");
        else def.finishdelay = *t;
    }

    // The key serves as the field path too, since these counts stand at the top level. On a fault
    // the target keeps its 0, which is never compared with the entries because parseLevel returns
    // before that check.
    auto count = [&](const char* key, int& out) {
        if (auto c = rd.integer(root, key, key, true)) {
            if (*c < 0) rd.fail(key, "count " + std::to_string(*c) + " is below 0");
            else out = *c;
        }
    };
    count("colourblocks", def.colourblocks);
    count("diamondblocks", def.diamondblocks);
    count("slockblocks", def.slockblocks);

    if (auto w = rd.integer(root, "worldraise", "worldraise", false)) {
        if (*w != 0 && *w != 2 && *w != 3 && *w != 4)
            rd.fail("worldraise", "world raise " + std::to_string(*w) + " is not 0, 2, 3 or 4");
        else def.worldraise = *w;
    }
    if (auto g = rd.flag(root, "tutorialgate", "tutorialgate")) def.tutorialgate = *g;
    // A stored 0 is kept as a given count and differs from an absent key, which leaves
    // def.keynumber empty.
    if (auto k = rd.integer(root, "keynumber", "keynumber", false)) {
        if (*k < 0) rd.fail("keynumber", "key count " + std::to_string(*k) + " is below 0");
        else def.keynumber = *k;
    }

    if (auto it = root.find("column9x"); it != root.end() && !it->is_null()) {
        if (auto x = rd.numberValue(*it, "column9x")) {
            // Exact comparison of doubles works here because the file's 597.05 and the constant's
            // 597.05 are the same decimal and convert to the same double. A value such as 597.051
            // is refused, not rounded.
            if (*x != kColumn9Wide && *x != kColumn9Narrow)
                rd.fail("column9x", "column 9 at x " + num(*x) + " is neither 597.05 nor 596.05");
            else def.column9x = *x;
        }
    }

    if (auto it = root.find("ball"); it == root.end()) {
        rd.fail("ball", "missing");
    } else if (auto b = rd.ball(*it, "ball")) {
        def.ball = *b;
    }
    // Null means the same as an absent key here: no skull balls. The ball field has no such
    // exception, and a null there is reported as not being an object.
    if (auto it = root.find("skullballs"); it != root.end() && !it->is_null()) {
        if (auto s = rd.skullballs(*it, "skullballs")) def.skullballs = std::move(*s);
    }

    auto entriesIt = root.find("entries");
    if (entriesIt == root.end()) {
        rd.fail("entries", "missing");
        return result;
    }
    if (!entriesIt->is_array()) {
        rd.fail("entries", "expected a list, got " + typeName(*entriesIt));
        return result;
    }
    const json& list = *entriesIt;
    // Refusing an empty list matters further down, where the first entry is read without another
    // test. The upper limit also keeps the index within int.
    if (list.empty() || list.size() > static_cast<std::size_t>(kMaxEntries)) {
        rd.fail("entries", std::to_string(list.size()) + " entries, a level holds 1 to 144");
        return result;
    }

    // Column 9 has no x while column9x is missing, and while column9x is itself at fault.
    const bool column9Faulty = root.contains("column9x") && !root["column9x"].is_null() && !def.column9x;
    // A faulty entry does not end the loop, so a single run lists the faults of all entries. The
    // index goes into each error beside the path.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int idx = static_cast<int>(i);
        const std::string p = "entries[" + std::to_string(i) + "]";
        const json& e = list[i];
        if (!e.is_object()) {
            rd.fail(p, "expected an object, got " + typeName(e), idx);
            continue;
        }
        // Marks the errors from before this entry; the comparison at the end of the loop body
        // tells whether this entry added any.
        std::size_t before = rd.errorCount();
        BlockEntry entry;
        if (auto d = rd.number(e, "delay", p + ".delay", true, idx)) {
            if (*d < 0) rd.fail(p + ".delay", "delay " + num(*d) + " is below 0", idx);
            else if (*d > kMaxDelaySeconds)
                rd.fail(p + ".delay", "delay " + num(*d) + " s is above " + num(kMaxDelaySeconds) + " s", idx);
            else entry.delay = *d;
        }
        entry.hidden = rd.flag(e, "hidden", p + ".hidden", idx).value_or(false);
        if (entry.hidden) {
            // Only entry 0 may be hidden, which also limits a level to one. Its kind may be left
            // out, but if given it must be 9; its place is computed, so "cell", "at" and "from"
            // are refused.
            if (i != 0) rd.fail(p + ".hidden", "only the first entry may be the hidden grey", idx);
            if (auto k = rd.integer(e, "kind", p + ".kind", false, idx); k && *k != 9)
                rd.fail(p + ".kind", "the hidden entry is grey (9), not " + std::to_string(*k), idx);
            for (const char* key : {"cell", "at", "from"})
                if (e.contains(key)) rd.fail(p + "." + key, "the hidden entry has a fixed place of its own", idx);
            entry.kind = BlockKind::Grey;
            // Needs def.levelnumber, hence the level field is read before the entries. If that
            // field was at fault the number is 0 and the general centre comes back, which does no
            // harm because the level is dropped anyway.
            Point c = hiddenGreyCentre(def.levelnumber);
            entry.x = c.x;
            entry.y = c.y;
        } else {
            if (auto k = rd.integer(e, "kind", p + ".kind", true, idx)) {
                // The range is tested before the cast, so entry.kind only takes values from 0 to
                // kBlockKindCount - 1. After a fault it keeps its default, and the entry is not
                // stored.
                if (*k < 0 || *k >= kBlockKindCount)
                    rd.fail(p + ".kind",
                            std::to_string(*k) + " is not a block kind (0-" + std::to_string(kBlockKindCount - 1) + ")",
                            idx);
                else entry.kind = static_cast<BlockKind>(*k);
            }
            const bool hasCell = e.contains("cell");
            const bool hasAt = e.contains("at");
            // Exactly one of the two must be present. Equal flags cover both wrong cases, both
            // given and neither given, and the message picks the right one.
            if (hasCell == hasAt) {
                rd.fail(p, hasCell ? "has both a cell and a free position" : "has neither a cell nor a free position",
                        idx);
            } else if (hasCell) {
                if (auto c = rd.cell(e["cell"], p + ".cell", idx)) {
                    // rd.cell has already checked the grid range, so an empty corner can only mean
                    // column 9 without a usable x. With column9x 596.05, cell [9, 0] lands at
                    // 596.05, 95.3.
                    if (auto tl = cellTopLeft(*c, def.column9x)) {
                        entry.cell = *c;
                        entry.x = tl->x;
                        entry.y = tl->y;
                    } else if (!column9Faulty) {
                        rd.fail(p + ".cell", "column 9, but the level names no column9x", idx);
                    }
                }
            } else if (auto pt = rd.point(e["at"], p + ".at", idx)) {
                // A free position is taken as it is, without a grid check, and entry.cell stays
                // empty to show that the block belongs to no cell.
                entry.x = pt->x;
                entry.y = pt->y;
            }
            if (e.contains("from")) {
                // The start cell is checked in steps: it needs an entry placed by a cell alone,
                // then a grow-in level, then a place on the grid. Only the first failing step is
                // reported, and an unknown entrance skips the second.
                if (!hasCell || hasAt) {
                    rd.fail(p + ".from", "a start cell needs a cell of its own", idx);
                } else if (entranceKnown && def.entrance != EntranceStyle::GrowIn) {
                    rd.fail(p + ".from", "only grow-in blocks start from another cell", idx);
                } else if (auto fc = rd.cell(e["from"], p + ".from", idx)) {
                    if (auto tl = cellTopLeft(*fc, def.column9x)) {
                        entry.fromCell = *fc;
                        entry.start = *tl;
                    } else if (!column9Faulty) {
                        rd.fail(p + ".from", "column 9, but the level names no column9x", idx);
                    }
                }
            }
        }
        // Entries that added an error are left out of def.entries, so its indexes match the file's
        // only while no entry has failed.
        if (rd.errorCount() == before) def.entries.push_back(entry);
    }
    // Past this point every entry of the file is in def.entries, so front() is valid and the
    // counts cover the whole list. Counting after a dropped entry would add false mismatches to
    // the real fault.
    if (!result.errors.empty()) return result;

    // The first entry is grey: a grey of the layout or the hidden grey.
    const BlockEntry& first = def.entries.front();
    if (!first.hidden && first.kind != BlockKind::Grey)
        rd.fail(
            "entries[0].kind",
            "the first entry must be grey (9) or the hidden grey, not " + std::to_string(static_cast<int>(first.kind)),
            0);

    int colour = 0, diamonds = 0, slocks = 0;
    // The hidden grey stands outside the layout and is left out of the counts. If the file stores
    // 5 colour blocks and the entries hold 4, the level is refused and not corrected.
    for (const auto& e : def.entries) {
        if (e.hidden) continue;
        if (isColourBlock(e.kind)) ++colour;
        if (e.kind == BlockKind::Diamond) ++diamonds;
        if (e.kind == BlockKind::SpecialLock) ++slocks;
    }
    if (def.colourblocks != colour)
        rd.fail("colourblocks", "stores " + std::to_string(def.colourblocks) + " but the entries hold " +
                                    std::to_string(colour) + " colour blocks (kinds 2, 8, 12, 14)");
    if (def.diamondblocks != diamonds)
        rd.fail("diamondblocks", "stores " + std::to_string(def.diamondblocks) + " but the entries hold " +
                                     std::to_string(diamonds) + " diamond blocks (kind 6)");
    if (!slockCountMatches(def.levelnumber, def.slockblocks, slocks))
        rd.fail("slockblocks", "stores " + std::to_string(def.slockblocks) + " but the entries hold " +
                                   std::to_string(slocks) + " special locks (kind 15)");

    // The errors are tested again because the first-entry and count checks above add their own.
    // The level is set only with an empty error list, so callers can test result.level alone.
    if (result.errors.empty()) result.level = std::move(def);
    return result;
}

LevelFolderReader::LevelFolderReader(const std::filesystem::path& dir) : dir_(dir) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    // An unreadable folder yields one error and returns early; otherwise all 61 files would be
    // reported as missing as well. files_ stays empty, so readSome reports completion at once.
    if (ec) {
        set_.errors.push_back({dir.string(), -1, "", "cannot read the level folder: " + ec.message()});
        eng::log::error("levels: {}", set_.errors.back().text());
        folderBroken_ = true;
        return;
    }
    for (const auto& f : it) {
        const std::string name = f.path().filename().string();
        int n = 0;
        if (!isLevelFileName(name, n)) continue;
        if (n < 1 || n > kLevelCount) {
            eng::log::warn("levels: {} is no level file (01-61), skipped", name);
            continue;
        }
        files_.emplace_back(n, f.path());
    }
    // A directory is listed in no particular order. Sorting by number gives a steady load order
    // and lets the search for missing files below walk the list once.
    std::sort(files_.begin(), files_.end());
    // Every level a player can be sent to has its file; a missing one is named now, not when
    // its cell or the next-level button would open it.
    std::size_t at = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        while (at < files_.size() && files_[at].first < n) ++at;
        // Both sequences rise, so at never moves back. With files 01 and 03, n = 2 finds 3 at the
        // current place and reports 02.json; n = 3 then matches that same place.
        if (at < files_.size() && files_[at].first == n) continue;
        const std::string name = levelFileName(n);
        set_.errors.push_back({name, -1, "", "missing"});
        eng::log::warn("levels: level {}: {} is missing", n, name);
    }
}

bool LevelFolderReader::readSome(std::size_t count) {
    // A file that cannot be read or parsed uses up count and moves next_ on like a good one, so
    // repeated calls with a count above 0 always reach the end. With count 0 nothing is read and
    // the return value just tells whether all is done.
    for (; count > 0 && next_ < files_.size(); --count, ++next_) {
        const auto& [n, path] = files_[next_];
        const std::string name = path.filename().string();
        std::string error;
        auto text = readFile(path, error);
        LevelParseResult r;
        // A read failure becomes an ordinary error of this file, so both kinds of failure share
        // the logging and the hand-over below.
        if (!text) r.errors.push_back({name, -1, "", error});
        else r = parseLevel(*text, name, n);
        for (const auto& e : r.errors) eng::log::error("levels: {}", e.text());
        if (r.level) {
            set_.levels.emplace(n, std::move(*r.level));
        } else {
            eng::log::error("levels: level {} is left out", n);
        }
        set_.errors.insert(set_.errors.end(), r.errors.begin(), r.errors.end());
    }
    return next_ == files_.size();
}

LevelSet LevelFolderReader::take() {
    // files_.size() is at least the number still unread, so this finishes the reading wherever
    // earlier readSome calls stopped.
    readSome(files_.size());
    if (!folderBroken_)
        eng::log::info("levels: {} level files loaded from {}, {} left out", set_.levels.size(), dir_.string(),
                       files_.size() - set_.levels.size());
    // The set is moved out, not copied, so take is meant to be the last reading call on this
    // object.
    return std::move(set_);
}

LevelSet loadLevelFolder(const std::filesystem::path& dir) { return LevelFolderReader(dir).take(); }

BallStartTable parseBallStarts(std::string_view text, const std::string& fileName) {
    BallStartTable table;
    Reader rd(fileName, table.errors);
    auto doc = parseJson(text, rd);
    if (!doc) return table;
    if (!doc->is_object()) {
        rd.fail("", "expected an object keyed by level, got " + typeName(*doc));
        return table;
    }
    for (const auto& [key, row] : doc->items()) {
        int n = 0;
        try {
            std::size_t used = 0;
            n = std::stoi(key, &used);
            // stoi stops at the first character that is no digit: "5a" gives 5 with used 1 against
            // a size of 2, and becomes 0. Text without a number, or one too large for int, throws
            // and also ends as 0, which the range test refuses.
            if (used != key.size()) n = 0;
        } catch (const std::exception&) {
            n = 0;
        }
        if (n < 1 || n > kLevelCount) {
            rd.fail(key, "not a level number (1-61)");
            continue;
        }
        // contains is tested before row["ball"] is used below, so a row without a ball gets an
        // error of its own and the other rows are still read.
        if (!row.is_object() || !row.contains("ball")) {
            rd.fail(key, "expected {\"ball\": ..., \"skullballs\": [...]}");
            continue;
        }
        auto ball = rd.ball(row["ball"], key + ".ball");
        // Starts as a present but empty list, so a row without "skullballs" is valid and has none.
        // After the next line an empty optional can only mean that the list was faulty.
        std::optional<std::vector<SkullBallStart>> skulls = std::vector<SkullBallStart>{};
        if (row.contains("skullballs")) skulls = rd.skullballs(row["skullballs"], key + ".skullballs");
        if (ball && skulls) table.rows[n] = {*ball, std::move(*skulls)};
    }
    return table;
}

BallStartTable loadBallStarts(const std::filesystem::path& file) {
    std::string error;
    auto text = readFile(file, error);
    BallStartTable table;
    // parseBallStarts returns its errors without logging them; they are logged below in one place,
    // together with a failure to read the file.
    if (!text) {
        table.errors.push_back({file.filename().string(), -1, "", error});
    } else {
        table = parseBallStarts(*text, file.filename().string());
    }
    for (const auto& e : table.errors) eng::log::error("levels: {}", e.text());
    return table;
}

}  // namespace orv
