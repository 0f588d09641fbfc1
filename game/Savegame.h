#pragma once
// The player's save record. It keeps no progress of its own: every property reads and writes a
// class-level field of mainMenu, InGame, currencyscreens or ingamemenuscreens (the property's name
// with a leading underscore), so every record object shows the same progress. The property table
// is the stored format: keys, types and order must not change.

#include "game/screens/InGame.h"
#include "game/screens/currencyscreens.h"
#include "game/screens/ingamemenuscreens.h"
#include "game/screens/mainMenu.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

class Savegame {
public:
    enum class Type { Number, Integer, Text };
    using Value = std::variant<double, std::optional<std::string>>;

    // One stored property. Loaded numbers and integers must be whole and lie in [min, max]: a
    // fraction is rounded down and a value out of the range becomes the nearest end of it; what
    // is not a finite number at all becomes `initial`. A text must be a string or null, else it
    // becomes null.
    struct Property {
        std::string key;
        Type type = Type::Number;
        double min = 0;
        double max = 0;
        double initial = 0;
        std::function<nlohmann::ordered_json(const Savegame&)> read;
        // Takes a checked value: a whole number for numbers and integers, a text or null for texts.
        std::function<void(Savegame&, const Value&)> write;
    };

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

    // All 200 properties in stored order.
    static const std::vector<Property>& properties();

    // Every property through its read, keys in table order.
    nlohmann::ordered_json toJson() const;
    // Writes every known key of `record` through its write, in table order, after checking its
    // value; unknown keys are ignored and keys that are not there leave their fields as they are.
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
    int tutorialboostcheck() const { return mainMenu::state._tutorialboostcheck; }
    void set_tutorialboostcheck(int v);
    const std::optional<std::string>& alias() const { return mainMenu::state._alias; }
    void set_alias(std::optional<std::string> v) { mainMenu::state._alias = std::move(v); }
    const std::optional<std::string>& GameID() const { return mainMenu::state._GameID; }
    void set_GameID(std::optional<std::string> v) { mainMenu::state._GameID = std::move(v); }
    int Deathblocktut() const;
    void set_Deathblocktut(int v) { mainMenu::state._Deathblocktut = v; }
    int Speciallockblocktut() const;
    void set_Speciallockblocktut(int v) { mainMenu::state._Speciallockblocktut = v; }
    int tutorialboostcheck1() const { return mainMenu::state._tutorialboostcheck1; }
    void set_tutorialboostcheck1(int v) { mainMenu::state._tutorialboostcheck1 = v; }
    int tutorialdone() const;
    void set_tutorialdone(int v) { mainMenu::state._tutorialdone = v; }
    double lockppop() const { return mainMenu::state._lockppop; }
    void set_lockppop(double v) { mainMenu::state._lockppop = v; }
    double keyppop() const { return mainMenu::state._keyppop; }
    void set_keyppop(double v) { mainMenu::state._keyppop = v; }
    double diamondppop() const { return mainMenu::state._diamondppop; }
    void set_diamondppop(double v) { mainMenu::state._diamondppop = v; }
    double ppop() const { return mainMenu::state._ppop; }
    void set_ppop(double v) { mainMenu::state._ppop = v; }
    double bouncetime() const { return mainMenu::state._bouncetime; }
    void set_bouncetime(double v) { mainMenu::state._bouncetime = v; }
    // The families take the number in the key; a number outside the family throws
    // std::out_of_range.
    // level1starsnum … level75starsnum: n is the level, 1 to 75.
    double levelstarsnum(int n) const { return mainMenu::state._levelstarsnum.at(n - 1); }
    void set_levelstarsnum(int n, double v) { mainMenu::state._levelstarsnum.at(n - 1) = v; }
    double theworld() const { return mainMenu::state._theworld; }
    void set_theworld(double v) { mainMenu::state._theworld = v; }
    // level1score … level60score: n is the level, 1 to 60.
    double levelscore(int n) const { return mainMenu::state._levelscore.at(n - 1); }
    void set_levelscore(int n, double v) { mainMenu::state._levelscore.at(n - 1) = v; }
    // WWorld1score … WWorld15score: n is the world, 1 to 15.
    double WWorldscore(int n) const { return mainMenu::state._WWorldscore.at(n - 1); }
    void set_WWorldscore(int n, double v) { mainMenu::state._WWorldscore.at(n - 1) = v; }

    // currencyscreens
    int saveddatenummins() const { return currencyscreens::state._saveddatenummins; }
    void set_saveddatenummins(int v) { currencyscreens::state._saveddatenummins = v; }
    double heartlives() const { return currencyscreens::state._heartlives; }
    void set_heartlives(double v) { currencyscreens::state._heartlives = v; }
    double globalcurrency() const { return currencyscreens::state._globalcurrency; }
    void set_globalcurrency(double v);
    double globalcurrencyback() const { return currencyscreens::state._globalcurrencyback; }
    void set_globalcurrencyback(double v) { currencyscreens::state._globalcurrencyback = v; }
    double globalcurrencybought() const { return currencyscreens::state._globalcurrencybought; }
    void set_globalcurrencybought(double v) { currencyscreens::state._globalcurrencybought = v; }
    double globalcurrencyspent() const { return currencyscreens::state._globalcurrencyspent; }
    void set_globalcurrencyspent(double v) { currencyscreens::state._globalcurrencyspent = v; }
    double globalcurrencyearnt() const { return currencyscreens::state._globalcurrencyearnt; }
    void set_globalcurrencyearnt(double v) { currencyscreens::state._globalcurrencyearnt = v; }

    // ingamemenuscreens
    double booster1activated() const { return ingamemenuscreens::state._booster1activated; }
    void set_booster1activated(double v);
    double booster2activated() const { return ingamemenuscreens::state._booster2activated; }
    void set_booster2activated(double v);
    double booster3activated() const { return ingamemenuscreens::state._booster3activated; }
    void set_booster3activated(double v);
    double boostertapped() const { return ingamemenuscreens::state._boostertapped; }
    void set_boostertapped(double v) { ingamemenuscreens::state._boostertapped = v; }
    double boosteron() const { return ingamemenuscreens::state._boosteron; }
    void set_boosteron(double v) { ingamemenuscreens::state._boosteron = v; }

    // InGame
    double stargate1() const { return InGame::state._stargate1; }
    void set_stargate1(double v) { InGame::state._stargate1 = v; }
    double stargate2() const { return InGame::state._stargate2; }
    void set_stargate2(double v) { InGame::state._stargate2 = v; }
    double stargate3() const { return InGame::state._stargate3; }
    void set_stargate3(double v) { InGame::state._stargate3 = v; }
    double Rainbow() const { return InGame::state._Rainbow; }
    void set_Rainbow(double v) { InGame::state._Rainbow = v; }
    double Pop() const { return InGame::state._Pop; }
    void set_Pop(double v) { InGame::state._Pop = v; }
    double Diamonds() const { return InGame::state._Diamonds; }
    void set_Diamonds(double v) { InGame::state._Diamonds = v; }
    double KeySuccess() const { return InGame::state._KeySuccess; }
    void set_KeySuccess(double v) { InGame::state._KeySuccess = v; }
    double threeX3() const { return InGame::state._threeX3; }
    void set_threeX3(double v) { InGame::state._threeX3 = v; }
    double AccessGranted1() const { return InGame::state._AccessGranted1; }
    void set_AccessGranted1(double v) { InGame::state._AccessGranted1 = v; }
    double Gravity() const { return InGame::state._Gravity; }
    void set_Gravity(double v) { InGame::state._Gravity = v; }
    double Marksman1() const { return InGame::state._Marksman1; }
    void set_Marksman1(double v) { InGame::state._Marksman1 = v; }
    double Marksman2() const { return InGame::state._Marksman2; }
    void set_Marksman2(double v) { InGame::state._Marksman2 = v; }
    double Marksman3() const { return InGame::state._Marksman3; }
    void set_Marksman3(double v) { InGame::state._Marksman3 = v; }
    double Marksman4() const { return InGame::state._Marksman4; }
    void set_Marksman4(double v) { InGame::state._Marksman4 = v; }
    double Marksman1ball() const { return InGame::state._Marksman1ball; }
    void set_Marksman1ball(double v) { InGame::state._Marksman1ball = v; }
    double Marksman2ball() const { return InGame::state._Marksman2ball; }
    void set_Marksman2ball(double v) { InGame::state._Marksman2ball = v; }
    double Marksman3ball() const { return InGame::state._Marksman3ball; }
    void set_Marksman3ball(double v) { InGame::state._Marksman3ball = v; }
    double Marksman4ball() const { return InGame::state._Marksman4ball; }
    void set_Marksman4ball(double v) { InGame::state._Marksman4ball = v; }
    double Kaboom() const { return InGame::state._Kaboom; }
    void set_Kaboom(double v) { InGame::state._Kaboom = v; }
    double Kaboomball() const { return InGame::state._Kaboomball; }
    void set_Kaboomball(double v) { InGame::state._Kaboomball = v; }
    // world1complete … world4complete: n is the world, 1 to 4.
    double worldcomplete(int n) const { return InGame::state._worldcomplete.at(n - 1); }
    void set_worldcomplete(int n, double v) { InGame::state._worldcomplete.at(n - 1) = v; }

private:
    std::optional<std::string> id_;
};

}  // namespace orv
