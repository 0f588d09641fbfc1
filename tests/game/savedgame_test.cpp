// Sign-in, load and save: every way a record gets into the game against the local backend's
// modes, what is queued when, and that progress survives from one run to the next.

#include "game/Savegame.h"
#include "game/screens/menu/mainMenu.h"
#include "tests/game/savedgame_fixture.h"

#include <sstream>

namespace {

using namespace savedgametest;

// Compares a new record field by field and stops at the first difference, which it describes in
// *why. The pointer is written through without a test, so it must not be null, and on true the
// string stays as it was.
bool isInitialNewRecord(const Json& r, std::string* why) {
    for (const auto& p : Savegame::properties()) {
        // Text fields are left out because the player's ids and name are filled in before the
        // save, so they no longer hold their initial values. The caller checks those itself.
        if (p.type == Savegame::Type::Text || p.key == "saverevision") continue;  // the count of saves
        if (p.type == Savegame::Type::List) {
            // The key is read only after contains has found it, so a list that is absent ends up
            // as "missing" in the message.
            if (r.contains(p.key) && r[p.key] == Json::array()) continue;
            *why = p.key + " is " + (r.contains(p.key) ? r[p.key].dump() : "missing");
            return false;
        }
        // The expected numbers are written out here rather than taken from p.initial. A changed
        // initial value in the property table therefore fails this check instead of passing along
        // with it.
        const double want = p.key == "theworld" ? 1 : p.key == "heartlives" ? 5 : 0;
        if (!r.contains(p.key) || r[p.key].get<double>() != want) {
            *why = p.key + " is " + (r.contains(p.key) ? r[p.key].dump() : "missing");
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- the paths of a load

TEST_F(SavedGameTest, FoundRecordIsLoadedIntoTheGameAndQueuedOnce) {
    // The id has to be known before a record can be stored under it. loggedInId logs in with the
    // services alone, so no load has run that could have made a new record first.
    const std::string id = loggedInId({});
    backend().putServerRecord("Savegame", id,
                              recordOf({{"thelevel", 12},
                                        {"theworld", 2},
                                        {"globalcurrency", 40},
                                        {"heartlives", 3},
                                        {"level3starsnum", 2},
                                        {"booster2activated", 6}}));
    nextRun({});
    // nextRun starts the load but runs no frame, so the answer cannot have been handled yet.
    EXPECT_EQ(SavedGame::live()->gload, 0) << "no record before the answer";
    ASSERT_TRUE(stepUntilLoaded());

    EXPECT_EQ(SavedGame::live()->gload, 1);
    EXPECT_FALSE(SavedGame::state.soMadeOffline);
    Savegame& so = SavedGame::so();
    EXPECT_EQ(so.id(), id);
    EXPECT_EQ(so.thelevel(), 12);
    EXPECT_EQ(so.theworld(), 2);
    EXPECT_EQ(so.globalcurrency(), 40);
    EXPECT_EQ(hud, "40") << "the HUD counter shows the stored balance";
    EXPECT_EQ(so.heartlives(), 3);
    EXPECT_EQ(so.levelstarsnum(3), 2);
    EXPECT_EQ(so.booster2activated(), 6);
    // The count comes from the call log of the current services, which nextRun made anew. The
    // login run before it does not add to the 1.
    EXPECT_EQ(uploads(), 1u) << "a loaded record is queued once";
    step(60);
    EXPECT_EQ(uploads(), 1u) << "nothing changed since: nothing more is queued";
}

// The data folder is empty here, so the load finds neither a stored record nor a copy and
// SavedGame has to make one.
TEST_F(SavedGameTest, NotFoundMakesANewRecordNamedBeforeItIsQueued) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    // With exactly one upload so far, the copy read next is the one from that first save. Ids
    // filled in afterwards and saved a second time would show up as 2.
    ASSERT_EQ(uploads(), 1u);
    // The copy that went to the queue already carries the player's ids.
    auto copy = cached();
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ((*copy)["GameID"], servicePlayerId());
    EXPECT_EQ((*copy)["alias"], "Local Player");
    std::string why;
    EXPECT_TRUE(isInitialNewRecord(*copy, &why)) << why;

    EXPECT_EQ(SavedGame::live()->gload, 1);
    EXPECT_FALSE(SavedGame::state.soMadeOffline);
    EXPECT_EQ(SavedGame::so().id(), currentId());
    // Queueing keeps a copy on the device at once, but the upload needs a few frames to get to the
    // backend's own store.
    step(3);
    auto server = stored();
    ASSERT_TRUE(server.has_value()) << "the new record reaches the backend";
    EXPECT_EQ((*server)["GameID"], servicePlayerId());
}

// One row of the load table: what is prepared on both sides, and what the game must then hold. The
// level tells where the record came from: 9 is the backend's, 4 the device's copy, 0 a new record.
struct ModeCase {
    const char* name;
    BackendMode mode;
    bool serverRecord;  // the backend holds a record (thelevel 9)
    bool cachedCopy;    // this device holds a copy (thelevel 4)
    int expectLevel;
    std::size_t expectUploads;
    bool expectOffline;
};

// GoogleTest finds this by its name and argument types, and prints the row's name in a failure
// instead of the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class LoadModes : public SavedGameTest, public ::testing::WithParamInterface<ModeCase> {};

// Up to three runs share the folder: one logs in and may store a record, one may leave a copy on
// the device, and the last is the run under test in the row's own mode.
TEST_P(LoadModes, EachAnswerGivesItsRecordAndQueuesWhatItShould) {
    const ModeCase& c = GetParam();
    // This login is made with the backend in reach whatever the row's mode is. The rows that are
    // offline or fail the login still expect this id, so it has to carry over in the folder from
    // this run.
    const std::string id = loggedInId({});
    if (c.serverRecord) backend().putServerRecord("Savegame", id, recordOf({{"thelevel", 9}}));
    // The services must be gone and the local store closed before others are started on the same
    // folder. This comes after the server record is put, as backend() needs running services.
    endRun();
    if (c.cachedCopy) {
        // A copy kept on this device from an earlier run, whose upload never left.
        startServices({.mode = BackendMode::OfflineCached});
        // Out of reach, the upload stays behind as the device's copy and the backend's record
        // keeps its level 9. The two sides then differ, which lets the expected level tell them
        // apart.
        backend().queueUpload("Savegame", id, recordOf({{"thelevel", 4}, {"GameID", "x"}}));
        endRun();
    }
    // The steps of nextRun are taken apart here so that the upload count can be read after the
    // services exist and before the game starts.
    orv::resetClassState();
    startServices({.mode = c.mode});
    const std::size_t before = uploads();
    startGame();
    // A slow answer takes 30 frames. Even a login followed by a load, about 60 frames, fits into
    // the 100.
    ASSERT_TRUE(stepUntilLoaded(100)) << c.name;

    EXPECT_EQ(SavedGame::live()->gload, 1) << c.name;
    EXPECT_EQ(SavedGame::so().thelevel(), c.expectLevel) << c.name;
    EXPECT_EQ(SavedGame::so().id(), id) << c.name;
    EXPECT_EQ(uploads() - before, c.expectUploads) << c.name;
    EXPECT_EQ(SavedGame::state.soMadeOffline, c.expectOffline) << c.name;
}

// The offline rows expect 0 uploads, since a load without the backend's answer queues nothing. The
// row names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, LoadModes,
    ::testing::Values(ModeCase{"reachable_found", BackendMode::Reachable, true, false, 9, 1, false},
                      ModeCase{"reachable_none", BackendMode::Reachable, false, false, 0, 1, false},
                      ModeCase{"no_record_no_copy", BackendMode::NoRecord, true, false, 0, 1, false},
                      // The backend lost it: the device's copy is written back, so that there are two again.
                      ModeCase{"no_record_with_copy", BackendMode::NoRecord, true, true, 4, 1, false},
                      ModeCase{"offline_cached_with_copy", BackendMode::OfflineCached, true, true, 4, 0, false},
                      ModeCase{"offline_cached_no_copy", BackendMode::OfflineCached, true, false, 0, 0, true},
                      ModeCase{"offline_never_a_copy", BackendMode::OfflineNoCache, true, true, 0, 0, true},
                      ModeCase{"slow_found", BackendMode::Slow, true, false, 9, 1, false},
                      ModeCase{"login_failing_guest_record", BackendMode::LoginFailing, false, false, 0, 1, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SavedGameTest, SlowBackendKeepsTheLoadingWaitingUntilItAnswers) {
    boot({.mode = BackendMode::Slow});
    // Each answer takes 30 frames: the login comes at about frame 30 and the load it starts at
    // about frame 60, so frame 45 lies between the two.
    step(45);  // the login has answered, the load not yet
    EXPECT_EQ(SavedGame::live()->gload, 0);
    EXPECT_FALSE(SavedGame::hasRecord());
    ASSERT_TRUE(stepUntilLoaded(40));
    EXPECT_EQ(SavedGame::live()->gload, 1);
}

// Here the game service signs the player in and the backend then refuses the login. That differs
// from a failed sign-in, where no login is tried and the record gets no GameID.
TEST_F(SavedGameTest, FailedLoginStillLoadsWithTheBackendsCurrentPlayer) {
    boot({.mode = BackendMode::LoginFailing});
    // Read before any frame has run, so this is the player the backend began with, and the later
    // comparison shows that the refused login did not change it.
    const std::string guest = currentId();
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(logins(), 1u);
    EXPECT_EQ(SavedGame::so().id(), guest);
    // A login was attempted, so the key is known: the new record carries it.
    EXPECT_EQ(SavedGame::so().GameID(), servicePlayerId());
    EXPECT_EQ(SavedGame::so().alias(), "Local Player");
}

// ---------------------------------------------------------------- out of reach

TEST_F(SavedGameTest, RecordMadeOutOfReachIsNeverUploadedOverTheStoredOne) {
    // Run 1 loads the player's record: this device has seen it.
    const std::string id = loggedInId({});
    // Level 20 and 3 stars are both above what the run out of reach will have, so it shows at once
    // if that run's record takes their place.
    backend().putServerRecord("Savegame", id, recordOf({{"thelevel", 20}, {"level1starsnum", 3}}));
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    ASSERT_EQ(SavedGame::so().thelevel(), 20);
    // Gives the upload queued by the load a few frames to finish before the run ends.
    step(5);

    // Run 2 starts with the backend out of reach and no copy.
    nextRun({.mode = BackendMode::OfflineNoCache});
    ASSERT_TRUE(stepUntilLoaded());
    // soMadeOffline marks a record that was made without word from the backend on whether one is
    // stored. The retry further down has to clear it.
    EXPECT_TRUE(SavedGame::state.soMadeOffline);
    EXPECT_EQ(SavedGame::so().thelevel(), 0) << "play goes on from the initial values";
    EXPECT_EQ(SavedGame::so().GameID(), servicePlayerId());
    const std::size_t before = uploads();

    // Progress, explicit saves, a deactivation: kept on this device, never sent over the record.
    SavedGame::so().set_levelstarsnum(1, 1);
    SavedGame::so().set_globalcurrency(5);
    // Ends the frame, so that the scheduler's own save is made as well. The explicit save and the
    // deactivation then follow as two further ways to save.
    step();
    SavedGame::so().saveQueued();
    SavedGame::onDeactivateSave();
    step(10);
    // uploads() counts the calls that queue a record, not the records that arrive. It may grow
    // here while the stored record stays untouched.
    EXPECT_GT(uploads(), before);
    auto copy = cached();
    ASSERT_TRUE(copy.has_value()) << "the play is kept on this device";
    EXPECT_EQ((*copy)["globalcurrency"], 5);

    // The backend comes back: its record wins, the one made out of reach is kept aside, and a
    // later load puts the stored record in play.
    backend().setMode(BackendMode::Reachable);
    // The wait covers one full retry interval, and the ten extra frames leave time for the answers
    // to the login and the load that follow.
    step(SavedGame::kRetryFrames + 10);
    EXPECT_FALSE(SavedGame::state.soMadeOffline);
    EXPECT_EQ(SavedGame::so().thelevel(), 20);
    // The stored 3 is back in place of the 1 that was set during the run out of reach.
    EXPECT_EQ(SavedGame::so().levelstarsnum(1), 3);
    step(5);
    auto server = stored();
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ((*server)["thelevel"], 20);
    EXPECT_EQ((*server)["level1starsnum"], 3);
    // The saves made out of reach come down to a single refused upload. With the queue empty as
    // well, nothing is left that could still go out over the stored record.
    EXPECT_EQ(backend().refusedUploads(), 1) << "the record made out of reach is kept aside";
    EXPECT_EQ(backend().queuedUploads(), 0);
}

// The counterpart of the test before: with no stored record to protect, the one made out of reach
// goes up to the backend with its score.
TEST_F(SavedGameTest, RecordMadeOutOfReachBecomesTheRecordWhenTheBackendHasNone) {
    boot({.mode = BackendMode::OfflineNoCache});
    ASSERT_TRUE(stepUntilLoaded());
    ASSERT_TRUE(SavedGame::state.soMadeOffline);
    SavedGame::so().set_levelscore(1, 880);
    step();
    backend().setMode(BackendMode::Reachable);
    step(SavedGame::kRetryFrames + 10);
    EXPECT_FALSE(SavedGame::state.soMadeOffline);
    EXPECT_EQ(SavedGame::so().levelscore(1), 880) << "a 404 keeps the progress of the run";
    auto server = stored();
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ((*server)["level1score"], 880);
}

TEST_F(SavedGameTest, StillOutOfReachKeepsTheRecordInHand) {
    boot({.mode = BackendMode::OfflineNoCache});
    ASSERT_TRUE(stepUntilLoaded());
    SavedGame::so().set_thelevel(3);
    // Set by hand to a value that a finished load does not give. Finding 2 again at the end shows
    // that retries without an answer leave gload alone.
    SavedGame::live()->gload = 2;  // the currency screens moved on
    // It tries again to reach the backend: a login, as the player signed in and the record in
    // hand is the guest's.
    const std::size_t triesBefore = loads() + logins();
    // Three intervals should bring about three tries. The limits of 2 and 4 allow one more or less
    // at the edges, while a try in each frame would go far beyond them.
    step(SavedGame::kRetryFrames * 3);
    EXPECT_GE(loads() + logins(), triesBefore + 2) << "it keeps trying";
    EXPECT_LE(loads() + logins(), triesBefore + 4) << "but not every frame";
    EXPECT_EQ(SavedGame::so().thelevel(), 3);
    EXPECT_EQ(SavedGame::live()->gload, 2);
    EXPECT_TRUE(SavedGame::state.soMadeOffline);
}

// A backend in reach that keeps refusing the login: the game plays on with the guest's record
// and tries the login again, less and less often (at most once a minute), never each frame.
TEST_F(SavedGameTest, ALoginThatKeepsFailingIsTriedLessAndLessOften) {
    // The service sign-in succeeds and the backend answers but refuses the login, so play starts
    // on the guest's record while the login stays open.
    boot({.mode = BackendMode::LoginFailing});
    ASSERT_TRUE(stepUntilLoaded());
    SavedGame::so().set_thelevel(4);
    const std::size_t before = logins();
    // The loop is counted at 30 frames a second, so this is 7200 frames.
    step(30 * 60 * 4);  // four minutes
    const std::size_t tries = logins() - before;
    // With waits that grow to at most a minute, four minutes hold about four tries, and the
    // shorter waits at the start add a few more. Tries at a fixed short interval would go past 7.
    EXPECT_GE(tries, 4u) << "it keeps trying";
    EXPECT_LE(tries, 7u) << "but less and less often";
    EXPECT_EQ(SavedGame::so().thelevel(), 4);
    EXPECT_EQ(currentId(), backend().guestId());
    backend().setMode(BackendMode::Reachable);
    // One longest wait of 60 seconds, and one second more for the answers. If the wait could grow
    // beyond a minute, the login might not have been tried again by now.
    step(30 * 61);
    EXPECT_NE(currentId(), backend().guestId()) << "within a minute of the backend taking logins again";
    // The player who is now logged in has no record of their own, so the load finds none and the
    // guest's progress goes on under the new id.
    EXPECT_EQ(SavedGame::so().thelevel(), 4) << "the guest's record is the player's";
}

// ---------------------------------------------------------------- sign-in paths

TEST_F(SavedGameTest, NoGameServiceLoadsAsGuestAtOnce) {
    boot({.service = Service::None});
    // No frame has run since boot, so the load counted here was made directly by drawScreen,
    // without waiting for a sign-in.
    EXPECT_EQ(loads(), 1u) << "the guest load starts inside drawScreen";
    // An empty callback shows that nothing was hooked up to the service, so a late event from it
    // could not start a second load.
    EXPECT_FALSE(static_cast<bool>(services->playGames->events.signedIn));
    EXPECT_FALSE(static_cast<bool>(services->gameCenter->events.authSucceeded));
    EXPECT_EQ(saved->player.GameID(), "Guest ID");
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(logins(), 0u);
    EXPECT_EQ(SavedGame::so().alias(), "Guest Player");
    EXPECT_FALSE(SavedGame::so().GameID().has_value());
    EXPECT_FALSE(saved->backendPlayerKey.has_value());
}

TEST_F(SavedGameTest, GameCenterSwitchedOffLoadsAsGuestAndListensToNothing) {
    // Game Center is supported by the platform here but switched off in the options. With
    // Service::None the support itself is missing. Both must end in the same guest load.
    boot({.service = Service::GameCenterOff});
    EXPECT_EQ(loads(), 1u);
    EXPECT_FALSE(static_cast<bool>(services->gameCenter->events.authSucceeded));
    EXPECT_FALSE(static_cast<bool>(services->gameCenter->events.achievementReported));
    EXPECT_FALSE(services->localGameCenter()->bannersOn());
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().alias(), "Guest Player");
    // signin ends at the same 2 as after a Game Center sign-in that succeeds, so the guest path
    // counts as finished too.
    EXPECT_EQ(saved->signin, 2);
}

TEST_F(SavedGameTest, GameCenterSignInLogsInAndShowsBanners) {
    boot({.service = Service::GameCenter});
    // The authentication answers in a later frame. A load made before it would run for the player
    // of before the login.
    EXPECT_EQ(loads(), 0u) << "the load waits for the authentication";
    EXPECT_TRUE(services->localGameCenter()->bannersOn());
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(logins(), 1u);
    // The id must come from Game Center's own store, not from that of Play Games, which the
    // fixture's servicePlayerId reads.
    EXPECT_EQ(SavedGame::so().GameID(), services->localGameCenter()->store().playerId());
    EXPECT_EQ(SavedGame::so().alias(), "Local Player");
    EXPECT_EQ(saved->signin, 2);
}

TEST_F(SavedGameTest, FailedSignInGoesOnAsGuest) {
    // The sign-in itself fails here, so there is no key to log in with. That is why no login is
    // counted and GameID stays without a value.
    boot({.signInSucceeds = false});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(logins(), 0u);
    EXPECT_EQ(saved->player.GameID(), "Guest ID");
    EXPECT_EQ(SavedGame::so().alias(), "Guest Player");
    EXPECT_FALSE(SavedGame::so().GameID().has_value());
}

TEST_F(SavedGameTest, FailedGameCenterAuthenticationGoesOnAsGuest) {
    boot({.service = Service::GameCenter, .signInSucceeds = false});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(logins(), 0u);
    EXPECT_EQ(saved->player.GameID(), "Guest ID");
    EXPECT_EQ(SavedGame::so().alias(), "Guest Player");
}

TEST_F(SavedGameTest, LaterLoadWithNoRecordKeepsTheRunsProgressUnderTheNewPlayer) {
    boot({.signInSucceeds = false});
    ASSERT_TRUE(stepUntilLoaded());
    const std::string guest = currentId();
    SavedGame::so().set_thelevel(7);
    SavedGame::so().set_globalcurrency(12);
    step(5);
    // The player signs in later in the run: a new backend player, who has no record yet.
    services->localPlayGames()->script.signInSucceeds = true;
    // Called on the service directly, as a sign-in made during play would be. The script's flag
    // has to change first, or this attempt would fail like the one at the start.
    services->playGames->signIn();
    step(10);
    // If the login had not changed the player, the checks below would pass without any move to a
    // new id, so the test stops here.
    ASSERT_NE(currentId(), guest);
    // The record in hand is not replaced: it takes the new player's id, GameID and alias and keeps
    // level 7 and the 12 diamonds.
    EXPECT_EQ(SavedGame::so().id(), currentId());
    EXPECT_EQ(SavedGame::so().thelevel(), 7);
    EXPECT_EQ(SavedGame::so().GameID(), servicePlayerId());
    EXPECT_EQ(SavedGame::so().alias(), "Local Player");
    auto server = stored();
    ASSERT_TRUE(server.has_value()) << "queued under the new id";
    EXPECT_EQ((*server)["thelevel"], 7);
    EXPECT_EQ((*server)["globalcurrency"], 12);
}

TEST_F(SavedGameTest, PlayerAlreadyLoggedInLastRunNeedsNoLogin) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    // The first run must really have logged in, or the 0 logins expected of the second would prove
    // nothing about the player being remembered.
    ASSERT_EQ(logins(), 1u);
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(logins(), 0u) << "the player held since start-up carries the key as GameID";
    EXPECT_EQ(loads(), 1u);
}

TEST_F(SavedGameTest, SecondSignInReplacesTheProgressByTheStoredRecord) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    SavedGame::so().set_thelevel(5);
    // Lets the save of level 5 leave the queue, so that it cannot land on top of the record put in
    // place next.
    step(5);
    // Another device stores more progress; the player signs in again.
    backend().putServerRecord("Savegame", currentId(), recordOf({{"thelevel", 14}, {"globalcurrency", 70}}));
    services->playGames->signIn();
    step(10);
    // A sign-in during play logs in and loads again, although the same player is logged in
    // already. The start of a new run, by contrast, spares the login.
    EXPECT_EQ(logins(), 2u);
    EXPECT_EQ(loads(), 2u);
    // The stored record replaces the one in hand as a whole, and the HUD text follows the balance
    // it brings.
    EXPECT_EQ(SavedGame::so().thelevel(), 14);
    EXPECT_EQ(SavedGame::so().globalcurrency(), 70);
    EXPECT_EQ(hud, "70");
}

TEST_F(SavedGameTest, RoutedLoadgameLoadsAgain) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    ASSERT_TRUE(orv::router().call("SavedGame", "loadgame"));
    EXPECT_EQ(loads(), 2u);
    // Destroys the loader while the router and the services stay up. The same call must then
    // neither touch the destroyed object nor start a load.
    saved.reset();
    EXPECT_NO_FATAL_FAILURE(orv::router().call("SavedGame", "loadgame"));
    EXPECT_EQ(loads(), 2u) << "a loader that is gone loads nothing";
}

TEST_F(SavedGameTest, AnswerToAReplacedLoadIsIgnored) {
    // A guest needs no login, so each load in this test is a single request with a known delay,
    // and the two can be made to overlap.
    const std::string id = loggedInId({.service = Service::None});
    backend().putServerRecord("Savegame", id, recordOf({{"thelevel", 2}}));
    nextRun({.service = Service::None, .mode = BackendMode::Slow});  // load 1: answers in 30 frames
    backend().putServerRecord("Savegame", id, recordOf({{"thelevel", 5}}));
    backend().setMode(BackendMode::Reachable);
    // The second load starts while the first still has its 30 frames to wait. The answers
    // therefore come in the reverse order of the requests.
    saved->loadgame();  // load 2: answers next frame
    // Five frames are enough for the quick answer and well short of the 30 of the slow one.
    step(5);
    ASSERT_EQ(SavedGame::so().thelevel(), 5);
    // What the older load would bring by now.
    backend().putServerRecord("Savegame", id, recordOf({{"thelevel", 2}}));
    LogCapture log;
    const std::size_t before = uploads();
    // Runs past frame 30, when the first load answers. The backend holds level 2 again by then, so
    // an answer wrongly taken over would change the level from 5.
    step(40);
    EXPECT_EQ(SavedGame::so().thelevel(), 5);
    EXPECT_EQ(uploads(), before);
    // Shows that the late answer did come and was dropped. Without this line the test would also
    // pass if the answer had never arrived.
    EXPECT_NE(log.text().find("newer load"), std::string::npos);
}

// ---------------------------------------------------------------- pending diamonds

TEST_F(SavedGameTest, PendingDiamondsAreAddedAndClearedWithThreeSaves) {
    const std::string id = loggedInId({});
    // globalcurrencyback holds diamonds still to be credited, so the balance must become 10 + 7 =
    // 17.
    backend().putServerRecord("Savegame", id, recordOf({{"globalcurrency", 10}, {"globalcurrencyback", 7}}));
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().globalcurrency(), 17);
    EXPECT_EQ(hud, "17");
    EXPECT_EQ(SavedGame::so().globalcurrencyback(), 7) << "kept until the clearing";
    // The add and the clearing are saved separately: first 17 with 7 still pending, then 17 with
    // 0, which makes three saves together with the one for the load.
    EXPECT_EQ(uploads(), 2u) << "on load and on the add";
    step(3);
    EXPECT_EQ(SavedGame::so().globalcurrencyback(), 0);
    EXPECT_EQ(uploads(), 3u) << "and once more with the pending amount 0";
    step(30);
    EXPECT_EQ(uploads(), 3u);
    auto server = stored();
    ASSERT_TRUE(server.has_value());
    // The stored record must end with nothing pending, or the next load would add the 7 again and
    // make it 24.
    EXPECT_EQ((*server)["globalcurrency"], 17);
    EXPECT_EQ((*server)["globalcurrencyback"], 0);
}

TEST_F(SavedGameTest, PendingDiamondsWaitWhileACountRuns) {
    const std::string id = loggedInId({});
    backend().putServerRecord("Savegame", id, recordOf({{"globalcurrency", 10}, {"globalcurrencyback", 7}}));
    nextRun({});
    // Set after nextRun, which runs no frame, and before the record arrives. The function given to
    // SavedGame reads these members at each call, so the load finds a count running.
    countRewarded = 3;
    ASSERT_TRUE(stepUntilLoaded());
    step(10);
    EXPECT_EQ(SavedGame::so().globalcurrency(), 10);
    EXPECT_EQ(SavedGame::so().globalcurrencyback(), 7);
    // Only the load's own save was made: neither the add nor the clearing happened, and the 7 stay
    // in the record for later.
    EXPECT_EQ(uploads(), 1u);
}

TEST_F(SavedGameTest, CachedCopyAppliesPendingDiamondsToo) {
    const std::string id = loggedInId({});
    endRun();
    startServices({.mode = BackendMode::OfflineCached});
    backend().queueUpload("Savegame", id, recordOf({{"globalcurrency", 1}, {"globalcurrencyback", 7}}));
    endRun();
    orv::resetClassState();
    startServices({.mode = BackendMode::OfflineCached});
    const std::size_t before = uploads();
    startGame();
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    EXPECT_EQ(SavedGame::so().globalcurrency(), 8);
    EXPECT_EQ(SavedGame::so().globalcurrencyback(), 0);
    // One fewer than for a record from the backend, because a cached copy is not queued on load.
    // The balance is 1 + 7 = 8.
    EXPECT_EQ(uploads() - before, 2u) << "the add and the clearing; the copy itself is not queued";
}

// ---------------------------------------------------------------- the save scheduler

struct Change {
    const char* name;
    void (*apply)();
    bool saves;
};

TEST_F(SavedGameTest, ChangesThePlayerWouldMindLosingAreSavedAtTheEndOfTheFrame) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    // The rows run in this order on one record, and some build on earlier ones: marking GPA.1 as
    // done needs the row that adds it, and the last row repeats the 4 hearts set further up.
    const Change changes[] = {
        {"stars", [] { SavedGame::so().set_levelstarsnum(4, 2); }, true},
        {"best score", [] { SavedGame::so().set_levelscore(4, 1234); }, true},
        {"world score", [] { SavedGame::so().set_WWorldscore(1, 1234); }, true},
        {"highest level", [] { SavedGame::so().set_thelevel(5); }, true},
        {"diamonds", [] { SavedGame::so().set_globalcurrency(30); }, true},
        {"diamonds bought", [] { SavedGame::so().set_globalcurrencybought(25); }, true},
        {"booster stock", [] { SavedGame::so().set_booster1activated(3); }, true},
        {"hearts", [] { SavedGame::so().set_heartlives(4); }, true},
        {"tutorial", [] { SavedGame::so().set_tutorialdone(1); }, true},
        {"skull tutorial", [] { SavedGame::so().set_Deathblocktut(1); }, true},
        {"achievement", [] { SavedGame::so().set_Rainbow(1); }, true},
        {"world complete", [] { SavedGame::so().set_worldcomplete(2, 1); }, true},
        {"achievement counter", [] { SavedGame::so().set_ppop(12); }, false},
        {"booster tapped", [] { SavedGame::so().set_boostertapped(2); }, false},
        // Once a minute while hearts count back, beside the date records it is counted from.
        {"heart countdown", [] { SavedGame::so().set_saveddatenummins(17); }, true},
        {"purchase credited",
         [] {
             // Added with done still false, so that the next row has something to change.
             SavedGame::so().creditedpurchases().add({"GPA.1", "diamond1", 50, false});
         },
         true},
        {"purchase let go", [] { SavedGame::so().creditedpurchases().markDone("GPA.1"); }, true},
        {"same value again", [] { SavedGame::so().set_heartlives(4); }, false},
    };
    for (const Change& c : changes) {
        const std::size_t before = uploads();
        c.apply();
        // One frame must be enough for the save. The three frames after it show that the change is
        // not saved a second time, and that a change marked false is not saved late.
        step();
        EXPECT_EQ(uploads() - before, c.saves ? 1u : 0u) << c.name;
        step(3);
        EXPECT_EQ(uploads() - before, c.saves ? 1u : 0u) << c.name << ": one save per change";
    }
    // The next save carries everything as it stands, the unsaved changes included.
    SavedGame::so().set_heartlives(3);
    step(3);
    auto server = stored();
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ((*server)["level4starsnum"], 2);
    EXPECT_EQ((*server)["heartlives"], 3);
    // The achievement counter caused no save when it was set. Its 12 gets to the backend with the
    // save for the hearts.
    EXPECT_EQ((*server)["ppop"], 12);
}

TEST_F(SavedGameTest, ManyChangesInOneFrameAreOneSave) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    const std::size_t before = uploads();
    // Sixty star changes and one of the balance mark the same record as changed. The save is made
    // once, when the frame ends.
    for (int n = 1; n <= 60; ++n) SavedGame::so().set_levelstarsnum(n, 3);
    SavedGame::so().set_globalcurrency(99);
    step();
    EXPECT_EQ(uploads() - before, 1u);
}

// A count only moves the number shown: the balance it shows is whole already, and a change to
// it is on the device at the end of the frame that made it, whatever the count is doing.
TEST_F(SavedGameTest, ABalanceChangedWhileACountRunsIsKeptInTheSameFrame) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    // The two numbers go into countSpent and countRewarded. SavedGame is told that a count runs as
    // soon as either is not 0.
    struct Case {
        const char* what;
        double gemsnum, gemsnuminc;  // the count that runs
    };
    const Case cases[] = {{"a reward counting up", 0, 3}, {"a cost counting down", 50, 0}, {"both", 10, 3}};
    double balance = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        countSpent = c.gemsnum;
        countRewarded = c.gemsnuminc;
        const std::size_t before = uploads();
        // The balance goes to 107, 114 and 121, so each row makes a real change. Setting the same
        // value again would not cause a save.
        balance += 7;
        SavedGame::so().set_globalcurrency(balance);
        step();
        EXPECT_EQ(uploads() - before, 1u);
        auto copy = cached();
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ((*copy)["globalcurrency"], balance);
    }
}

TEST_F(SavedGameTest, EveryDeactivationSavesAlsoWithFullHearts) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    ASSERT_EQ(SavedGame::so().heartlives(), 5);
    const std::size_t before = uploads();
    // No change was made and no frame runs between the two calls, so each deactivation queues a
    // save at once by itself.
    SavedGame::onDeactivateSave();
    EXPECT_EQ(uploads() - before, 1u);
    SavedGame::onDeactivateSave();
    EXPECT_EQ(uploads() - before, 2u);
}

TEST_F(SavedGameTest, BeforeARecordIsInHandNothingIsSavedAndNothingBreaks) {
    boot({.mode = BackendMode::Slow});
    EXPECT_FALSE(SavedGame::hasRecord());
    Savegame& standIn = SavedGame::so();
    EXPECT_FALSE(standIn.id().has_value());
    EXPECT_EQ(standIn.heartlives(), 5);
    standIn.saveQueued();
    SavedGame::saveQueued();
    SavedGame::onDeactivateSave();
    // A save request remembered from before the load would come out in these frames. The count
    // must still be 0.
    step(5);
    EXPECT_EQ(uploads(), 0u);
    ASSERT_TRUE(stepUntilLoaded(100));
    EXPECT_NE(&SavedGame::so(), &standIn);
}

TEST_F(SavedGameTest, SaveWithoutALoaderOnlyLogs) {
    // A record made directly, with neither services nor a SavedGame running. Both ways to save
    // must cope with having nowhere to send it.
    Savegame record;
    EXPECT_NO_FATAL_FAILURE(record.saveQueued());
    EXPECT_NO_FATAL_FAILURE(SavedGame::onDeactivateSave());
}

// ---------------------------------------------------------------- checks and secrets

// A record with values out of range, from the backend or from this device's cache: the values
// come to the nearest ones the game can hold, and the record as it was is kept aside before the
// repaired one can replace it.
struct RepairCase {
    const char* name;
    BackendMode mode;  // where the record comes from: the backend, or the cached copy when offline
    const char* keptIn;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class RepairedRecords : public SavedGameTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairedRecords, AreClampedAndTheOriginalIsKeptAside) {
    const RepairCase& c = GetParam();
    const std::string id = loggedInId({});
    // Covers different kinds of repair: too high (99999 to 61, 7 to 5, 7 to 3), a fraction (2.5 to
    // 2), text in place of a number ("four" to 1), and 120 as a sound value that must stay.
    Json bad = recordOf({{"thelevel", 99999},
                         {"heartlives", 7},
                         {"level2starsnum", 2.5},
                         {"level3starsnum", 7},
                         {"globalcurrency", 120}});
    bad["theworld"] = "four";
    if (c.mode == BackendMode::Reachable) {
        backend().putServerRecord("Savegame", id, bad);
    } else {
        // Out of reach, the record can come only from the device's copy, so the bad one is planted
        // there by a short offline run.
        endRun();
        startServices({.mode = c.mode});
        backend().queueUpload("Savegame", id, bad);  // the copy kept on this device
    }
    LogCapture log;
    nextRun({.mode = c.mode});
    ASSERT_TRUE(stepUntilLoaded());
    Savegame& so = SavedGame::so();
    EXPECT_EQ(so.thelevel(), 61) << "the last level, not 0";
    EXPECT_EQ(so.heartlives(), 5);
    EXPECT_EQ(so.levelstarsnum(2), 2) << "a fraction is rounded down";
    EXPECT_EQ(so.levelstarsnum(3), 3);
    EXPECT_EQ(so.theworld(), 1) << "no number at all: the initial value";
    EXPECT_EQ(so.globalcurrency(), 120) << "the sound values are kept";

    std::vector<svc::LocalGameBackend::KeptAside> kept;
    // Records can be set aside for other reasons as well, such as a refused upload, so only those
    // from a repair are counted.
    for (auto& k : backend().keptAside())
        if (k.reason.starts_with("repaired on load")) kept.push_back(k);
    ASSERT_EQ(kept.size(), 1u) << log.text();
    // Compared with the whole bad record, the text "four" included. The copy has to be taken
    // before the values are clamped, or what was there would be lost with the next save.
    EXPECT_EQ(Json::parse(kept[0].data), bad) << "the record exactly as it was stored";
    EXPECT_NE(kept[0].file.find(c.keptIn), std::string::npos) << kept[0].file;
    EXPECT_NE(kept[0].reason.find("thelevel 99999 -> 61"), std::string::npos) << kept[0].reason;
    EXPECT_NE(log.text().find("kept aside in " + kept[0].file), std::string::npos) << log.text();

    SavedGame::so().set_levelscore(1, 10);  // a save of the repaired record
    step(5);
    // Offline, the save does not get beyond the device, so the repaired level is looked for in the
    // copy instead of the backend's store.
    const auto now = c.mode == BackendMode::Reachable ? stored() : cached();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ((*now)["thelevel"], 61);
}

INSTANTIATE_TEST_SUITE_P(Sources, RepairedRecords,
                         ::testing::Values(RepairCase{"StoredRecord", BackendMode::Reachable, "backend-server"},
                                           RepairCase{"CachedCopy", BackendMode::OfflineCached, "backend-client"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A count of saves that no save can count on from (beyond the whole numbers a double holds
// exactly, text, below 0), in both copies: it starts again at 0, the repaired record is written
// back at once, and the levels won next are there at the next start.
struct BadCount {
    // The count is kept as text and parsed, so odd values get into the record just as a stored
    // file would bring them. 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, and
    // "x" is no number at all.
    const char* name;
    const char* stored;  // the count as the record's text holds it
};

void PrintTo(const BadCount& c, std::ostream* os) { *os << c.name; }

// Combine pairs the two sources with the five counts and gives ten tests, with names such as
// StoredRecord_Negative.
class BadCountOfSaves : public SavedGameTest, public ::testing::WithParamInterface<std::tuple<RepairCase, BadCount>> {};

TEST_P(BadCountOfSaves, IsRepairedAndWrittenBackSoTheNextSaveLands) {
    const auto& [source, count] = GetParam();
    const std::string id = loggedInId({});
    Json bad = recordOf({{"thelevel", 5}, {"level4starsnum", 3}});
    bad["saverevision"] = Json::parse(count.stored);
    if (source.mode == BackendMode::Reachable) {
        backend().putServerRecord("Savegame", id, bad);
        nextRun({});
        ASSERT_TRUE(stepUntilLoaded());  // the device's copy follows the backend's
        ASSERT_TRUE(cached().has_value());
    } else {
        endRun();
        startServices({.mode = source.mode});
        backend().queueUpload("Savegame", id, bad);  // the copy kept on this device
    }
    // Two rounds are needed: the first shows that the bad count is repaired, the second that a
    // level saved after the repair is really there at the next start. Loaded and then set are 5
    // and 6, then 6 and 7.
    for (int level = 6; level <= 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        nextRun({.mode = source.mode});
        ASSERT_TRUE(stepUntilLoaded());
        EXPECT_EQ(SavedGame::so().thelevel(), level - 1) << "the level won in the run before";
        // A count that starts again at 0 and grows by a few saves stays far below 100, while one
        // carried on from the large values would not.
        EXPECT_LT(SavedGame::so().saverevision(), 100);
        // Nothing has been changed yet in this run, so a repaired count found in the copy after
        // these frames was written by the load itself.
        step(3);
        const auto copy = source.mode == BackendMode::Reachable ? stored() : cached();
        ASSERT_TRUE(copy.has_value());
        EXPECT_LT((*copy)["saverevision"].get<double>(), 100) << "written back at once";
        SavedGame::so().set_thelevel(level);
        step(3);
    }
    // In reach for both sources. For the cached rows the backend was out of reach while levels 6
    // and 7 were won, so this also shows that they are not lost when it is back.
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().thelevel(), 7) << "and the backend holds it";
    EXPECT_EQ(SavedGame::so().levelstarsnum(4), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, BadCountOfSaves,
    ::testing::Combine(::testing::Values(RepairCase{"StoredRecord", BackendMode::Reachable, "backend-server"},
                                         RepairCase{"CachedCopy", BackendMode::OfflineCached, "backend-client"}),
                       ::testing::Values(BadCount{"TenToThe16", "1e16"}, BadCount{"TenToThe300", "1e300"},
                                         BadCount{"OnePastTwoToThe53", "9007199254740993"}, BadCount{"Text", "\"x\""},
                                         BadCount{"Negative", "-3"})),
    [](const auto& row) { return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name; });

TEST_F(SavedGameTest, LoginKeyNeverReachesTheLog) {
    LogCapture log;
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    services->playGames->signIn();  // a second login too
    step(10);
    const std::string key = servicePlayerId();
    // The key has to exist and to be the one in use, or not finding it in the log would say
    // nothing.
    ASSERT_FALSE(key.empty());
    ASSERT_EQ(SavedGame::so().GameID(), key);
    EXPECT_EQ(log.text().find(key), std::string::npos);
    // Shows that the login was logged during the capture, so the key is missing because it was
    // left out and not because nothing was recorded.
    EXPECT_NE(log.text().find("SavedGame: backend login"), std::string::npos);
}

// ---------------------------------------------------------------- from one run to the next

TEST_F(SavedGameTest, ProgressWrittenByOneRunIsLoadedFieldForFieldByTheNext) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    // Every property gets a value of its own, other than its initial one where it can.
    Json values = Json::object();
    // Counts the properties from 1 and feeds the numeric values, so that neighbouring fields
    // differ and a mix-up between two keys can be noticed.
    int i = 0;
    for (const auto& p : Savegame::properties()) {
        ++i;
        if (p.type == Savegame::Type::Text) {
            values[p.key] = p.key + " of run one";
        } else if (p.key == orv::kLetGoPurchasesKey) {
            // This list holds bare purchase ids, whereas the other list type holds objects with
            // id, product, diamonds and done.
            values[p.key] = Json::array({"GPA.long-ago"});
        } else if (p.type == Savegame::Type::List) {
            values[p.key] =
                Json::array({{{"id", "GPA.run-one"}, {"product", "diamond3"}, {"diamonds", 470.0}, {"done", true}}});
        } else if (p.key == "globalcurrencyback") {
            // A pending amount would be added to the balance on the next load, and the two runs
            // could then not be equal.
            values[p.key] = 0;  // no count was running
        } else if (p.min < 0) {
            values[p.key] = -i;
        } else {
            const double span = p.max - p.min;
            // Stays inside the range: from 0 to 5 with i = 7, 7 % 5 = 2 gives 0 + 1 + 2 = 3. A
            // span below 1 leaves no choice but the minimum, and is tested first because the
            // remainder by 0 is not defined.
            double v = span < 1 ? p.min : p.min + 1 + (i % static_cast<int>(std::min(span, 5000.0)));
            // Steps off the initial value, which would look the same if the field had never been
            // loaded. With a range from 0 to 5, an initial 5 and i = 9, v comes out as 5 and
            // becomes 4.
            if (v == p.initial && span >= 1) v = v > p.min ? v - 1 : v + 1;
            values[p.key] = p.type == Savegame::Type::Integer ? Json(static_cast<int>(v)) : Json(v);
        }
    }
    auto report = SavedGame::so().fromJson(values);
    // An empty list of repairs shows that each value made above was within its limits. A clamped
    // one would spoil the comparison between the runs.
    ASSERT_TRUE(report.repaired.empty());
    step(5);
    Json runOne = Json(SavedGame::so().toJson());
    // The one value a save changes: its count of saves.
    EXPECT_EQ(runOne["saverevision"], values["saverevision"].get<double>() + 1);
    runOne["saverevision"] = values["saverevision"];
    ASSERT_EQ(runOne, values);

    nextRun({});
    // A fresh start really is at the initial values before the load.
    EXPECT_EQ(orv::Savegame::state._thelevel, 0);
    ASSERT_TRUE(stepUntilLoaded());
    const Json runTwo = Json(SavedGame::so().toJson());
    // Compared key by key so that a failure names the field. The count of saves is left out, as
    // the load in this run queues a save that raises it.
    for (const auto& p : Savegame::properties()) {
        if (p.key != "saverevision") {
            EXPECT_EQ(runTwo[p.key], runOne[p.key]) << p.key;
        }
    }
    EXPECT_GT(runTwo["saverevision"].get<double>(), values["saverevision"].get<double>());
}

TEST_F(SavedGameTest, ProgressOfARunThatIsKilledRightAfterAChangeSurvives) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    SavedGame::so().set_levelstarsnum(1, 3);
    SavedGame::so().set_levelscore(1, 4321);
    step();  // the save is queued at the end of this frame, kept on the device at once
    // No further frame runs after the one that made the change, so the stars and the score must
    // come from what that single frame left in the data folder.
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().levelstarsnum(1), 3);
    EXPECT_EQ(SavedGame::so().levelscore(1), 4321);
}

}  // namespace
