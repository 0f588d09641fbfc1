/*
 * Fills a Router with the fixed routes of both switches, partly from static tables and partly from
 * loops over the block kinds, boosters, worlds and levels. Ids, screens and methods are matched as
 * plain text, so a spelling here has to equal the one a screen registers. The two listing
 * functions at the end install the same routes into a router of their own and read them back, so
 * they follow the table by themselves, except for a few conditional calls that are listed by hand.
 */
#include "game/Routes.h"

#include <algorithm>
#include <set>

#include "game/Boosters.h"
#include "game/levels/Level.h"
#include "game/objects/BlockKinds.h"

namespace orv {

namespace {

using Sw = Router::Switch;
using Calls = std::vector<Router::Call>;

// One screen with the ids that serve as its method names too, so a single text is both what is
// delivered and what is looked up.
struct SameName {
    const char* screen;
    std::vector<const char*> ids;
};

// One row for each id whose method has another name. This is needed where screens share a method
// name: "animationout" goes to InGame, so the methods of that name on currencyscreens and
// backgrounds are reached by "anend" and "bgout".
struct Renamed {
    const char* id;
    const char* screen;
    const char* method;
};

// The ids of the second switch that call the screen's method of the same name.
const std::vector<SameName>& secondSameName() {
    // Built at the first call and kept. An id may stand in one group only: a second route of the
    // same id replaces the first, and the earlier screen would no longer be called.
    static const std::vector<SameName> table = {
        {"InGame",
         {// sound effects
          "menuin", "menuout", "boostbought", "boostactivate", "heartgained", "menubutton", "keysound", "failsound",
          "plusbutton", "currencybutton", "closebutton",
          // (the block dimming ids come from the block kinds' table)
          // the boosters' ends (their starts and their slots' pulses come from the booster table)
          "endsilverball", "endfireball", "endmultiball", "completelyendmultiball",
          // panels
          "animationin2", "animationout", "animationout01", "closeout",
          // close-button places
          "heartcloseposition", "purchaseclosebtnposition", "purchaseclosebtnposition1",
          // key steering
          "addcontrolls",
          // loss of a ball and clearing of the field
          "blockout", "blocktopleft",
          // video and pause
          "requestvideo", "showvideo", "gamepausedd"}},
        {"touch", {"addispressed", "removeispressed"}},
        {"ingamemenuscreens",
         {"buyboostalphaandwidth0",
          "buyboostwidth0",
          "levelpos",
          "levelposdeathhit",
          "levelobjective1",
          "gamepaused",
          "animationout1",
          "animationin1",
          "animationin3",
          "animationpurchase",
          "deathblocktut",
          "diamondblocktut",
          "tutAni",
          "activatelevel",
          "Rewardedthree",
          "Rewardedone",
          "removeleftsidetut",
          "removerightsidetut",
          "buyandactivetrue",
          "levelstartandboosttrue",
          "levelstartandboostfalse",
          "Resume"}},
        {"currencyscreens",
         {"Thanksforrating", "currencyplusvisoff", "gameover", "Heartusedanimation", "videoerror", "loadingdone",
          "Purchaselife", "videoavailable", "videoaborted", "videowatched", "heartscreen", "gamecomplete",
          "plusbuttontouchableoff"}},
        {"mainMenu",
         {"backBtntouchabletrue", "backBtntouchablefalse", "blackscreenonp", "particlevisoff", "bgon", "bgoff"}},
        {"backgrounds", {"Shake"}},
        {"SavedGame", {"loadgame"}},
    };
    return table;
}

// The ids of the second switch that call one method of another name.
const std::vector<Renamed>& secondRenamed() {
    // Ids are case-sensitive: "deathblocktut" in the table above calls the method of that name,
    // while "Deathblocktut" here calls deathballtut on the same screen.
    static const std::vector<Renamed> table = {
        {"myfunction", "InGame", "myFunction"},
        {"finish", "InGame", "levelobjective"},
        {"home", "InGame", "disposet"},
        {"fullspritereturn", "InGame", "returnSpritefinish"},
        {"removeonbuttonhold", "touch", "removebuttonhold"},
        {"ingamemenuadd", "ingamemenuscreens", "initialize"},
        {"Speciallockblocktut", "ingamemenuscreens", "speciallockblocktut"},
        {"Deathblocktut", "ingamemenuscreens", "deathballtut"},
        {"closebtnini", "closebtn", "initialize"},
        {"+1", "currencyscreens", "plus1"},
        {"++1", "currencyscreens", "pplus1"},
        {"+3", "currencyscreens", "plus3"},
        {"Gemss", "currencyscreens", "gemss"},
        {"ppurchasescreen", "currencyscreens", "purchasescreen"},
        {"anstart", "currencyscreens", "animationin"},
        {"anend", "currencyscreens", "animationout"},
        {"anend1", "currencyscreens", "animationout1"},
        {"bg1", "backgrounds", "animationin1"},
        {"bg2", "backgrounds", "animationin2"},
        {"bg3", "backgrounds", "animationin3"},
        {"bg4", "backgrounds", "animationin4"},
        {"bg5", "backgrounds", "animationin5"},
        {"bgout", "backgrounds", "animationout"},
        {"logoanimation1", "emptyLogo", "animation1"},
        {"logoanimation2", "emptyLogo", "animation2"},
        {"logoanimation3", "emptyLogo", "animation3"},
        {"logoanimation4", "emptyLogo", "animation4"},
        // Empty hooks: routed to methods that do nothing.
        {"blockanimationadd", "backgrounds", "blockanimationadd"},
        {"blockanimationremove", "backgrounds", "blockanimationremove"},
    };
    return table;
}

}  // namespace

void installFirstSwitch(Router& r) {
    // Routed to an empty list: the id shows up among the routed ids, but delivering it runs
    // nothing.
    r.route(Sw::First, "swap", {});
    r.route(Sw::First, "addothers1", {{"Game", "addothers2"}});
    for (const char* id : {"addothers3", "addothersg", "addothers4", "addothers5", "addothers6", "addothers7"})
        r.route(Sw::First, id, {{"Game", id}});
    // Game counts the message and acts on the first one only.
    r.route(Sw::First, "MainMenu", {{"Game", "MainMenu"}});
    r.route(Sw::First, "loadedgame", {{"mainMenu", "loadedd"}});
    r.route(Sw::First, "loadedgame1", {{"mainMenu", "loaded1"}});
    r.route(Sw::First, "loaded", {{"gameLogo", "loaded"}});
    r.route(Sw::First, "backbtnin", {{"mainMenu", "backbtnin"}});
    r.route(Sw::First, "backbtnout", {{"mainMenu", "backbtnout"}});
    // For w = 1 this routes "startworld1" and "stopworld1" to the mainMenu methods of the same
    // names.
    for (int w = 1; w <= 4; ++w) {
        const std::string start = "startworld" + std::to_string(w), stop = "stopworld" + std::to_string(w);
        r.route(Sw::First, start, {{"mainMenu", start}});
        r.route(Sw::First, stop, {{"mainMenu", stop}});
    }
}

// Later routes replace earlier ones of the same id, so the order of the blocks below decides which
// one stays if an id is ever listed twice.
void installSecondSwitch(Router& r) {
    for (const SameName& group : secondSameName())
        for (const char* id : group.ids) r.route(Sw::Second, id, {{group.screen, id}});
    for (const Renamed& row : secondRenamed()) r.route(Sw::Second, row.id, {{row.screen, row.method}});
    // Each block kind: its blocks dimmed and shown again.
    for (const BlockKindRow& k : kBlockKinds) {
        // The generated text is both id and method name, so InGame has to register its dimming
        // methods through the same two functions or under equal names.
        r.route(Sw::Second, dimId(k.kind), {{"InGame", dimId(k.kind)}});
        r.route(Sw::Second, undimId(k.kind), {{"InGame", undimId(k.kind)}});
    }
    // Each booster: its start, the pulse of its slot on the level-start panel, and the spend of its price.
    for (const BoosterRow& b : kBoosters) {
        r.route(Sw::Second, b.startId, {{"InGame", b.startId}});
        const std::string pulse = boosterSlotPulseId(b);
        r.route(Sw::Second, pulse, {{"InGame", pulse}});
        // Unlike the start and the pulse, the spend goes to currencyscreens and has separate
        // functions for its id and its method name.
        r.route(Sw::Second, spendId(b), {{"currencyscreens", spendMethod(b)}});
    }

    r.route(Sw::Second, "MainMenu2", {{"emptyLogo", "initialize"}, {"mainMenu", "initialize"}});
    // The six calls run in this order, the menu's before InGame and touch are disposed of. If one
    // of the screens has not registered its method, that call is skipped and the rest still run.
    r.route(Sw::Second, "..home",
            {{"mainMenu", "initialize"},
             {"ingamemenuscreens", "disposeTemporarily"},
             {"Game", "levelinitialize0"},
             {"mainMenu", "Home"},
             {"InGame", "disposeTemporarily"},
             {"touch", "disposeTemporarily"}});
    r.route(Sw::Second, "addtings", {{"InGame", "addtings"}, {"touch", "addtings"}});
    r.route(Sw::Second, "removetings", {{"InGame", "removetings"}, {"touch", "removetings"}});
    // Game.levelsetup runs InGame.initialize and touch.initialize while mainMenu.levelinitialize is 0.
    for (int n = 1; n <= Level::kLevels; ++n)
        r.route(Sw::Second, levelMethodName(n), {{"Game", "levelsetup"}, {levelClassName(n), levelMethodName(n)}});
    // As with the numbered levels, the set-up comes first; the other way round, InGame could be
    // initialized after the level had been built on it.
    r.route(Sw::Second, "levelcreator", {{"Game", "levelsetup"}, {"InGame", "levelcreator"}});
}

// The order of the two does not matter, since each switch has a route table of its own.
void installRoutes(Router& r) {
    installFirstSwitch(r);
    installSecondSwitch(r);
}

namespace {
// The methods Game's own routed cases call besides the table.
void addConditionalCalls(std::set<std::string>& out, const std::string& screen) {
    // These calls stand in no route, so they have to be kept in step by hand with the conditions
    // in Game. A name the table already gave is no problem, because the set keeps it once.
    if (screen == "InGame" || screen == "touch") out.insert("initialize");
    if (screen == "Logo") out.insert("disposeTemporarily");
    if (screen == "backgrounds") out.insert("initializefade");
    if (screen == "gameLogo") out.insert("initialize");
    if (screen == "currencyscreens") out.insert("checkdateandheart");
}
}  // namespace

// Installs the whole table anew at each call, so it suits checks rather than work done every
// frame. A screen that neither the table nor the conditional calls name gives an empty list.
std::vector<std::string> routedMethodsOf(const std::string& screen) {
    Router r;
    installRoutes(r);
    std::set<std::string> out;
    for (Sw sw : {Sw::First, Sw::Second})
        for (const std::string& id : r.ids(sw))
            for (const Router::Call& c : *r.callsOf(sw, id))
                if (c.screen == screen) out.insert(c.method);
    addConditionalCalls(out, screen);
    // The set has already sorted the names and removed repeats, as when several levels call Game's
    // levelsetup.
    return {out.begin(), out.end()};
}

std::vector<std::string> routedScreens() {
    Router r;
    installRoutes(r);
    std::set<std::string> out;
    for (Sw sw : {Sw::First, Sw::Second})
        for (const std::string& id : r.ids(sw))
            for (const Router::Call& c : *r.callsOf(sw, id)) out.insert(c.screen);
    // The screens with conditional calls. Logo is in none of the rows written out above, so it
    // depends on this line; currencyscreens has conditional calls too but is already named by the
    // table.
    for (const char* s : {"InGame", "touch", "Logo", "backgrounds", "gameLogo"}) out.insert(s);
    return {out.begin(), out.end()};
}

}  // namespace orv
