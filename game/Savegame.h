#pragma once
// The player's save record. It keeps no progress of its own: every property reads and writes a
// class-level field of mainMenu, InGame, currencyscreens or ingamemenuscreens (the property's name
// with a leading underscore), so every record object shows the same progress. The bindings live in
// Savegame.cpp, so the record's users need none of the screens' headers. The property table
// is the stored format: keys, types and order must not change.

#include <nlohmann/json.hpp>

#include "game/Purchases.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

// The record's key of its save count.
inline constexpr const char* kSaveRevisionKey = "saverevision";

class Savegame {
public:
    // List: the purchases the record has credited (the stored form of PurchaseLedger).
    enum class Type { Number, Integer, Text, List };
    using Value = std::variant<double, std::optional<std::string>, nlohmann::json>;

    // One stored property. Loaded numbers and integers must be whole and lie in [min, max]: a
    // fraction is rounded down and a value out of the range becomes the nearest end of it; what
    // is not a finite number at all becomes `initial`. A text must be a string or null, else it
    // becomes null. A list keeps the entries it can read.
    struct Property {
        std::string key;
        Type type = Type::Number;
        double min = 0;
        double max = 0;
        double initial = 0;
        std::function<nlohmann::ordered_json(const Savegame&)> read;
        // Takes a checked value: a whole number for numbers and integers, a text or null for texts.
        std::function<void(Savegame&, const Value&)> write;
        // The value as it stands, without making a JSON value of it: numbers and integers, texts.
        std::function<double(const Savegame&)> number;
        std::function<const std::optional<std::string>&(const Savegame&)> text;
        // Progress the player would mind losing: a change of it is saved at the end of its frame.
        bool progress = false;
    };

    // The record's values as a save hands them over: copied without allocating once the
    // buffers have grown (capture, on the frame thread), encoded to the stored text anywhere
    // (encode gives the text of toJson).
    struct Values {
        std::vector<double> numbers;                    // by property: numbers and integers
        std::vector<std::optional<std::string>> texts;  // by property: texts
        PurchaseLedger purchases;
        nlohmann::json carried;                         // the keys of a newer version
    };
    void capture(Values& v) const;
    static void encode(const Values& v, std::string& out);

    // What a load did besides storing the values.
    struct LoadReport {
        struct Repair {
            std::string key;
            std::string was;  // description of the stored value
            nlohmann::ordered_json now;
        };
        bool ok = true;  // false when the input was not an object: nothing was stored
        std::vector<Repair> repaired;
        std::vector<std::string> unknownKeys;
        std::vector<std::string> missingKeys;
    };

    // All 202 properties in stored order.
    static const std::vector<Property>& properties();

    // Every property through its read, keys in table order, then the keys of the loaded record
    // that this version does not know, as they were.
    nlohmann::ordered_json toJson() const;
    // Writes every known key of `record` through its write, in table order, after checking its
    // value; keys that are not there leave their fields as they are. Keys this version does not
    // know (a newer version stored them) are kept and carried through every save. A `thelevel`
    // that is no level (no number, or below 0) is rebuilt from the stars and scores stored.
    LoadReport fromJson(const nlohmann::json& record);
    LoadReport fromJson(const nlohmann::ordered_json& record);

    // The key under which the backend stores the record.
    const std::optional<std::string>& id() const { return id_; }
    void set_id(std::optional<std::string> v) { id_ = std::move(v); }

    // Queues the record for upload (the backend keeps a local copy at once). The loader,
    // SavedGame, does the work through `queueHandler` while it exists; before that the call only
    // writes a log line.
    void saveQueued();
    static inline std::function<void(Savegame&)> queueHandler;

    // mainMenu
    int thelevel() const;
    void set_thelevel(int v);
    int tutorialboostcheck() const;
    void set_tutorialboostcheck(int v);
    const std::optional<std::string>& alias() const;
    void set_alias(std::optional<std::string> v);
    const std::optional<std::string>& GameID() const;
    void set_GameID(std::optional<std::string> v);
    int Deathblocktut() const;
    void set_Deathblocktut(int v);
    int Speciallockblocktut() const;
    void set_Speciallockblocktut(int v);
    int tutorialboostcheck1() const;
    void set_tutorialboostcheck1(int v);
    int tutorialdone() const;
    void set_tutorialdone(int v);
    double lockppop() const;
    void set_lockppop(double v);
    double keyppop() const;
    void set_keyppop(double v);
    double diamondppop() const;
    void set_diamondppop(double v);
    double ppop() const;
    void set_ppop(double v);
    double bouncetime() const;
    void set_bouncetime(double v);
    // The families take the number in the key; a number outside the family throws
    // std::out_of_range.
    // level1starsnum … level75starsnum: n is the level, 1 to 75.
    double levelstarsnum(int n) const;
    void set_levelstarsnum(int n, double v);
    double theworld() const;
    void set_theworld(double v);
    // level1score … level60score: n is the level, 1 to 60.
    double levelscore(int n) const;
    void set_levelscore(int n, double v);
    // WWorld1score … WWorld15score: n is the world, 1 to 15.
    double WWorldscore(int n) const;
    void set_WWorldscore(int n, double v);

    // currencyscreens
    int saveddatenummins() const;
    void set_saveddatenummins(int v);
    double heartlives() const;
    void set_heartlives(double v);
    double globalcurrency() const;
    void set_globalcurrency(double v);
    double globalcurrencyback() const;
    void set_globalcurrencyback(double v);
    double globalcurrencybought() const;
    void set_globalcurrencybought(double v);
    double globalcurrencyspent() const;
    void set_globalcurrencyspent(double v);
    double globalcurrencyearnt() const;
    void set_globalcurrencyearnt(double v);
    // How many times the record has been saved: a save counts one more than the record it was
    // made from, so the backend can tell a copy made from an older record (see SavedGame).
    double saverevision() const;
    void set_saverevision(double v);
    // The store purchases credited (see PurchaseLedger).
    const PurchaseLedger& creditedpurchases() const;
    PurchaseLedger& creditedpurchases();

    // ingamemenuscreens
    double booster1activated() const;
    void set_booster1activated(double v);
    double booster2activated() const;
    void set_booster2activated(double v);
    double booster3activated() const;
    void set_booster3activated(double v);
    double boostertapped() const;
    void set_boostertapped(double v);
    double boosteron() const;
    void set_boosteron(double v);

    // InGame
    double stargate1() const;
    void set_stargate1(double v);
    double stargate2() const;
    void set_stargate2(double v);
    double stargate3() const;
    void set_stargate3(double v);
    double Rainbow() const;
    void set_Rainbow(double v);
    double Pop() const;
    void set_Pop(double v);
    double Diamonds() const;
    void set_Diamonds(double v);
    double KeySuccess() const;
    void set_KeySuccess(double v);
    double threeX3() const;
    void set_threeX3(double v);
    double AccessGranted1() const;
    void set_AccessGranted1(double v);
    double Gravity() const;
    void set_Gravity(double v);
    double Marksman1() const;
    void set_Marksman1(double v);
    double Marksman2() const;
    void set_Marksman2(double v);
    double Marksman3() const;
    void set_Marksman3(double v);
    double Marksman4() const;
    void set_Marksman4(double v);
    double Marksman1ball() const;
    void set_Marksman1ball(double v);
    double Marksman2ball() const;
    void set_Marksman2ball(double v);
    double Marksman3ball() const;
    void set_Marksman3ball(double v);
    double Marksman4ball() const;
    void set_Marksman4ball(double v);
    double Kaboom() const;
    void set_Kaboom(double v);
    double Kaboomball() const;
    void set_Kaboomball(double v);
    // world1complete … world4complete: n is the world, 1 to 4.
    double worldcomplete(int n) const;
    void set_worldcomplete(int n, double v);

private:
    std::optional<std::string> id_;
};

}  // namespace orv
