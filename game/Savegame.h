#pragma once
// The player's save record. Its values are class-level (Savegame::state), so every record object
// shows the same progress; the screens read and change them through a record's properties only.
// The property table is the stored format: keys, types and order must not change.

#include <nlohmann/json.hpp>

#include "game/Boosters.h"
#include "game/Purchases.h"

#include <array>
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
    // List: the purchases the record has credited and the ids it let go (the stored form of
    // PurchaseLedger, in two keys).
    enum class Type { Number, Integer, Text, List };
    using Value = std::variant<double, std::optional<std::string>, nlohmann::json>;

    // One stored property. Loaded numbers and integers must be whole and lie in [min, max]: a
    // fraction is rounded down and a value out of the range becomes the nearest end of it (or
    // `initial`, where `startOver`); what is not a finite number at all becomes `initial`. A text
    // must be a string or null, else it becomes null. A list keeps the entries it can read.
    struct Property {
        std::string key;
        Type type = Type::Number;
        double min = 0;
        double max = 0;
        double initial = 0;
        bool startOver = false;
        std::function<nlohmann::ordered_json(const Savegame&)> read;
        // Takes a checked value: a whole number for numbers and integers, a text or null for texts.
        std::function<void(Savegame&, const Value&)> write;
        // The value as it stands, without making a JSON value of it: numbers and integers, texts.
        std::function<double(const Savegame&)> number;
        std::function<const std::optional<std::string>&(const Savegame&)> text;
        // Lists: the stored form from the ledger, and the readable part of a stored value (with
        // how many of its items could not be read).
        std::function<nlohmann::json(const PurchaseLedger&)> list;
        std::function<nlohmann::json(const nlohmann::json&, int& dropped)> clean;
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
        nlohmann::json carried;  // the keys of a newer version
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

    // All 203 properties in stored order.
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
    // booster1activated … booster3activated: the stock of booster N (1 to kBoosterCount; the key
    // is its row's stockKey). The first three by name too.
    double boosteractivated(int n) const;
    void set_boosteractivated(int n, double v);
    double stock(Booster b) const { return boosteractivated(boosterNumber(b)); }
    void set_stock(Booster b, double v) { set_boosteractivated(boosterNumber(b), v); }
    double booster1activated() const { return stock(Booster::Steel); }
    void set_booster1activated(double v) { set_stock(Booster::Steel, v); }
    double booster2activated() const { return stock(Booster::Multi); }
    void set_booster2activated(double v) { set_stock(Booster::Multi, v); }
    double booster3activated() const { return stock(Booster::Fire); }
    void set_booster3activated(double v) { set_stock(Booster::Fire, v); }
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

    // The record's values, the same for every record object: what the properties read and write
    // (the property's name with a leading underscore).
    struct Fields {
        // The menus' progress: the highest level and world, stars and scores, the tutorials seen.
        double _thelevel = 0;
        int _tutorialboostcheck = 0;
        std::optional<std::string> _alias;
        std::optional<std::string> _gameID;
        double _deathblocktut = 0;
        double _speciallockblocktut = 0;
        int _tutorialboostcheck1 = 0;
        double _tutorialdone = 0;
        double _lockppop = 0;
        double _keyppop = 0;
        double _diamondppop = 0;
        double _ppop = 0;
        double _bouncetime = 0;
        std::array<double, 75> _levelstarsnum{};  // level N at N - 1
        double _theworld = 1;
        std::array<double, 60> _levelscore{};   // level N at N - 1
        std::array<double, 15> _wWorldscore{};  // world N at N - 1
        // The economy: hearts and their clock, the diamond balance and its totals, the purchases credited.
        double _heartlives = 5;
        int _saveddatenummins = 0;
        double _globalcurrency = 0;
        double _globalcurrencyback = 0;
        double _globalcurrencybought = 0;
        double _globalcurrencyspent = 0;
        double _globalcurrencyearnt = 0;
        PurchaseLedger _creditedpurchases;
        // The stock of each booster, the booster tapped and the one on.
        std::array<double, kBoosterCount> _boosteractivated{};  // booster N at N - 1
        double _boostertapped = 0;
        double _boosteron = 0;
        // The achievements' flags.
        double _stargate1 = 0;
        double _stargate2 = 0;
        double _stargate3 = 0;
        double _rainbow = 0;
        double _pop = 0;
        double _diamonds = 0;
        double _keySuccess = 0;
        double _threeX3 = 0;
        double _accessGranted1 = 0;
        double _gravity = 0;
        double _marksman1 = 0;
        double _marksman2 = 0;
        double _marksman3 = 0;
        double _marksman4 = 0;
        double _marksman1ball = 0;
        double _marksman2ball = 0;
        double _marksman3ball = 0;
        double _marksman4ball = 0;
        double _kaboom = 0;
        double _kaboomball = 0;
        std::array<double, 4> _worldcomplete{};  // world N at N - 1
        // The save count of the live record.
        double _saverevision = 0;

        // What shows the values, set by the screens that show them: the HUD diamond counter
        // `currencytext` (while a count runs the count owns the number shown), and the booster
        // counts of the level-start panel and of the in-play buttons, booster N at N - 1.
        std::function<void(const std::string&)> setCurrencyText;
        std::array<std::function<void(const std::string&)>, kBoosterCount> setBoosterquantityText;
        std::array<std::function<void(const std::string&)>, kBoosterCount> setActivateboosterquantityText;
    };
    static Fields state;

private:
    std::optional<std::string> id_;
};

inline Savegame::Fields Savegame::state;

}  // namespace orv
