/*
 * Moves the save record between the game's shared static state and JSON, driven by one table that
 * holds a key, limits and accessors for each stored property. Loading checks each value against
 * its row, repairs what does not fit, writes it through the property's setter and sets aside keys
 * the table lacks, which later saves write back. Saving goes either straight to JSON, or in two
 * steps: a capture of plain values by table position, then an encoding that reads only that
 * capture. Because the state is static, every Savegame object sees the same values, and loading
 * into one changes them all.
 */
#include "game/Savegame.h"

#include "engine/runtime/Log.h"
#include "game/ClassState.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace orv {

namespace {

using json = nlohmann::ordered_json;
using Property = Savegame::Property;
using Type = Savegame::Type;

// Largest whole number a double holds exactly, and so the largest count the record accepts.
constexpr double kMaxWhole = 9007199254740991.0;

// What a loaded value must be: whole, from min to max; `initial` stands in for what is no number
// (and, where `startOver`, for a value out of the range).
struct Check {
    double min = 0;
    double max = kMaxWhole;
    double initial = 0;
    bool startOver = false;
};

// The defaults of Check: a fraction is rounded down and the ends are clamped, so 2.7 becomes 2 and
// -5 becomes 0.
constexpr Check whole() { return {}; }
// A count that can only go on from a value it can still add to: one out of range (a damaged
// or hand-edited record) counts again from 0.
constexpr Check count() { return {0, kMaxWhole, 0, true}; }
// For properties held as int: the upper limit keeps the later cast from double within range.
constexpr Check wholeInteger() { return {0, INT_MAX, 0}; }
// Only ever lowered from 0: the diamonds spent are a negative sum.
constexpr Check negativeSum() { return {-kMaxWhole, 0, 0}; }
// A value from lo to hi.
constexpr Check range(double lo, double hi, double initial = 0) { return {lo, hi, initial}; }
// A counter or stage that stops at its cap.
constexpr Check upTo(double cap, double initial = 0) { return {0, cap, initial}; }
// Ends up as 0 or 1: a stored 7 becomes 1, and 0.5 is rounded down to 0.
constexpr Check flag() { return upTo(1); }

// Casting NaN or a value beyond int's range is undefined in C++, so those cases are settled before
// the cast. The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
int integerPart(double v) {
    if (std::isnan(v)) return 0;
    if (v >= INT_MAX) return INT_MAX;
    if (v <= INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A count as the labels show it: whole numbers in plain digits, never in exponent form.
std::string decimalText(double v) {
    // Also catches negative zero, which would otherwise be shown as "-0".
    if (v == 0) return "0";
    // The bound keeps huge values from becoming endless digits: 1e20 is still written out in full,
    // while 1e21, a fraction such as 2.5 and infinity take the general form below.
    if (v == std::floor(v) && std::fabs(v) < 1e21) return fmt::format("{:.0f}", v);
    return fmt::format("{}", v);
}

// Builds the row of a property held as double. Writing goes through the real setter, so loading
// also has the setter's effects, such as refreshing a label. `number` gives the bare value without
// making JSON, which is what capture uses.
Property number(std::string key, double (Savegame::*get)() const, void (Savegame::*set)(double), Check c) {
    return {.key = std::move(key),
            .type = Type::Number,
            .min = c.min,
            .max = c.max,
            .initial = c.initial,
            .startOver = c.startOver,
            .read = [get](const Savegame& s) { return json((s.*get)()); },
            .write = [set](Savegame& s, const Savegame::Value& v) { (s.*set)(std::get<double>(v)); },
            .number = [get](const Savegame& s) { return (s.*get)(); }};
}

// Like number(), for one element of a numbered group: n is captured by value, so each row stays
// tied to its own element. It is counted from 1, as the accessors expect.
Property numberAt(std::string key, int n, double (Savegame::*get)(int) const, void (Savegame::*set)(int, double),
                  Check c) {
    return {.key = std::move(key),
            .type = Type::Number,
            .min = c.min,
            .max = c.max,
            .initial = c.initial,
            .startOver = c.startOver,
            .read = [get, n](const Savegame& s) { return json((s.*get)(n)); },
            .write = [set, n](Savegame& s, const Savegame::Value& v) { (s.*set)(n, std::get<double>(v)); },
            .number = [get, n](const Savegame& s) { return (s.*get)(n); }};
}

// The value travels as a double, as for the other numbers, and is cast only when written. That
// needs a Check whose limits fit in an int; whole() or count() would let larger values through to
// the cast.
Property integer(std::string key, int (Savegame::*get)() const, void (Savegame::*set)(int), Check c) {
    return {.key = std::move(key),
            .type = Type::Integer,
            .min = c.min,
            .max = c.max,
            .initial = c.initial,
            .startOver = c.startOver,
            .read = [get](const Savegame& s) { return json((s.*get)()); },
            .write = [set](Savegame& s, const Savegame::Value& v) { (s.*set)(static_cast<int>(std::get<double>(v))); },
            .number = [get](const Savegame& s) { return static_cast<double>((s.*get)()); }};
}

// Sets `text` and leaves `number` empty; capture tells the kinds of row apart by which of these is
// set. The limits are not used for texts.
Property text(std::string key, const std::optional<std::string>& (Savegame::*get)() const,
              void (Savegame::*set)(std::optional<std::string>)) {
    return {
        .key = std::move(key),
        .type = Type::Text,
        .read =
            [get](const Savegame& s) {
                // A text that is not set is stored as null, so its key is in the record all the
                // same.
                const auto& v = (s.*get)();
                return v ? json(*v) : json(nullptr);
            },
        .write = [set](Savegame& s, const Savegame::Value& v) { (s.*set)(std::get<std::optional<std::string>>(v)); },
        .text = [get](const Savegame& s) -> const std::optional<std::string>& { return (s.*get)(); }};
}

// Marks a property as progress the player would mind losing: a change of it is saved at the
// end of its frame (SavedGame). Counters along the way, the texts and the save count are not.
Property progress(Property p) {
    p.progress = true;
    return p;
}

// The credited purchases, kept in currencyscreens' fields: the entries, and the ids let go.
Property purchaseList(std::string key) {
    // Sets neither `number` nor `text`: capture copies the whole ledger once, and encode later
    // makes this row's JSON from that copy through `list`.
    return {.key = std::move(key),
            .type = Type::List,
            .read = [](const Savegame& s) { return json(s.creditedpurchases().toJson()); },
            .write =
                [](Savegame& s, const Savegame::Value& v) {
                    // Replaces the whole ledger, ids let go included. Anything added to it earlier
                    // in the same load would be lost.
                    s.creditedpurchases() = PurchaseLedger::fromJson(std::get<nlohmann::json>(v));
                },
            .list = [](const PurchaseLedger& l) { return l.toJson(); },
            .clean = [](const nlohmann::json& v, int& dropped) { return PurchaseLedger::cleanEntries(v, &dropped); }};
}

// Written after the entries, which it adds to.
Property letGoList(std::string key) {
    // Shares the ledger with the row of the entries but only adds to it, so this row has to come
    // later in the table. Ids read before the entries would vanish when the ledger is replaced.
    return {.key = std::move(key),
            .type = Type::List,
            .read = [](const Savegame& s) { return json(s.creditedpurchases().letGoJson()); },
            .write = [](Savegame& s,
                        const Savegame::Value& v) { s.creditedpurchases().addLetGo(std::get<nlohmann::json>(v)); },
            .list = [](const PurchaseLedger& l) { return l.letGoJson(); },
            .clean = [](const nlohmann::json& v, int& dropped) { return PurchaseLedger::cleanLetGo(v, &dropped); }};
}

// The order of the rows matters twice: load writes the values in this order, and captured values
// are matched to rows by position.
std::vector<Property> makeTable() {
    using S = Savegame;
    std::vector<Property> t;
    t.reserve(200);
    // 61 is one past the last level that can be won. A stored 99 is cut to 61, while a negative or
    // unreadable value is rebuilt by load from the stars and scores.
    t.push_back(progress(integer("thelevel", &S::thelevel, &S::set_thelevel, range(0, 61))));
    t.push_back(progress(integer("tutorialboostcheck", &S::tutorialboostcheck, &S::set_tutorialboostcheck, upTo(4))));
    t.push_back(text("alias", &S::alias, &S::set_alias));
    t.push_back(text("GameID", &S::GameID, &S::set_GameID));
    t.push_back(progress(integer("Deathblocktut", &S::Deathblocktut, &S::set_Deathblocktut, flag())));
    t.push_back(progress(integer("saveddatenummins", &S::saveddatenummins, &S::set_saveddatenummins, upTo(29))));
    t.push_back(progress(integer("Speciallockblocktut", &S::Speciallockblocktut, &S::set_Speciallockblocktut, flag())));
    t.push_back(
        progress(integer("tutorialboostcheck1", &S::tutorialboostcheck1, &S::set_tutorialboostcheck1, wholeInteger())));
    t.push_back(progress(integer("tutorialdone", &S::tutorialdone, &S::set_tutorialdone, upTo(3))));
    t.push_back(number("lockppop", &S::lockppop, &S::set_lockppop, upTo(50)));
    t.push_back(number("keyppop", &S::keyppop, &S::set_keyppop, upTo(101)));
    t.push_back(number("diamondppop", &S::diamondppop, &S::set_diamondppop, upTo(101)));
    t.push_back(number("ppop", &S::ppop, &S::set_ppop, upTo(1000)));
    t.push_back(number("bouncetime", &S::bouncetime, &S::set_bouncetime, upTo(1000)));
    // Levels 61 to 75 have no level to win them: their stars stay 0.
    for (int n = 1; n <= 75; ++n)
        t.push_back(progress(numberAt(fmt::format("level{}starsnum", n), n, &S::levelstarsnum, &S::set_levelstarsnum,
                                      range(0, n <= 60 ? 3 : 0))));
    // n counts from 1 for the accessors, while the booster table is indexed from 0, hence the n -
    // 1.
    for (int n = 1; n <= kBoosterCount; ++n)
        t.push_back(progress(numberAt(kBoosters[static_cast<std::size_t>(n - 1)].stockKey, n, &S::boosteractivated,
                                      &S::set_boosteractivated, whole())));
    t.push_back(number("boostertapped", &S::boostertapped, &S::set_boostertapped, range(0, kBoosterCount)));
    t.push_back(number("boosteron", &S::boosteron, &S::set_boosteron, range(0, kBoosterCount)));
    // The two arguments do different work: 5 is the cap and also the value given when the stored
    // one is no number. A stored 9 becomes 5, and -1 becomes 0.
    t.push_back(progress(number("heartlives", &S::heartlives, &S::set_heartlives, upTo(5, 5))));
    // There is no world 0: a stored 0 is raised to 1, which also replaces a value that is no
    // number.
    t.push_back(progress(number("theworld", &S::theworld, &S::set_theworld, range(1, 4, 1))));
    t.push_back(progress(number("globalcurrency", &S::globalcurrency, &S::set_globalcurrency, whole())));
    t.push_back(progress(number("globalcurrencyback", &S::globalcurrencyback, &S::set_globalcurrencyback, whole())));
    t.push_back(
        progress(number("globalcurrencybought", &S::globalcurrencybought, &S::set_globalcurrencybought, whole())));
    // A positive stored value, say 30, is out of range here and becomes 0.
    t.push_back(
        progress(number("globalcurrencyspent", &S::globalcurrencyspent, &S::set_globalcurrencyspent, negativeSum())));
    t.push_back(progress(number("globalcurrencyearnt", &S::globalcurrencyearnt, &S::set_globalcurrencyearnt, whole())));
    t.push_back(progress(number("stargate1", &S::stargate1, &S::set_stargate1, flag())));
    t.push_back(progress(number("stargate2", &S::stargate2, &S::set_stargate2, flag())));
    t.push_back(progress(number("stargate3", &S::stargate3, &S::set_stargate3, flag())));
    t.push_back(progress(number("Rainbow", &S::Rainbow, &S::set_Rainbow, flag())));
    t.push_back(progress(number("Pop", &S::Pop, &S::set_Pop, flag())));
    t.push_back(progress(number("Diamonds", &S::Diamonds, &S::set_Diamonds, flag())));
    t.push_back(progress(number("KeySuccess", &S::KeySuccess, &S::set_KeySuccess, flag())));
    t.push_back(progress(number("threeX3", &S::threeX3, &S::set_threeX3, flag())));
    t.push_back(progress(number("AccessGranted1", &S::AccessGranted1, &S::set_AccessGranted1, flag())));
    t.push_back(progress(number("Gravity", &S::Gravity, &S::set_Gravity, flag())));
    t.push_back(progress(number("Marksman1", &S::Marksman1, &S::set_Marksman1, flag())));
    t.push_back(progress(number("Marksman2", &S::Marksman2, &S::set_Marksman2, flag())));
    t.push_back(progress(number("Marksman3", &S::Marksman3, &S::set_Marksman3, flag())));
    t.push_back(progress(number("Marksman4", &S::Marksman4, &S::set_Marksman4, flag())));
    t.push_back(progress(number("Marksman1ball", &S::Marksman1ball, &S::set_Marksman1ball, flag())));
    t.push_back(progress(number("Marksman2ball", &S::Marksman2ball, &S::set_Marksman2ball, flag())));
    t.push_back(progress(number("Marksman3ball", &S::Marksman3ball, &S::set_Marksman3ball, flag())));
    t.push_back(progress(number("Marksman4ball", &S::Marksman4ball, &S::set_Marksman4ball, flag())));
    t.push_back(progress(number("Kaboom", &S::Kaboom, &S::set_Kaboom, flag())));
    t.push_back(progress(number("Kaboomball", &S::Kaboomball, &S::set_Kaboomball, flag())));
    for (int n = 1; n <= 4; ++n)
        t.push_back(
            progress(numberAt(fmt::format("world{}complete", n), n, &S::worldcomplete, &S::set_worldcomplete, flag())));
    for (int n = 1; n <= 60; ++n)
        t.push_back(progress(numberAt(fmt::format("level{}score", n), n, &S::levelscore, &S::set_levelscore, whole())));
    // World 5 has no levels that add to it: its score stays 0.
    for (int n = 1; n <= 15; ++n)
        t.push_back(progress(numberAt(fmt::format("WWorld{}score", n), n, &S::WWorldscore, &S::set_WWorldscore,
                                      n == 5 ? range(0, 0) : whole())));
    // Added after the first stored version: a record without it has credited nothing yet.
    t.push_back(progress(purchaseList(kCreditedPurchasesKey)));
    t.push_back(number(kSaveRevisionKey, &S::saverevision, &S::set_saverevision, count()));
    // Added later still: a record without it has let no purchase go (or kept them all).
    t.push_back(letGoList(kLetGoPurchasesKey));
    return t;
}

// The keys of the loaded record that this version does not know, with their values: a newer
// version stored them, and every save carries them on as they were.
json& carriedKeys() {
    // One store for the whole program, like the state itself. Being local to the function, it is
    // created at first use and so does not depend on the order in which static objects are set up.
    static json keys = json::object();
    return keys;
}
// The two resets belong together: with only the values cleared, unknown keys of the record loaded
// before would be written into the next save.
const ClassStateReset kCarriedKeysReset{[] { carriedKeys() = json::object(); }};
const ClassStateReset kValuesReset{[] { Savegame::state = {}; }};

// The highest level reached as the stored stars and best scores tell it: the level after the
// highest one with any, within 1-61; 0 with none.
int levelFromEvidence(const Savegame& record) {
    // Searches downward and stops at the first level with a star or a score, so gaps below it do
    // not matter. Stars on level 12 give 13, and a score on level 60 gives 61.
    for (int n = 60; n >= 1; --n)
        if (record.levelstarsnum(n) > 0 || record.levelscore(n) > 0) return std::min(61, n + 1);
    return 0;
}

// Counts bytes, not letters. A longer text keeps its first 40 and gets three dots, so at most 43
// reach the log.
std::string shortened(std::string s) {
    constexpr std::size_t kMax = 40;
    if (s.size() > kMax) s = s.substr(0, kMax) + "...";
    return s;
}

// How a rejected value reads in the log. Texts are described by their type only: `GameID` is
// the login key and never goes to the log.
template <class J>
std::string describe(const J& v, Type type) {
    // Has to come before the branches that print the value: a login key stored as a number, for
    // instance, would otherwise be written out by one of them.
    if (type == Type::Text) return std::string("a value of type ") + v.type_name();
    if (type == Type::List)
        return v.is_array() ? fmt::format("a list of {}", v.size()) : std::string("a ") + v.type_name();
    // Formatted directly because dump() writes NaN and infinity as null, which would hide what was
    // wrong with the value.
    if (v.is_number_float()) return fmt::format("{}", v.template get<double>());
    if (v.is_string()) return "text \"" + shortened(v.template get<std::string>()) + "\"";
    return shortened(v.dump());
}

// Keeps a log line short however many keys there are: of 13 keys, ten are named and " and 3 more"
// follows.
std::string listed(const std::vector<std::string>& keys) {
    std::string out;
    constexpr std::size_t kShown = 10;
    for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) out += (i ? ", " : "") + shortened(keys[i]);
    if (keys.size() > kShown) out += fmt::format(" and {} more", keys.size() - kShown);
    return out;
}

// The value to store for `v`, and whether `v` itself was acceptable.
template <class J>
std::pair<Savegame::Value, bool> checked(const Property& p, const J& v) {
    // Null is a proper value for a text and counts as good. A value of any other type, such as a
    // number, is not converted: the text is left unset and the value is reported as repaired.
    if (p.type == Type::Text) {
        if (v.is_string()) return {std::optional<std::string>(v.template get<std::string>()), true};
        return {std::optional<std::string>(), v.is_null()};
    }
    // A list is repaired entry by entry: the readable entries are kept even when others are
    // dropped, and one dropped entry is enough to report the list.
    if (p.type == Type::List) {
        int dropped = 0;
        nlohmann::json kept = p.clean(nlohmann::json(v), dropped);
        return {std::move(kept), dropped == 0};
    }
    // Numbers stored as text are not converted: "12" gives the initial value, not 12.
    if (!v.is_number()) return {p.initial, false};
    const double d = v.template get<double>();
    if (!std::isfinite(d)) return {p.initial, false};
    // Has to come before the clamp, which would turn a count that is too large into the maximum,
    // from where it could not go on.
    if (p.startOver && (d < p.min || d > p.max)) return {p.initial, false};
    // The nearest value the game can hold: a fraction rounded down, then into the range.
    const double kept = std::clamp(std::floor(d), p.min, p.max);
    // Comparing with the stored number catches every change at once. With a range of 0 to 5, 3.5
    // is kept as 3 and 8 as 5, both reported, while 4 passes as good.
    return {kept, kept == d};
}

// The repaired value as the report and the log show it. The cast lets an integer property read as
// 3 rather than 3.0.
json valueJson(const Property& p, const Savegame::Value& v) {
    if (p.type == Type::List) return json(std::get<nlohmann::json>(v));
    if (p.type == Type::Text) {
        const auto& s = std::get<std::optional<std::string>>(v);
        return s ? json(*s) : json(nullptr);
    }
    const double d = std::get<double>(v);
    return p.type == Type::Integer ? json(static_cast<int>(d)) : json(d);
}

// Works for both JSON types, the one that keeps the order of keys and the one that sorts them.
// Input that is no object is refused before anything is touched, so the record and the keys
// carried along stay as they were.
template <class J>
Savegame::LoadReport load(Savegame& record, const J& in) {
    Savegame::LoadReport report;
    if (!in.is_object()) {
        eng::log::error("save record: stored record is {}, not an object; nothing loaded", in.type_name());
        report.ok = false;
        return report;
    }
    const auto& table = Savegame::properties();
    // Holds a position in the list of repairs, not a pointer, because the list may move in memory
    // as more repairs are added.
    std::optional<std::size_t> levelUnreadable;  // the repair of a `thelevel` that is no level at all
    for (const Property& p : table) {
        auto it = in.find(p.key);
        // A missing key does not bring in the row's initial value: the field keeps whatever it
        // held before the load.
        if (it == in.end()) {
            report.missingKeys.push_back(p.key);
            continue;
        }
        auto [value, good] = checked(p, *it);
        if (!good) {
            Savegame::LoadReport::Repair r{p.key, describe(*it, p.type), valueJson(p, value)};
            // Only a value that is no number, not finite or negative counts as unreadable. A
            // stored 70 is simply cut to 61 and logged here; for -1 the warning waits until the
            // rebuilt level is known.
            if (p.key == "thelevel" &&
                (!it->is_number() || !std::isfinite(it->template get<double>()) || it->template get<double>() < 0))
                levelUnreadable = report.repaired.size();
            else eng::log::warn("save record: stored {} was {}, set to {}", r.key, r.was, r.now.dump());
            report.repaired.push_back(std::move(r));
        }
        // Reached for good and repaired values alike, so the setter is handed only values that
        // keep to the row's limits.
        p.write(record, value);
    }
    // An unreadable highest level would lock levels whose stars are stored: it is rebuilt from them.
    if (levelUnreadable) {
        // Has to wait until the loop is done: the rows of stars and scores come after `thelevel`,
        // so during its own turn they would still hold the old values. The repair's entry is
        // corrected too, so the report names the level actually set.
        auto& r = report.repaired[*levelUnreadable];
        const int level = levelFromEvidence(record);
        record.set_thelevel(level);
        r.now = level;
        eng::log::warn("save record: stored thelevel was {}; rebuilt as {} from the stars and scores stored", r.was,
                       level);
    }
    // Built once, from views into the keys of the static table. They stay valid because that table
    // is never changed or destroyed while the program runs its loads.
    static const std::unordered_set<std::string_view> known = [&] {
        std::unordered_set<std::string_view> keys;
        for (const Property& p : table) keys.insert(p.key);
        return keys;
    }();
    // Emptied first, so that unknown keys of a record loaded earlier do not mix with those of this
    // one.
    json& carried = carriedKeys();
    carried = json::object();
    for (auto it = in.begin(); it != in.end(); ++it)
        if (!known.contains(it.key())) {
            // Copied with the value untouched and unchecked, since there is no row to check it
            // against.
            report.unknownKeys.push_back(it.key());
            carried[it.key()] = json(*it);
        }
    if (!report.unknownKeys.empty())
        eng::log::warn("save record: {} keys this version does not know are kept as they are: {}",
                       report.unknownKeys.size(), listed(report.unknownKeys));
    if (!report.missingKeys.empty())
        eng::log::info("save record: {} keys not stored, left as they were: {}", report.missingKeys.size(),
                       listed(report.missingKeys));
    return report;
}

}  // namespace

// Built at the first call and unchanged from then on. Captured values rely on that, being matched
// to the rows by position alone.
const std::vector<Property>& Savegame::properties() {
    static const std::vector<Property> table = makeTable();
    return table;
}

// Keys come out in table order, with the carried ones at the end. Those cannot overwrite a
// property, because load sets aside only keys that are not in the table.
nlohmann::ordered_json Savegame::toJson() const {
    json out = json::object();
    for (const Property& p : properties()) out[p.key] = p.read(*this);
    for (const auto& [key, value] : carriedKeys().items()) out[key] = value;
    return out;
}

// Both lists are as long as the table and each row fills at most its own slot in one of them, so
// the position alone leads back to the row. Passing the same Values again reuses the memory it
// already has.
void Savegame::capture(Values& v) const {
    const auto& table = properties();
    v.numbers.resize(table.size());
    v.texts.resize(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Property& p = table[i];
        // The rows of the purchase lists match neither branch and leave both their slots unused.
        if (p.number) v.numbers[i] = p.number(*this);
        else if (p.text) v.texts[i] = p.text(*this);
    }
    // One copy serves both purchase rows, the entries and the ids let go, so the two always come
    // from the same moment.
    v.purchases = creditedpurchases();
    // Copied only where there is something: even an empty JSON object is made anew.
    const json& carried = carriedKeys();
    // The second condition is for a Values used before: if it still holds keys from an earlier
    // capture and there are none now, they have to be cleared.
    if (!carried.empty() || !v.carried.empty()) v.carried = nlohmann::json(carried);
}

// Reads only the captured values and the fixed table, so changes to the state after the capture do
// not reach the text. `v` has to come from capture, as its lists are indexed by row without a
// check. The plain JSON type sorts its keys, so their order differs from toJson.
void Savegame::encode(const Values& v, std::string& out) {
    nlohmann::json record = nlohmann::json::object();
    const auto& table = properties();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Property& p = table[i];
        switch (p.type) {
            case Type::Number: record[p.key] = v.numbers[i]; break;
            // Without the cast the number would be written as a double, 12.0 instead of 12.
            case Type::Integer: record[p.key] = static_cast<int>(v.numbers[i]); break;
            case Type::Text: record[p.key] = v.texts[i] ? nlohmann::json(*v.texts[i]) : nlohmann::json(nullptr); break;
            case Type::List: record[p.key] = p.list(v.purchases); break;
        }
    }
    // In a Values that never received carried keys this is null rather than an object, and there
    // is nothing to add.
    if (v.carried.is_object())
        for (const auto& [key, value] : v.carried.items()) record[key] = value;
    out = record.dump();
}

Savegame::LoadReport Savegame::fromJson(const nlohmann::json& record) { return load(*this, record); }

Savegame::LoadReport Savegame::fromJson(const nlohmann::ordered_json& record) { return load(*this, record); }

// Only passes the request on. Without a handler the request is dropped, not remembered, so the
// caller has to ask again once one is set.
void Savegame::saveQueued() {
    if (queueHandler) {
        queueHandler(*this);
        return;
    }
    eng::log::warn("save record: upload asked for before the loader exists; not queued");
}

// Read through integerPart, so a fraction in the backing field is cut off and NaN reads as 0.
int Savegame::thelevel() const { return integerPart(state._thelevel); }

void Savegame::set_thelevel(int v) {
    state._thelevel = v;
    eng::log::debug("thelevel {}", v);
}

void Savegame::set_tutorialboostcheck(int v) {
    state._tutorialboostcheck = v;
    eng::log::debug("tutorialboostcheck {}", v);
}

int Savegame::Deathblocktut() const { return integerPart(state._deathblocktut); }
int Savegame::Speciallockblocktut() const { return integerPart(state._speciallockblocktut); }
int Savegame::tutorialdone() const { return integerPart(state._tutorialdone); }

// The value is stored first because the label text is made from the getter. The label is optional:
// before its callback is set, the amount changes all the same and nothing is shown.
void Savegame::set_globalcurrency(double v) {
    state._globalcurrency = v;
    if (state.setCurrencyText) state.setCurrencyText(decimalText(globalcurrency()));
}

namespace {
void showBoosterCount(int booster, double count) {
    // Both labels of a booster show the same count, and each is refreshed only if its callback is
    // set. The booster is counted from 1, the callback arrays from 0.
    auto& s = Savegame::state;
    const std::string label = decimalText(count);
    if (s.setActivateboosterquantityText[booster - 1]) s.setActivateboosterquantityText[booster - 1](label);
    if (s.setBoosterquantityText[booster - 1]) s.setBoosterquantityText[booster - 1](label);
}
}  // namespace

// The checked at() comes first on purpose of order: a number outside the boosters throws
// std::out_of_range here, before the label arrays are indexed without a check.
void Savegame::set_boosteractivated(int n, double v) {
    state._boosteractivated.at(static_cast<std::size_t>(n - 1)) = v;
    showBoosterCount(n, v);
}

// ---- the bindings of the properties to their backing fields

int Savegame::tutorialboostcheck() const { return state._tutorialboostcheck; }
const std::optional<std::string>& Savegame::alias() const { return state._alias; }
// Takes the text by value and moves it in; passing an empty optional unsets it, which is then
// saved as null.
void Savegame::set_alias(std::optional<std::string> v) { state._alias = std::move(v); }
const std::optional<std::string>& Savegame::GameID() const { return state._gameID; }
void Savegame::set_GameID(std::optional<std::string> v) { state._gameID = std::move(v); }
void Savegame::set_Deathblocktut(int v) { state._deathblocktut = v; }
void Savegame::set_Speciallockblocktut(int v) { state._speciallockblocktut = v; }
int Savegame::tutorialboostcheck1() const { return state._tutorialboostcheck1; }
void Savegame::set_tutorialboostcheck1(int v) { state._tutorialboostcheck1 = v; }
void Savegame::set_tutorialdone(int v) { state._tutorialdone = v; }
double Savegame::lockppop() const { return state._lockppop; }
// Setters store what they are given; the limits in the table apply only when a record is loaded. A
// call with 60 is kept and saved as 60, and only the next load cuts it to 50.
void Savegame::set_lockppop(double v) { state._lockppop = v; }
double Savegame::keyppop() const { return state._keyppop; }
void Savegame::set_keyppop(double v) { state._keyppop = v; }
double Savegame::diamondppop() const { return state._diamondppop; }
void Savegame::set_diamondppop(double v) { state._diamondppop = v; }
double Savegame::ppop() const { return state._ppop; }
void Savegame::set_ppop(double v) { state._ppop = v; }
double Savegame::bouncetime() const { return state._bouncetime; }
void Savegame::set_bouncetime(double v) { state._bouncetime = v; }
// Levels are counted from 1 and the storage from 0. A number outside the group, 0 included, makes
// at() throw std::out_of_range; the other numbered accessors work the same way.
double Savegame::levelstarsnum(int n) const { return state._levelstarsnum.at(n - 1); }
void Savegame::set_levelstarsnum(int n, double v) { state._levelstarsnum.at(n - 1) = v; }
double Savegame::theworld() const { return state._theworld; }
void Savegame::set_theworld(double v) { state._theworld = v; }
double Savegame::levelscore(int n) const { return state._levelscore.at(n - 1); }
void Savegame::set_levelscore(int n, double v) { state._levelscore.at(n - 1) = v; }
double Savegame::WWorldscore(int n) const { return state._wWorldscore.at(n - 1); }
void Savegame::set_WWorldscore(int n, double v) { state._wWorldscore.at(n - 1) = v; }
int Savegame::saveddatenummins() const { return state._saveddatenummins; }
void Savegame::set_saveddatenummins(int v) { state._saveddatenummins = v; }
double Savegame::heartlives() const { return state._heartlives; }
void Savegame::set_heartlives(double v) { state._heartlives = v; }
// The balance and the sums below are separate fields: changing one does not adjust the others, so
// code that pays or spends has to set each one it affects.
double Savegame::globalcurrency() const { return state._globalcurrency; }
double Savegame::globalcurrencyback() const { return state._globalcurrencyback; }
void Savegame::set_globalcurrencyback(double v) { state._globalcurrencyback = v; }
double Savegame::globalcurrencybought() const { return state._globalcurrencybought; }
void Savegame::set_globalcurrencybought(double v) { state._globalcurrencybought = v; }
double Savegame::globalcurrencyspent() const { return state._globalcurrencyspent; }
void Savegame::set_globalcurrencyspent(double v) { state._globalcurrencyspent = v; }
double Savegame::globalcurrencyearnt() const { return state._globalcurrencyearnt; }
// Plain storage: neither toJson, capture nor encode raises it, so a new revision has to be set
// before the values are taken.
double Savegame::saverevision() const { return state._saverevision; }
void Savegame::set_saverevision(double v) { state._saverevision = v; }
const PurchaseLedger& Savegame::creditedpurchases() const { return state._creditedpurchases; }
// Gives direct access to the shared ledger. Changes made through it take effect at once but do not
// ask for a save.
PurchaseLedger& Savegame::creditedpurchases() { return state._creditedpurchases; }
void Savegame::set_globalcurrencyearnt(double v) { state._globalcurrencyearnt = v; }
double Savegame::boosteractivated(int n) const { return state._boosteractivated.at(static_cast<std::size_t>(n - 1)); }
double Savegame::boostertapped() const { return state._boostertapped; }
void Savegame::set_boostertapped(double v) { state._boostertapped = v; }
double Savegame::boosteron() const { return state._boosteron; }
void Savegame::set_boosteron(double v) { state._boosteron = v; }
// From here to Kaboomball the fields are flags held as double. The setters accept other numbers
// too, but a load brings them back to 0 or 1.
double Savegame::stargate1() const { return state._stargate1; }
void Savegame::set_stargate1(double v) { state._stargate1 = v; }
double Savegame::stargate2() const { return state._stargate2; }
void Savegame::set_stargate2(double v) { state._stargate2 = v; }
double Savegame::stargate3() const { return state._stargate3; }
void Savegame::set_stargate3(double v) { state._stargate3 = v; }
double Savegame::Rainbow() const { return state._rainbow; }
void Savegame::set_Rainbow(double v) { state._rainbow = v; }
double Savegame::Pop() const { return state._pop; }
void Savegame::set_Pop(double v) { state._pop = v; }
double Savegame::Diamonds() const { return state._diamonds; }
void Savegame::set_Diamonds(double v) { state._diamonds = v; }
double Savegame::KeySuccess() const { return state._keySuccess; }
void Savegame::set_KeySuccess(double v) { state._keySuccess = v; }
double Savegame::threeX3() const { return state._threeX3; }
void Savegame::set_threeX3(double v) { state._threeX3 = v; }
double Savegame::AccessGranted1() const { return state._accessGranted1; }
void Savegame::set_AccessGranted1(double v) { state._accessGranted1 = v; }
double Savegame::Gravity() const { return state._gravity; }
void Savegame::set_Gravity(double v) { state._gravity = v; }
double Savegame::Marksman1() const { return state._marksman1; }
void Savegame::set_Marksman1(double v) { state._marksman1 = v; }
double Savegame::Marksman2() const { return state._marksman2; }
void Savegame::set_Marksman2(double v) { state._marksman2 = v; }
double Savegame::Marksman3() const { return state._marksman3; }
void Savegame::set_Marksman3(double v) { state._marksman3 = v; }
double Savegame::Marksman4() const { return state._marksman4; }
void Savegame::set_Marksman4(double v) { state._marksman4 = v; }
double Savegame::Marksman1ball() const { return state._marksman1ball; }
void Savegame::set_Marksman1ball(double v) { state._marksman1ball = v; }
double Savegame::Marksman2ball() const { return state._marksman2ball; }
void Savegame::set_Marksman2ball(double v) { state._marksman2ball = v; }
double Savegame::Marksman3ball() const { return state._marksman3ball; }
void Savegame::set_Marksman3ball(double v) { state._marksman3ball = v; }
double Savegame::Marksman4ball() const { return state._marksman4ball; }
void Savegame::set_Marksman4ball(double v) { state._marksman4ball = v; }
double Savegame::Kaboom() const { return state._kaboom; }
void Savegame::set_Kaboom(double v) { state._kaboom = v; }
double Savegame::Kaboomball() const { return state._kaboomball; }
void Savegame::set_Kaboomball(double v) { state._kaboomball = v; }
// Valid for n from 1 to 4, the worlds that have a row in the table.
double Savegame::worldcomplete(int n) const { return state._worldcomplete.at(n - 1); }
void Savegame::set_worldcomplete(int n, double v) { state._worldcomplete.at(n - 1) = v; }

}  // namespace orv
