/*
 * Builds the main menu's pieces in two steps, decides which level cells and world cards are open,
 * and runs the world tunes. Being added to the stage triggers drawScreen for the front page;
 * drawScreen2 runs that step first if it is still missing, then adds the level grid, world cards
 * and settings controls, starts listening for taps and reads the stored settings. The unique_ptr
 * fields own the pieces, while the display list gets raw pointers. The check flags (MainMenuCheck,
 * SettingCheck, BackCheck, WorldCheck, LevelCheck) link the showing code to the hide callbacks: a
 * part is hidden only while its flag is 0.
 */
#include "game/screens/menu/mainMenu.h"

#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/Build.h"
#include "game/screens/Captions.h"
#include "game/screens/menu/MenuLayout.h"

namespace orv {

using namespace menu;

namespace {

// The hit rectangles of the level grid: per row its y range, per column its x range.
struct Range {
    // Both bounds are exclusive: inside() uses strict comparisons, so a tap exactly on an edge
    // counts as a miss.
    double lo, hi;
};
// The rows do not touch, so a y of 200 lies between the first two and hits nothing.
constexpr Range kHitRows[3] = {{87, 185}, {207, 306}, {328, 426}};
// Each row has its own column ranges, which differ by a point or two, so the row must be known
// before the column can be looked up.
constexpr Range kHitCols[3][5] = {
    {{148.5, 226}, {258.5, 342}, {367, 450}, {476.5, 558}, {587.5, 671}},
    {{146, 229}, {257, 340}, {366, 449}, {477, 560}, {586, 669}},
    {{146, 228}, {257, 340}, {367, 450}, {478, 561}, {587, 670}},
};
bool inside(const Range& r, double v) { return v > r.lo && v < r.hi; }

}  // namespace

// ---- rules ----

int mainMenu::cellAt(double x, double y) {
    // Cells are numbered 1 to 15, row by row. For x 300, y 250 the y falls in row 1 and the x in
    // column 1 (257 to 340), giving 1 * 5 + 1 + 1 = 7.
    for (int row = 0; row < 3; ++row) {
        if (!inside(kHitRows[row], y)) continue;
        for (int col = 0; col < 5; ++col)
            if (inside(kHitCols[row][col], x)) return row * 5 + col + 1;
    }
    // 0 means no cell: the point was in a gap or outside the grid. Callers must test for it before
    // using the result as a cell number, since index 0 - 1 would leave the arrays.
    return 0;
}

// The first cell of world 1 is open whatever the progress value, so a new player has somewhere to
// start. Any other cell needs thelevel to have reached the number levelOf gives for it; equality
// is enough.
bool mainMenu::cellOpen(int world, int cell, double thelevel) {
    if (world == 1 && cell == 1) return true;
    return thelevel >= levelOf(world, cell);
}

// Progress below 1 is raised to 1, which keeps card 1 open even for an empty record. With theworld
// at 2, cards 1 and 2 are open and 3 and 4 are not. Card 5 is refused by the range test whatever
// the progress.
bool mainMenu::cardOpen(int world, double theworld) {
    if (world < 1 || world > 4) return false;
    const double w = theworld < 1 ? 1 : theworld;
    return w >= world;
}

// The stored value is inverted from what one might expect: 0 is on and 1 is off. The label names
// what a tap would do, so a setting of 0 reads "Turn Off". Any other value gives no label, leaving
// the caller to decide what to show.
std::optional<std::string> mainMenu::toggleLabel(double setting) {
    if (setting == 0) return std::string("Turn Off");
    if (setting == 1) return std::string("Turn On");
    return std::nullopt;
}

// ---- construction ----

mainMenu::mainMenu(CloseButton& close, std::function<void(bool)> diamondAwards)
    : levelmusicsave(eng::LocalStore::open(kMusicRecord)),
      levelsfxsave(eng::LocalStore::open(kSfxRecord)),
      levelvibrationsave(eng::LocalStore::open(kVibrationRecord)),
      close_(close),
      diamondAwards_(std::move(diamondAwards)) {
    setName("mainMenu");
    // From the menu on, the device's screen neither dims nor locks while the game runs.
    eng::setKeepAwake(true);
    auto& r = router();
    // The helper takes only member functions without arguments, which is why the worlds are
    // registered as startworld1 to startworld4 and not as startworld(int). The stored closure
    // keeps this and the member pointer; r is borrowed by reference only while the constructor
    // runs.
    auto reg = [&r, this](const char* name, void (mainMenu::*fn)()) {
        r.registerMethod("mainMenu", name, [this, fn] { (this->*fn)(); });
    };
    // The router finds these methods by string, so the compiler will not notice a caller left
    // behind when a name here is changed.
    reg("initialize", &mainMenu::initialize);
    reg("Home", &mainMenu::Home);
    reg("loadedd", &mainMenu::loadedd);
    reg("loaded1", &mainMenu::loaded1);
    reg("backbtnin", &mainMenu::backbtnin);
    reg("backbtnout", &mainMenu::backbtnout);
    reg("backBtntouchabletrue", &mainMenu::backBtntouchabletrue);
    reg("backBtntouchablefalse", &mainMenu::backBtntouchablefalse);
    reg("blackscreenonp", &mainMenu::blackscreenonp);
    reg("particlevisoff", &mainMenu::particlevisoff);
    reg("bgon", &mainMenu::bgon);
    reg("bgoff", &mainMenu::bgoff);
    reg("disposeTemporarily", &mainMenu::disposeTemporarily);
    reg("drawScreen3", &mainMenu::drawScreen3);
    reg("startworld1", &mainMenu::startworld1);
    reg("startworld2", &mainMenu::startworld2);
    reg("startworld3", &mainMenu::startworld3);
    reg("startworld4", &mainMenu::startworld4);
    reg("stopworld1", &mainMenu::stopworld1);
    reg("stopworld2", &mainMenu::stopworld2);
    reg("stopworld3", &mainMenu::stopworld3);
    reg("stopworld4", &mainMenu::stopworld4);
}

// Frame handlers and delayed calls tied to this object are cancelled first, so that the loop
// cannot call into a destroyed menu. At shutdown the loop may already be gone, hence the exists()
// test; the music channels are stopped in either case.
mainMenu::~mainMenu() {
    if (eng::Loop::exists()) {
        eng::Loop::current().removeFrameHandlersOf(this);
        eng::killDelayedCallsOf(this);
    }
    for (auto& c : myChannel) c.stop();
}

void mainMenu::onAddedToStage() { drawScreen(); }

// Runs once: built_ turns later calls into no-ops, so adding the menu to the stage again does not
// build a second set. The order of the addChild calls is the stacking order, so moving a block
// changes what covers what.
void mainMenu::drawScreen() {
    if (built_) return;
    built_ = true;
    // The result is not used; the call stands ahead of the first captioned button and text field.
    Assets::getFont();

    bg = std::make_unique<eng::Image>(Assets::getTexture("mainmenubackground"));
    bg->setPosition(0, 0);
    bg->setWidth(800);
    bg->setHeight(480);
    // Starts fully transparent, so making bg visible is not enough to show it: its alpha must be
    // raised as well.
    bg->setAlpha(0);
    addChild(bg.get());

    starsmain = AssetsParticles::makeSystem("starsmainXML");
    starsmain->setPosition(400, 240);
    starsmain->setTouchable(false);
    addChild(starsmain.get());

    rocket = build::picture({.name = "rocket", .at = {0, 0}, .size = {131, 103}});
    // The pivot is set before the position because kRocketStart is a centre point; without it the
    // same numbers would place the top-left corner.
    rocket->alignPivot();
    rocket->setPosition(kRocketStart.x, kRocketStart.y);
    rocket->setTouchable(false);
    addChild(rocket.get());

    // The planets wait left of the stage, already at the rest heights of the layout: purple at y
    // 276.1 is kPurpleRestY. Even the widest, purple, ends at -210.1 + 214.25 = 4.15.
    purpleplanet = build::picture({.name = "purple-planet", .at = {-210.1, 276.1}, .size = {214.25, 216}});
    blueplanet = build::picture({.name = "blue-planet", .at = {-205.75, 113.55}, .size = {143, 143}});
    greenplanet = build::picture({.name = "green-planet", .at = {-200.95, 329.1}, .size = {158.3, 88}});
    redplanet = build::picture({.name = "red-planet", .at = {-200.95, 100.8}, .size = {109, 108.2}});
    // Planets are decoration, so they must not catch taps meant for the buttons.
    for (auto* p : {purpleplanet.get(), blueplanet.get(), greenplanet.get(), redplanet.get()}) {
        p->setTouchable(false);
        addChild(p);
    }

    particle = AssetsParticles::makeSystem("ParticleXML");
    particle->setPosition(-100, -100);
    particle->setTouchable(false);
    addChild(particle.get());

    orange = build::picture({.name = "orange", .at = kOrangeParked, .size = {303, 207}});
    addChild(orange.get());

    playBtn = build::button({.picture = "play",
                             .caption = "Play",
                             .fontSize = 30,
                             .at = kPlayParked,
                             .size = {119, 84.15},
                             .captionSideIn = kCaptionSideIn});
    addChild(playBtn.get());

    settingsMenu = build::picture({.name = "orange-big-box", .at = kPanelParked, .size = {479.25, 366.95}});
    // The panel is both hidden and untouchable, so whoever opens it has to undo both where touch
    // is wanted. VibrationBtnvisible hides it again but leaves the touch setting as it is.
    settingsMenu->setVisible(false);
    settingsMenu->setTouchable(false);
    addChild(settingsMenu.get());
    settingsMenudent = build::picture({.name = "dent2", .at = kDentParked, .size = {395.8, 279.05}});
    settingsMenudent->setVisible(false);
    settingsMenudent->setTouchable(false);
    addChild(settingsMenudent.get());
    settingstext =
        build::text({.text = "Settings", .box = {194, 54}, .fontSize = 40, .touchable = true, .centredInBox = true});
    settingstext->setPosition(kSettingsTitleParked.x, kSettingsTitleParked.y);
    settingstext->setVisible(false);
    // This overrides the .touchable = true passed to the builder a few lines above, so the title
    // does not take taps.
    settingstext->setTouchable(false);
    addChild(settingstext.get());

    multiplayerBtn = build::button({.picture = "multiplayer",
                                    .caption = "Multiplayer",
                                    .fontSize = 22,
                                    .at = {-214.4, 213.25},
                                    .size = {140.25, 80.75},
                                    .captionSideIn = kCaptionSideIn});
    // Half transparent and untouchable, multiplayer is shown with the group but cannot be pressed;
    // buttons() has no branch for it either.
    multiplayerBtn->setAlpha(0.5);
    multiplayerBtn->setTouchable(false);
    addChild(multiplayerBtn.get());
    leaderboardBtn = build::button({.picture = "multiplayer",
                                    .caption = "Leaderboard",
                                    .fontSize = 20,
                                    .at = {-637.2, 297.4},
                                    .size = {140.25, 80.75},
                                    .captionSideIn = kCaptionSideIn});
    addChild(leaderboardBtn.get());
    achievementsBtn = build::button({.picture = "achievements",
                                     .caption = "Achievements",
                                     .fontSize = 18,
                                     .at = kAchievementsParked,
                                     .size = {136, 79.05},
                                     .captionSideIn = kCaptionSideIn});
    addChild(achievementsBtn.get());
    settingsBtn = build::button({.picture = "store",
                                 .caption = "Settings",
                                 .fontSize = 18,
                                 .at = kSettingsParked,
                                 .size = {87.55, 100.3},
                                 .captionSideIn = kCaptionSideIn});
    addChild(settingsBtn.get());
    communityBtn = build::button({.picture = "community",
                                  .caption = "Community",
                                  .fontSize = 20,
                                  .at = kCommunityParked,
                                  .size = {128.35, 86.7},
                                  .captionSideIn = kCaptionSideIn});
    communityBtn->setAlpha(0.5);
    addChild(communityBtn.get());

    // Pairs the address of an owning field with its picture and caption, so one loop can fill
    // eight fields of the class.
    struct Hidden {
        std::unique_ptr<eng::Button>* field;
        const char* pic;
        const char* label;
    };
    const Hidden hidden[] = {
        {&levelcreatorBtn, "play", "Level Creator"},
        {&mylevelsBtn, "multiplayer", "My Levels"},
        {&friendslevelsBtn, "multiplayer", "Friends Levels"},
        {&downloadlevelsBtn, "achievements", "Download Levels"},
        {&quickmatchBtn, "play", "Quick Match"},
        {&localmatchBtn, "multiplayer", "Local Match"},
        {&coopBtn, "multiplayer", "Co-op"},
        {&competitiveBtn, "achievements", "Competitive"},
    };
    // These buttons join the display list but stay invisible. They have no branch in buttons(), so
    // showing one also means adding its handling there.
    for (const Hidden& h : hidden) {
        *h.field = build::button(
            {.picture = h.pic, .caption = h.label, .fontSize = 25, .at = {-600, 200}, .captionSideIn = kCaptionSideIn});
        (*h.field)->setVisible(false);
        addChild(h.field->get());
    }

    square = std::make_unique<eng::Image>(Assets::getTexture("box"));
    // Oversized on purpose of cover: from x -14 the 823 points reach 809, and from y -9 the 490
    // reach 481, so the 800 by 480 stage is covered with no bare edge.
    square->setPosition(kSquare.x, kSquare.y);
    square->setWidth(823);
    square->setHeight(490);
    square->setColor(kDimColour);  // the plain box, tinted into a night-sky dimmer
    square->setAlpha(0);
    // Lets taps through to the pieces below, even while the dimmer is fully transparent or half
    // faded.
    square->setTouchable(false);
    addChild(square.get());

    worldselecttext = build::text(
        {.text = "World Select", .box = {243, 58.9}, .fontSize = 45, .touchable = true, .centredInBox = true});
    // Both titles share one parking place above the stage, so only one should be slid to
    // kTitleHome at a time.
    worldselecttext->setPosition(kTitleParked.x, kTitleParked.y);
    worldselecttext->setTouchable(false);
    addChild(worldselecttext.get());
    levelselecttext = build::text(
        {.text = "Level Select", .box = {243, 58.9}, .fontSize = 45, .touchable = true, .centredInBox = true});
    levelselecttext->setPosition(kTitleParked.x, kTitleParked.y);
    addChild(levelselecttext.get());

    backBtn = build::button({.picture = "back", .at = kBackParked, .size = {81, 55}});
    addChild(backBtn.get());
}

// ---- the second build step ----

void mainMenu::drawScreen2() {
    // Also runs once, with its own flag. Fields filled here are null until then, which is why some
    // hide callbacks test their pointers.
    if (built2_) return;
    if (!built_) drawScreen();
    built2_ = true;
    auto atlas = Assets::getAtlas();
    auto cellFrames = atlas ? atlas->getTextures("unlock-") : std::vector<std::shared_ptr<eng::Texture>>{};
    auto starFrames = atlas ? atlas->getTextures("tstars-") : std::vector<std::shared_ptr<eng::Texture>>{};
    // Too few pictures only causes a warning; the build carries on with the frames there are.
    // Without an atlas both lists are empty and both warnings appear.
    if (cellFrames.size() < 6)
        eng::log::warn("main menu: the atlas has {} \"unlock-\" pictures, 6 wanted", cellFrames.size());
    if (starFrames.size() < 3)
        eng::log::warn("main menu: the atlas has {} \"tstars-\" pictures, 3 wanted", starFrames.size());

    // cells and their numbers
    for (int i = 1; i <= 15; ++i) {
        // Levels count from 1 but rows and array slots from 0: level 7 gets row (7 - 1) / 5 = 1,
        // height 246 and slot 6.
        const int row = (i - 1) / 5;
        auto cell = std::make_unique<eng::MovieClip>(cellFrames);
        cell->readjustSize();
        cell->alignPivot();
        cell->setPosition(kCellParkX, kCellY[row]);
        addChild(cell.get());
        levelBtn[i - 1] = std::move(cell);
        auto num = build::text({.text = std::to_string(i),
                                .box = {kNumBoxW, kNumBoxH},
                                .fontSize = 50,
                                .touchable = true,
                                .centredInBox = true});
        // Shrinks the 50-point number into its 50 by 39.5 box. In the first row the box middle is
        // 106.25 + 39.5 / 2 = 126, the cell's own centre height.
        num->setAutoScale(true);
        num->setPosition(kNumParkX, kNumY[row]);
        // The number lies over its cell, so it must let the tap through.
        num->setTouchable(false);
        addChild(num.get());
        levelnum[i - 1] = std::move(num);
    }
    // star clips
    for (int i = 1; i <= 15; ++i) {
        // A separate loop puts the star clips after all the cells and numbers in the display list,
        // so no later cell covers them.
        auto stars = std::make_unique<eng::MovieClip>(starFrames);
        stars->readjustSize();
        stars->alignPivot();
        stars->setPosition(kStarParkX, kStarY[(i - 1) / 5]);
        stars->setTouchable(false);
        stars->setCurrentFrame(1);
        addChild(stars.get());
        levelstars[i - 1] = std::move(stars);
    }
    // world cards with their texts
    for (int k = 1; k <= 5; ++k) {
        // Five cards are built, but cardOpen, the tap handler and the music deal only with worlds
        // 1 to 4.
        auto card = std::make_unique<eng::Button>(Assets::atlasTexture("world" + std::to_string(k)));
        card->setVisible(false);
        card->setPosition(kCardPark.x, kCardPark.y);
        addChild(card.get());
        // The overlay uses the card's own unscaled coordinates, so the width is divided by the
        // scale. The floor of 1e-9 avoids a division by zero.
        const double w = card->width() / std::max(card->scaleX(), 1e-9);
        auto place = [&](std::unique_ptr<eng::TextField>& field, double x, double y, double bw, double bh,
                         const std::string& t, double size) {
            field =
                build::text({.text = t, .box = {bw, bh}, .fontSize = size, .touchable = true, .centredInBox = true});
            field->setPosition(x, y);
            field->setTouchable(false);
            // As children of the card's overlay the texts move, fade and hide with the card, so
            // worldBtnvisible needs to hide only the card itself.
            card->overlay().addChild(field.get());
        };
        const int i = k - 1;
        place(worldnum[i], 8, 6, 40, 36, std::to_string(k), 25);
        // Heights are shares of the 290-point picture: 0.52 * 290 = 150.8 for this heading, with
        // its number 18 points lower at 168.8.
        place(worldscore[i], 0, 0.52 * kCardH, w, 18, "Score", 10);
        place(worldscorenum[i], 0, 0.52 * kCardH + 18, w, 18, "0", 10);
        place(worldlevel[i], 0, 0.66 * kCardH, w, 18, "Level", 10);
        place(worldlevelnum[i], 0, 0.66 * kCardH + 18, w, 18, k == 1 ? "1/15" : "0/15", 10);
        place(worldstarnum[i], 0, 0.86 * kCardH, w, 24, "0/45", 10);
        // Before any progress is applied only card 1 can be tapped; the rest are dimmed to match.
        card->setTouchable(k == 1);
        card->setAlpha(k == 1 ? 1 : 0.5);
        worldBtn[i] = std::move(card);
    }
    // the grid hidden
    for (int i = 0; i < 15; ++i) {
        levelBtn[i]->setVisible(false);
        levelnum[i]->setVisible(false);
        levelstars[i]->setVisible(false);
    }
    // The grid was hidden directly above, yet the flag is 1, so levelBtnvisible does nothing until
    // LevelCheck is set to 0.
    LevelCheck = 1;

    // settings rows and connect rows, then the captions
    auto toggle = [&](std::unique_ptr<eng::Button>& b, std::unique_ptr<eng::TextField>& label, const char* pic,
                      const Point& at, const char* labelText) {
        b = std::make_unique<eng::Button>(Assets::atlasTexture(pic));
        b->alignPivot();
        b->setWidth(kToggleW);
        b->setHeight(kToggleH);
        b->setPosition(at.x, at.y);
        b->setVisible(false);
        // Must be read after the sizing above, because setting the width and height is what gives
        // the button its scale.
        const double sx = std::max(b->scaleX(), 1e-9), sy = std::max(b->scaleY(), 1e-9);
        // The label fills the button's own (unscaled) box, so it moves and scales with it.
        label = build::text({.text = labelText,
                             .box = {kToggleW / sx, kToggleH / sy},
                             .fontSize = 15,
                             .touchable = true,
                             .centredInBox = true});
        label->setScaleX(1 / sx);
        label->setScaleY(1 / sy);
        label->setWidth(kToggleW);
        label->setHeight(kToggleH);
        label->setPosition(0, 0);
        label->setTouchable(false);
        b->overlay().addChild(label.get());
        addChild(b.get());
    };
    toggle(MusicBtn, togglemusictext, "greenbtn", kMusicParked, "Turn Off");
    toggle(VibrationBtn, togglevibrationtext, "greenbtn", kVibrationParked, "Turn Off");
    toggle(SfxBtn, togglesfxtext, "greenbtn", kSfxParked, "Turn Off");
    // Google Play and Game Center share one place, so at most one of them should be shown.
    toggle(GoogleplayBtn, connectLabels_[0], "greenbtn", kConnectParked, "Connect");
    toggle(GamecenterBtn, connectLabels_[1], "greenbtn", kConnectParked, "Connect");
    toggle(FacebookBtn, connectLabels_[2], "sharbtn", kFacebookParked, "Connect");
    GoogleplayBtn->setTouchable(false);
    GamecenterBtn->setTouchable(false);

    auto caption = [&](std::unique_ptr<eng::TextField>& field, const char* t, const Point& over, bool hidden) {
        field = build::text(
            {.text = t, .box = {kCaptionW, kCaptionH}, .fontSize = 15, .touchable = true, .centredInBox = true});
        // Centres the caption over its button: for Music, x is 305 - 160 / 2 = 225 and y is
        // -287.15 - 42.95 = -330.1.
        field->setPosition(over.x - kCaptionW / 2, over.y - kCaptionAbove);
        field->setTouchable(false);
        if (hidden) field->setVisible(false);
        addChild(field.get());
    };
    caption(musictext, "Music", kMusicParked, false);
    caption(vibrationtext, "Vibration", kVibrationParked, false);
    caption(sfxtext, "Sound Effects", kSfxParked, false);
    caption(googleplaytext, "Google Play", kConnectParked, true);
    caption(gamecentertext, "Game Center", kConnectParked, true);
    caption(facebooktext, "Facebook", kFacebookParked, true);

    // every button tap comes to `buttons`
    addEventListener(eng::EventType::Triggered, this, &mainMenu::buttons);

    // the world arrows (never shown)
    leftworldselectBtn = build::button({.picture = "next-world", .at = {-68, 192.5}, .size = {39, 74}});
    // A negative horizontal scale mirrors the "next" picture, so the same texture serves as the
    // left arrow.
    leftworldselectBtn->setScaleX(-leftworldselectBtn->scaleX());
    rightworldselectBtn = build::button({.picture = "next-world", .at = {809, 192.5}, .size = {39, 74}});
    for (auto* a : {leftworldselectBtn.get(), rightworldselectBtn.get()}) {
        a->setVisible(false);
        a->setTouchable(false);
        addChild(a);
    }

    // the audio settings
    loadSettings();
}

void mainMenu::loadSettings() {
    struct Row {
        eng::LocalRecord* record;
        double* setting;
    };
    const Row rows[] = {{&levelmusicsave, &state.togglemusic},
                        {&levelsfxsave, &state.togglesfx},
                        {&levelvibrationsave, &state.togglevibration}};
    for (const Row& row : rows) {
        // An empty optional means nothing has been stored yet, which counts as on. That is a
        // normal first start, so no warning is logged.
        const std::optional<double> v = row.record->value();
        if (!v) {
            *row.setting = 0;
            continue;
        }
        // A stored 2 or a NaN ends up here and becomes 0. Only the value in memory is corrected;
        // the record keeps its content, so the warning returns at the next load.
        if (*v != 0 && *v != 1) {
            // Only 0 and 1 are ever written: anything else is a damaged record.
            eng::log::warn("setting record \"{}\" holds {}, not 0 or 1: taken as on (0)", row.record->name(), *v);
            *row.setting = 0;
            continue;
        }
        *row.setting = *v;
    }
}

// ---- slide-end hide callbacks ----

void mainMenu::rocketvisible() { rocket->setVisible(false); }
// A slide-out may end after the group has been shown again. By then showMainGroup has set
// MainMenuCheck to 1, and the late callback must leave the piece visible. The other callbacks of
// the group follow the same rule.
void mainMenu::playBtnvisible() {
    if (MainMenuCheck == 0) playBtn->setVisible(false);
}
void mainMenu::achievementsBtnvisible() {
    if (MainMenuCheck == 0) achievementsBtn->setVisible(false);
}
void mainMenu::multiplayerBtnvisible() {
    if (MainMenuCheck == 0) multiplayerBtn->setVisible(false);
}
void mainMenu::leaderboardBtnvisible() {
    if (MainMenuCheck == 0) leaderboardBtn->setVisible(false);
}
void mainMenu::settingsBtnvisible() {
    if (MainMenuCheck == 0) settingsBtn->setVisible(false);
}
void mainMenu::communityBtnvisible() {
    if (MainMenuCheck == 0) communityBtn->setVisible(false);
}
void mainMenu::purpleplanetvisible() {
    if (MainMenuCheck == 0) purpleplanet->setVisible(false);
}
void mainMenu::redplanetvisible() {
    if (MainMenuCheck == 0) redplanet->setVisible(false);
}
void mainMenu::blueplanetvisible() {
    if (MainMenuCheck == 0) blueplanet->setVisible(false);
}
void mainMenu::greenplanetvisible() {
    if (MainMenuCheck == 0) greenplanet->setVisible(false);
}
void mainMenu::orangevisible() {
    if (MainMenuCheck == 0) orange->setVisible(false);
}

// Despite its name it hides the whole settings panel, not one button, unless SettingCheck says the
// panel is in use. The controls come from drawScreen2 and may still be null, hence the test in the
// loop.
void mainMenu::VibrationBtnvisible() {
    if (SettingCheck != 0) return;
    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
             MusicBtn.get(), VibrationBtn.get(), SfxBtn.get(), musictext.get(), vibrationtext.get(), sfxtext.get(),
             settingstext.get(), settingsMenu.get(), settingsMenudent.get(), GoogleplayBtn.get(), GamecenterBtn.get(),
             FacebookBtn.get()})
        if (o) o->setVisible(false);
}

void mainMenu::backBtnvisible() {
    if (BackCheck == 0) backBtn->setVisible(false);
}

// World numbers outside 1 to 5 and cards not yet built are ignored, so a late callback with either
// does no harm.
void mainMenu::worldBtnvisible(int world) {
    if (WorldCheck == 0 && world >= 1 && world <= 5 && worldBtn[world - 1]) worldBtn[world - 1]->setVisible(false);
}

// There are no null tests here: once LevelCheck is 0, drawScreen2 must already have filled the
// three arrays.
void mainMenu::levelBtnvisible() {
    if (LevelCheck != 0) return;
    for (int i = 0; i < 15; ++i) {
        levelBtn[i]->setVisible(false);
        levelnum[i]->setVisible(false);
        levelstars[i]->setVisible(false);
    }
}

// ---- small operations ----

void mainMenu::backBtntouchabletrue() { backBtn->setTouchable(true); }
void mainMenu::backBtntouchablefalse() { backBtn->setTouchable(false); }
void mainMenu::bgon() { bg->setVisible(true); }
// Touches visibility only; the alpha is kept, so bgon brings the backdrop back as it was.
void mainMenu::bgoff() { bg->setVisible(false); }

void mainMenu::sendNav(const std::string& id) { navigate(this, id); }

// ---- the tap handler ----

void mainMenu::buttons(eng::Event& e) {
    auto* b = e.targetAs<eng::Button>();
    if (!b) return;
    // Buttons are recognised by pointer, and a button without a branch is ignored. Level cells are
    // movie clips, not buttons, so their taps are not handled here.
    if (b == playBtn.get()) playTapped();
    else if (b == leaderboardBtn.get()) leaderboardTapped();
    else if (b == achievementsBtn.get()) achievementsTapped();
    else if (b == settingsBtn.get()) settingsTapped();
    else if (b == MusicBtn.get()) musicToggled();
    else if (b == VibrationBtn.get()) vibrationToggled();
    else if (b == SfxBtn.get()) sfxToggled();
    else if (b == backBtn.get()) backTapped();
    else
        for (int k = 1; k <= 4; ++k)
            if (b == worldBtn[k - 1].get()) worldTapped(k);
}

// ---- world music ----

void mainMenu::startworld(int world) {
    if (world < 1 || world > 4) return;
    // A reference into the array, so setting on below marks this world's tune as playing. The flag
    // stops a second call from starting the tune twice over itself.
    double& on = worldmusicon[world - 1];
    if (on == 1) return;
    // Any setting but 0 means music is off. Returning before the flag is set lets a later call
    // start the tune once music is on again.
    if (state.togglemusic != 0) return;
    eng::Sound tune = Assets::getSound("world" + std::to_string(world) + "s");
    on = 1;
    myChannel[world - 1] = tune.playMusic(1, kMusicLoops);
}

void mainMenu::stopworld(int world) {
    if (world < 1 || world > 4) return;
    // The flag is cleared along with the channel; left at 1, it would make the next startworld for
    // this world return without playing.
    worldmusicon[world - 1] = 0;
    myChannel[world - 1].stop();
}

// Needs drawScreen to have run, since the pointers are used without a test. Only visibility
// changes: positions and alpha stay, so parked pieces still have to be slid in. Setting
// MainMenuCheck to 1 keeps slide-out callbacks that are still pending from hiding the group again.
void menu::showMainGroup(mainMenu& m) {
    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
             m.playBtn.get(), m.multiplayerBtn.get(), m.leaderboardBtn.get(), m.achievementsBtn.get(),
             m.settingsBtn.get(), m.communityBtn.get(), m.orange.get(), m.purpleplanet.get(), m.blueplanet.get(),
             m.greenplanet.get(), m.redplanet.get()})
        o->setVisible(true);
    m.MainMenuCheck = 1;
}

}  // namespace orv
