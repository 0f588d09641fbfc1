// The route table: every navigation id reaches exactly the methods it names, in order, on its
// switch; ids without a route, and second-switch ids sent before that switch listens, do nothing.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/Router.h"
#include "game/Routes.h"
#include "game/levels/Level.h"

namespace orv {
namespace {

using Sw = Router::Switch;
using CallList = std::vector<std::string>;  // "screen.method"

// The expected table, written out from the game's design independently of Routes.cpp.
struct Expected {
    // Each list is in the order the calls run. An id with an empty list is routed but calls
    // nothing, which is not the same as an id missing from the map: the table test compares the
    // ids themselves as well.
    std::map<std::string, CallList> first, second;
};

// Fills both maps in groups: ids that carry their method's own name, ids renamed on the way,
// numbered families built in loops, and cases with several calls. Entries are assigned by id, so a
// second entry for the same id would silently replace the first.
Expected expectedTable() {
    Expected e;
    auto& f = e.first;
    f["swap"] = {};
    // Stands outside the loop below because its method bears another number than the id.
    f["addothers1"] = {"Game.addothers2"};
    for (std::string id : {"addothers3", "addothersg", "addothers4", "addothers5", "addothers6", "addothers7"})
        f[id] = {"Game." + id};
    f["MainMenu"] = {"Game.MainMenu"};
    f["loadedgame"] = {"mainMenu.loadedd"};
    f["loadedgame1"] = {"mainMenu.loaded1"};
    f["loaded"] = {"gameLogo.loaded"};
    f["backbtnin"] = {"mainMenu.backbtnin"};
    f["backbtnout"] = {"mainMenu.backbtnout"};
    // Worlds 1 to 4 only; "startworld5" is among the ids later expected to do nothing.
    for (int w = 1; w <= 4; ++w) {
        f["startworld" + std::to_string(w)] = {"mainMenu.startworld" + std::to_string(w)};
        f["stopworld" + std::to_string(w)] = {"mainMenu.stopworld" + std::to_string(w)};
    }

    auto& s = e.second;
    // For ids whose method has the same name: same("touch", {"addtings"}) would give "addtings"
    // the single call "touch.addtings".
    auto same = [&](const std::string& screen, std::initializer_list<const char*> ids) {
        for (const char* id : ids) s[id] = {screen + "." + id};
    };
    same("InGame", {"menuin",
                    "menuout",
                    "boostbought",
                    "boostactivate",
                    "heartgained",
                    "menubutton",
                    "keysound",
                    "failsound",
                    "plusbutton",
                    "currencybutton",
                    "closebutton",
                    "Booster1an",
                    "Booster2an",
                    "Booster3an",
                    "silverball",
                    "endsilverball",
                    "fireball",
                    "endfireball",
                    "multiball",
                    "endmultiball",
                    "completelyendmultiball",
                    "animationin2",
                    "animationout",
                    "animationout01",
                    "closeout",
                    "heartcloseposition",
                    "purchaseclosebtnposition",
                    "purchaseclosebtnposition1",
                    "addcontrolls",
                    "blockout",
                    "blocktopleft",
                    "requestvideo",
                    "showvideo",
                    "gamepausedd"});
    // Sixteen kinds with two edges each make 32 ids, such as "startblueblockdim" and
    // "stopblueblockdim".
    for (const char* kind : {"switch", "blue", "green", "yellow", "purple", "blueswitch", "yellowswitch", "greenswitch",
                             "purpleswitch", "redswitch", "key", "lock", "slock", "grey", "death", "diamond"})
        for (const char* edge : {"start", "stop"}) {
            const std::string id = std::string(edge) + kind + "blockdim";
            s[id] = {"InGame." + id};
        }
    same("touch", {"addispressed", "removeispressed"});
    same("ingamemenuscreens", {"buyboostalphaandwidth0",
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
                               "Resume"});
    same("currencyscreens", {"Thanksforrating", "currencyplusvisoff", "gameover", "Heartusedanimation", "videoerror",
                             "loadingdone", "Purchaselife", "videoavailable", "videoaborted", "videowatched",
                             "heartscreen", "gamecomplete", "plusbuttontouchableoff"});
    same("mainMenu",
         {"backBtntouchabletrue", "backBtntouchablefalse", "blackscreenonp", "particlevisoff", "bgon", "bgoff"});
    same("backgrounds", {"Shake", "blockanimationadd", "blockanimationremove"});
    same("SavedGame", {"loadgame"});
    // Ids whose method has a different name, among them ones like "+1" that could not be a method
    // name. "Deathblocktut" differs from the "deathblocktut" above only in its first letter and
    // leads to another method.
    const std::map<std::string, std::string> renamed = {
        {"myfunction", "InGame.myFunction"},
        {"finish", "InGame.levelobjective"},
        {"home", "InGame.disposet"},
        {"fullspritereturn", "InGame.returnSpritefinish"},
        {"removeonbuttonhold", "touch.removebuttonhold"},
        {"ingamemenuadd", "ingamemenuscreens.initialize"},
        {"Speciallockblocktut", "ingamemenuscreens.speciallockblocktut"},
        {"Deathblocktut", "ingamemenuscreens.deathballtut"},
        {"closebtnini", "closebtn.initialize"},
        {"+1", "currencyscreens.plus1"},
        {"++1", "currencyscreens.pplus1"},
        {"+3", "currencyscreens.plus3"},
        {"-50", "currencyscreens.minus50"},
        {"-100", "currencyscreens.minus100"},
        {"-250", "currencyscreens.minus250"},
        {"Gemss", "currencyscreens.gemss"},
        {"ppurchasescreen", "currencyscreens.purchasescreen"},
        {"anstart", "currencyscreens.animationin"},
        {"anend", "currencyscreens.animationout"},
        {"anend1", "currencyscreens.animationout1"},
        {"bgout", "backgrounds.animationout"},
    };
    for (const auto& [id, call] : renamed) s[id] = {call};
    // The backdrops' animationin methods are reached through "bg1" to "bg5". The ids
    // "animationin1" and "animationin2" belong to other screens, so an id alone does not tell
    // which screen it reaches.
    for (int n = 1; n <= 5; ++n) s["bg" + std::to_string(n)] = {"backgrounds.animationin" + std::to_string(n)};
    for (int n = 1; n <= 4; ++n) s["logoanimation" + std::to_string(n)] = {"emptyLogo.animation" + std::to_string(n)};
    s["MainMenu2"] = {"emptyLogo.initialize", "mainMenu.initialize"};
    // Six calls over five screens, with mainMenu both first and fourth, so the order cannot be had
    // by grouping the calls by screen.
    s["..home"] = {"mainMenu.initialize",       "ingamemenuscreens.disposeTemporarily",
                   "Game.levelinitialize0",     "mainMenu.Home",
                   "InGame.disposeTemporarily", "touch.disposeTemporarily"};
    s["addtings"] = {"InGame.addtings", "touch.addtings"};
    s["removetings"] = {"InGame.removetings", "touch.removetings"};
    // Level 21, for example, runs "Game.levelsetup" and then "Leveltwentyone.level21". The class
    // name comes from the game's own function, so this table would not notice a wrong one; the
    // test of the class names does that.
    for (int n = 1; n <= 61; ++n)
        s["level" + std::to_string(n)] = {"Game.levelsetup", levelClassName(n) + ".level" + std::to_string(n)};
    s["levelcreator"] = {"Game.levelsetup", "InGame.levelcreator"};
    return e;
}

// A router with the game's routes and a recording method for every call the table names.
struct Recorder {
    Router router;
    CallList ran;
    // Goes through the routes just installed and registers a recorder for every call in them, so
    // no target is missing. A method named by several ids is registered more than once, with the
    // same effect each time.
    Recorder() {
        installRoutes(router);
        for (Sw sw : {Sw::First, Sw::Second})
            for (const std::string& id : router.ids(sw))
                for (const Router::Call& c : *router.callsOf(sw, id)) {
                    const std::string name = c.screen + "." + c.method;
                    // The name is captured by value because it ends with the loop pass. The
                    // recorder's own address is captured too, so the object must stay where it is
                    // while its router is in use.
                    router.registerMethod(c.screen, c.method, [this, name] { ran.push_back(name); });
                }
    }
    // Empties the record first, so the result holds the calls of this one delivery.
    CallList deliver(const std::string& id) {
        ran.clear();
        router.deliver(id);
        return ran;
    }
};

TEST(ShellRoutes, TheTableIsExactlyTheGamesTable) {
    const Expected want = expectedTable();
    Router r;
    installRoutes(r);
    // Goes over each switch together with the expected map it is checked against.
    for (auto [sw, table] : {std::pair{Sw::First, &want.first}, std::pair{Sw::Second, &want.second}}) {
        const auto routed = r.ids(sw);
        std::set<std::string> ids(routed.begin(), routed.end());
        std::set<std::string> wantIds;
        for (const auto& [id, calls] : *table) wantIds.insert(id);
        // Comparing whole sets catches a route that is missing as well as one that was added
        // without being listed here.
        EXPECT_EQ(ids, wantIds) << (sw == Sw::First ? "first switch" : "second switch");
        for (const auto& [id, calls] : *table) {
            const auto* got = r.callsOf(sw, id);
            // Asserted because the list is dereferenced below.
            ASSERT_NE(got, nullptr) << id;
            CallList names;
            for (const auto& c : *got) names.push_back(c.screen + "." + c.method);
            EXPECT_EQ(names, calls) << id;
        }
    }
    // Checks the table written above, not the routes: 8 ids for "swap" and the addothers family, 6
    // single ones and 8 for the worlds.
    EXPECT_EQ(want.first.size(), 22u);
}

TEST(ShellRoutes, NoIdIsRoutedByBothSwitches) {
    Router r;
    installRoutes(r);
    // Going through one switch is enough, since an id routed by both would be among the ids of the
    // first.
    for (const std::string& id : r.ids(Sw::First)) EXPECT_EQ(r.callsOf(Sw::Second, id), nullptr) << id;
}

TEST(ShellRoutes, EveryIdReachesItsMethodsInOrderOnceTheSecondSwitchListens) {
    Recorder rec;
    rec.router.listenSecond();
    const Expected want = expectedTable();
    for (const auto* table : {&want.first, &want.second})
        for (const auto& [id, calls] : *table) EXPECT_EQ(rec.deliver(id), calls) << id;
}

TEST(ShellRoutes, SecondSwitchIdsDoNothingBeforeItListens) {
    Recorder rec;
    const Expected want = expectedTable();
    // These are the ids that run their methods in the test above, with the same recorders
    // registered, so only the missing listenSecond() keeps them from running.
    for (const auto& [id, calls] : want.second) EXPECT_TRUE(rec.deliver(id).empty()) << id;
    // The first switch works from the start.
    EXPECT_EQ(rec.deliver("loaded"), CallList{"gameLogo.loaded"});
}

TEST(ShellRoutes, IdsWithoutARouteDoNothing) {
    Recorder rec;
    rec.router.listenSecond();
    // Near misses on purpose: numbers just outside a family, as level 0 and 62 are for levels 1 to
    // 61, names in the wrong case, the empty id, and "animationin5", which is a method of the
    // backdrops but not an id.
    for (const char* id : {"Gems", "animationin5", "glow", "stopblockanimation", "", "deathBlocktut", "LEVEL1",
                           "level0", "level62", "bg6", "logoanimation5", "startworld5", "mainmenu"})
        EXPECT_TRUE(rec.deliver(id).empty()) << id;
}

TEST(ShellRoutes, IdsAreComparedExactly) {
    Recorder rec;
    rec.router.listenSecond();
    EXPECT_EQ(rec.deliver("Deathblocktut"), CallList{"ingamemenuscreens.deathballtut"});
    EXPECT_EQ(rec.deliver("deathblocktut"), CallList{"ingamemenuscreens.deathblocktut"});
    EXPECT_EQ(rec.deliver("Gemss"), CallList{"currencyscreens.gemss"});
    EXPECT_TRUE(rec.deliver("Gems").empty());
}

TEST(ShellRoutes, AMissingTargetIsSkippedAndTheRestOfTheCaseRuns) {
    Router r;
    installRoutes(r);
    r.listenSecond();
    CallList ran;
    // Only the touch layer exists: "..home" must not stop at the missing screens.
    r.registerMethod("touch", "disposeTemporarily", [&] { ran.push_back("touch.disposeTemporarily"); });
    // Registered after the touch method but expected to run before it: the order comes from the
    // route, not from registration.
    r.registerMethod("Game", "levelinitialize0", [&] { ran.push_back("Game.levelinitialize0"); });
    // deliver() returns how many methods ran: two of the six calls have a target here, and the
    // other four are passed over.
    EXPECT_EQ(r.deliver("..home"), 2);
    EXPECT_EQ(ran, (CallList{"Game.levelinitialize0", "touch.disposeTemporarily"}));
    // A music id before the main menu exists: nothing, no crash.
    EXPECT_EQ(r.deliver("startworld1"), 0);
}

TEST(ShellRoutes, MethodsThatChangeTheRouterWhileTheyRunAreSafe) {
    Router r;
    installRoutes(r);
    r.listenSecond();
    CallList ran;
    // The first call of "addtings" replaces both of the case's methods and the route itself.
    r.registerMethod("InGame", "addtings", [&] {
        ran.push_back("old InGame");
        // This replaces the function that is running at this moment. The lines after it still use
        // its captures, so the router has to keep the running function alive until it returns.
        r.registerMethod("InGame", "addtings", [&] { ran.push_back("new InGame"); });
        r.registerMethod("touch", "addtings", [&] { ran.push_back("new touch"); });
        // Cuts the route to one call while its old list of two is being worked through.
        r.route(Sw::Second, "addtings", {{"touch", "addtings"}});
    });
    // Expected never to run: the first call replaces it before its turn, because the method is
    // looked up by name when its call comes up.
    r.registerMethod("touch", "addtings", [&] { ran.push_back("old touch"); });
    r.deliver("addtings");
    // The case goes on with its own list and the methods registered by then.
    EXPECT_EQ(ran, (CallList{"old InGame", "new touch"}));
    ran.clear();
    // The new route is in force from here on. It has a single call, so the replaced InGame method
    // does not run at all.
    r.deliver("addtings");
    EXPECT_EQ(ran, CallList{"new touch"});
}

TEST(ShellRoutes, LevelClassNamesAreTheNumberWords) {
    // Samples the places where number words are irregular: the teens, the round tens, and
    // compounds written as one word with a small second part.
    const std::map<int, std::string> names = {
        {1, "Levelone"},        {2, "Leveltwo"},         {8, "Leveleight"},    {11, "Leveleleven"},
        {12, "Leveltwelve"},    {13, "Levelthirteen"},   {15, "Levelfifteen"}, {19, "Levelnineteen"},
        {20, "Leveltwenty"},    {21, "Leveltwentyone"},  {30, "Levelthirty"},  {40, "Levelforty"},
        {45, "Levelfortyfive"}, {58, "Levelfiftyeight"}, {60, "Levelsixty"},   {61, "Levelsixtyone"},
    };
    for (const auto& [n, name] : names) {
        EXPECT_EQ(levelClassName(n), name) << n;
        EXPECT_EQ(levelMethodName(n), "level" + std::to_string(n));
    }
    // A set drops duplicates, so it reaches 61 only if every level has a class name of its own.
    // Two levels with one name would send their ids to the same class.
    std::set<std::string> all;
    for (int n = 1; n <= 61; ++n) all.insert(levelClassName(n));
    EXPECT_EQ(all.size(), 61u);
}

TEST(ShellRoutes, RoutedMethodsOfListsWhatEachScreenMustRegister) {
    // The list covers more than the calls in the route table: "initializefade" here and
    // "initialize" for InGame appear in it although no id in the expected table calls them.
    const auto bg = routedMethodsOf("backgrounds");
    for (const char* m : {"initializefade", "animationin1", "animationin5", "animationout", "Shake"})
        EXPECT_NE(std::find(bg.begin(), bg.end(), m), bg.end()) << m;
    const auto ig = routedMethodsOf("InGame");
    for (const char* m : {"initialize", "disposeTemporarily", "myFunction", "startgreyblockdim", "levelcreator"})
        EXPECT_NE(std::find(ig.begin(), ig.end(), m), ig.end()) << m;
    // An unknown screen gives an empty list and not an error, so a misspelt screen name goes
    // unnoticed by a caller that just loops over the result.
    EXPECT_TRUE(routedMethodsOf("nosuchscreen").empty());
}

}  // namespace
}  // namespace orv
