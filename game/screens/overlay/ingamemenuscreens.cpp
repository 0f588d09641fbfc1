/*
 * Builds the in-level overlay over the play field, turns taps and routed names into its flows, and
 * puts the ball at its start. The constructor makes the count labels and registers the routes; the
 * pictures, buttons and other texts are built once, when the overlay first reaches the stage. A
 * tap goes through one listener to buttons(), then tap(), then the flow of that button. The flows
 * that start a ball cancel a waiting freeze and pass through launchBall(), which hands the field a
 * callback to myFunction(). Start places come from a table read from its file at the first lookup.
 */
#include "game/screens/overlay/ingamemenuscreens.h"

#include <cmath>

#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Log.h"
#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "game/Boosters.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"
#include "game/levels/LevelLoader.h"
#include "game/screens/LiveScreens.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/OverlayParts.h"
#include "game/screens/shell/closebtn.h"

#ifndef ORV_DEFAULT_LEVEL_DIR
// Used only where the build defines no directory itself. The path is relative, so it is resolved
// against the working directory of the process.
#define ORV_DEFAULT_LEVEL_DIR "data/levels"
#endif

namespace orv {

using eng::Prop;

// ---------------------------------------------------------------- the ball-start table

namespace {

// `loaded` says that a read was tried, not that it gave rows: `loaded` with empty `rows` is a
// valid state, in which lookups give the fallback place.
struct BallStartStore {
    std::filesystem::path file = std::filesystem::path(ORV_DEFAULT_LEVEL_DIR) / "ballstart.json";
    bool loaded = false;
    std::map<int, BallStartPlace> rows;  // by level index
};

// The local static is built at the first call, so the table does not depend on the order in which
// statics of other source files are initialised.
BallStartStore& ballStarts() {
    static BallStartStore store;
    return store;
}

void loadBallStartsOnce() {
    auto& st = ballStarts();
    if (st.loaded) return;
    // Set before the read, so a file that gives no rows is tried and reported once and not again
    // at each ball start. setBallStartFile() clears the flag to allow another read.
    st.loaded = true;
    BallStartTable t = loadBallStarts(st.file);
    // Errors and rows can come from the same read: the errors are logged, and the rows that were
    // read are still used.
    for (const auto& err : t.errors) eng::log::error("ball starts: {}", err.text());
    // The file numbers levels from 1 and the lookups count from 0, so the row of level 5 is stored
    // under index 4.
    for (const auto& [number, row] : t.rows) st.rows[number - 1] = BallStartPlace{row.ball, row.skullballs};
    if (st.rows.empty())
        eng::log::error("ball starts: no row read from {}; every level starts at (745.95, 275)", st.file.string());
}

}  // namespace

// Forgets the old rows; the new file is read at the next ballStartOf() or ballStartRows().
// Clearing destroys the entries, so a reference got from ballStartOf() must not be kept across
// this call.
void ingamemenuscreens::setBallStartFile(const std::filesystem::path& file) {
    auto& st = ballStarts();
    st.file = file;
    st.loaded = false;
    st.rows.clear();
}

const std::filesystem::path& ingamemenuscreens::ballStartFile() { return ballStarts().file; }

// Takes the level index, so level 1 asks for 0. The result refers to an entry of the table or to a
// static fallback, and stays valid after the call in both cases.
const BallStartPlace& ingamemenuscreens::ballStartOf(int levelIndex) {
    loadBallStartsOnce();
    static const BallStartPlace fallback{};
    const auto& rows = ballStarts().rows;
    auto it = rows.find(levelIndex);
    // A missing row does not stop the level: it is logged at each lookup and the default place is
    // used.
    if (it == rows.end()) {
        eng::log::warn("ball starts: no row for level index {}; the ball starts at (745.95, 275)", levelIndex);
        return fallback;
    }
    return it->second;
}

// Loads the table first if that is still due, so 0 means that no row was read and not that nobody
// has asked yet.
int ingamemenuscreens::ballStartRows() {
    loadBallStartsOnce();
    return static_cast<int>(ballStarts().rows.size());
}

// ---------------------------------------------------------------- small pure rules

int ingamemenuscreens::tutorialCounterOf(std::optional<double> stored) {
    // NaN has to go here: it is neither below 0 nor above 7, so it would pass the range test
    // further down and reach the cast to int.
    if (!stored || !std::isfinite(*stored)) return 0;
    // a fraction is cut (4.7 is step 4); outside 0-7 the value names no step of any tutorial and
    // reads as 0, as on a first launch
    const double v = std::trunc(*stored);
    // Tested before the cast, since converting a double that int cannot hold is undefined. 7.9 was
    // cut to 7 and stays 7; 8 gives 0; -0.5 was cut to -0.0, which is not below 0, and the cast
    // makes it 0 as well.
    if (v < 0 || v > 7) return 0;
    return static_cast<int>(v);
}

std::string ingamemenuscreens::shareText(double total, double levelNumber) {
    // Writes the whole part only: 1234.9 gives "1234". std::to_string on the double itself would
    // print six decimals.
    auto whole = [](double v) {
        // NaN and the infinities have no whole part to convert, so they show as 0 in the text.
        if (!std::isfinite(v)) return std::string("0");
        return std::to_string(static_cast<long long>(std::trunc(v)));
    };
    return "Hey bet you can't beat my score: " + whole(total) + " on level: " + whole(levelNumber) + " #Orvellion";
}

// ---------------------------------------------------------------- creation

ingamemenuscreens::ingamemenuscreens(PlayField& field, CloseButton& close) : field_(field), close_(close) {
    // The field and the close button are kept as references, and the destructor still calls the
    // field, so the field has to outlive the overlay.
    LiveScreens<ingamemenuscreens>::add(this);
    // The action captures the close button alone, so it holds no pointer to this overlay that
    // could go stale.
    close_.setBase([&close] { closeLeavesLevel(close, "animationout"); });
    field_.attachOverlay(*this);
    setName("ingamemenuscreens");
    // Needed before the first drawing: drawPanels() hangs these labels on the booster buttons and
    // does not create them.
    ensureCountLabels();
    registerRoutes();
}

ingamemenuscreens::~ingamemenuscreens() {
    // Undoes the constructor's add() and attachOverlay(), so that neither the list nor the field
    // goes on pointing at a destroyed overlay.
    LiveScreens<ingamemenuscreens>::remove(this);
    field_.detachOverlay(*this);
    // Calls and tweens are cleared through the engine only while its loop exists. The delayed
    // calls made with `this` as owner end here, among them the freeze, the card step and the steps
    // of the movement tutorial, so none of them runs on a destroyed overlay.
    if (eng::Loop::exists()) {
        eng::killDelayedCallsOf(this);
        eng::killTweensOf(&stepClock_);
    }
    pendingFreeze_.kill();
}

// Gives the slots and not the labels, so that ensureCountLabels() can fill an empty one. k counts
// from 1: booster 2 sits at index 1 of both arrays. Entry 0 is the label of the panel button and
// entry 1 that of the in-play button; drawPanels() relies on this order.
std::array<std::unique_ptr<eng::TextField>*, 2> ingamemenuscreens::countLabels(int k) {
    auto& m = state;
    if (boosterOf(k)) {
        const auto i = static_cast<std::size_t>(k - 1);
        return {&m.boosterquantity[i], &m.activateboosterquantity[i]};
    }
    // A number without a booster still gets pointers to a real slot, one that holds null. A caller
    // may dereference the slot but has to test what is in it. The slot is static because its
    // address leaves the function.
    static std::unique_ptr<eng::TextField> none;
    eng::log::error("overlay: booster {} has no count labels", k);
    return {&none, &none};
}

// Can run again without making a second label: only an empty slot gets a new one, with the current
// stock as its first text. A label that is already there keeps its text and place.
void ingamemenuscreens::ensureCountLabels() {
    const Savegame& so = ingame::so();
    for (int k = 1; k <= kBoosterCount; ++k) {
        const double count = so.stock(*boosterOf(k));
        const auto labels = countLabels(k);
        for (auto* slot : labels) {
            if (!*slot) {
                *slot = std::make_unique<eng::TextField>(45.4, 43.55, igm::countText(count), Assets::kFontName, 15,
                                                         0xFFFFFF);
                (*slot)->setPosition(41.45, -8);
                (*slot)->setTouchable(false);
            }
        }
        // Plain pointers for the setters below. They hold only while the labels stay in their
        // slots, so code that replaces a label has to run this method again.
        eng::TextField* p = labels[0]->get();
        eng::TextField* a = labels[1]->get();
        // The setter captures the label and not the overlay, and it replaces the one stored before
        // for this booster. The index counts from 0, hence k - 1.
        Savegame::state.setBoosterquantityText[static_cast<std::size_t>(k - 1)] = [p](const std::string& t) {
            p->setText(t);
        };
        Savegame::state.setActivateboosterquantityText[static_cast<std::size_t>(k - 1)] = [a](const std::string& t) {
            a->setText(t);
        };
    }
}

void ingamemenuscreens::registerRoutes() {
    Router& r = router();
    auto reg = [&](const char* name, void (ingamemenuscreens::*fn)()) {
        // The route holds a weak reference and casts it at each call. If that yields no overlay,
        // the pointer is null and the route does nothing. `fn` is captured by value because the
        // lambda outlives this call.
        r.registerMethod("ingamemenuscreens", name, [ref = weakRef(), fn] {
            if (auto* o = dynamic_cast<ingamemenuscreens*>(ref.get())) (o->*fn)();
        });
    };
    // The strings are the keys by which the methods are found, with their own mix of capitals.
    // Renaming a method must leave its string alone, or whoever uses the old name no longer
    // reaches it. A method registered here takes no arguments and returns nothing.
    reg("initialize", &ingamemenuscreens::initialize);
    reg("disposeTemporarily", &ingamemenuscreens::disposeTemporarily);
    reg("levelobjective1", &ingamemenuscreens::levelobjective1);
    reg("levelposdeathhit", &ingamemenuscreens::levelposdeathhit);
    reg("levelpos", &ingamemenuscreens::levelpos);
    reg("animationin1", &ingamemenuscreens::animationin1);
    reg("animationin3", &ingamemenuscreens::animationin3);
    reg("animationpurchase", &ingamemenuscreens::animationpurchase);
    reg("animationout1", &ingamemenuscreens::animationout1);
    reg("levelstartandboostfalse", &ingamemenuscreens::levelstartandboostfalse);
    reg("levelstartandboosttrue", &ingamemenuscreens::levelstartandboosttrue);
    reg("gamepaused", &ingamemenuscreens::gamepaused);
    reg("Resume", &ingamemenuscreens::Resume);
    reg("pauseall", &ingamemenuscreens::pauseall);
    reg("pauseallfromseven", &ingamemenuscreens::pauseallfromseven);
    reg("timebonusTweenplay", &ingamemenuscreens::timebonusTweenplay);
    reg("timebonusTweenpause", &ingamemenuscreens::timebonusTweenpause);
    reg("activatelevel", &ingamemenuscreens::activatelevel);
    reg("Rewardedone", &ingamemenuscreens::Rewardedone);
    reg("Rewardedthree", &ingamemenuscreens::Rewardedthree);
    reg("buyandactivetrue", &ingamemenuscreens::buyandactivetrue);
    reg("buyboostalphaandwidth0", &ingamemenuscreens::buyboostalphaandwidth0);
    reg("buyboostwidth0", &ingamemenuscreens::buyboostwidth0);
    reg("buyboostxy", &ingamemenuscreens::buyboostxy);
    reg("tutAni", &ingamemenuscreens::tutAni);
    reg("removeleftsidetut", &ingamemenuscreens::removeleftsidetut);
    reg("removerightsidetut", &ingamemenuscreens::removerightsidetut);
    reg("deathblocktut", &ingamemenuscreens::deathblocktut);
    reg("diamondblocktut", &ingamemenuscreens::diamondblocktut);
    reg("speciallockblocktut", &ingamemenuscreens::speciallockblocktut);
    reg("deathballtut", &ingamemenuscreens::deathballtut);
}

void ingamemenuscreens::send(const std::string& id) {
    // Recorded before it is handled, so an id sent while this one is being handled stands after it
    // in sent_.
    sent_.push_back(id);
    navigate(this, id);
}

void ingamemenuscreens::onAddedToStage() { drawScreen(); }

void ingamemenuscreens::drawScreen() {
    // Makes the drawing happen once: when the overlay leaves the stage and is added again, no
    // second set of objects is built and no second listener answers the same tap.
    if (drawn_) return;
    drawn_ = true;
    drawObjects();
    // Has to follow drawObjects(): it walks the finished text fields and passes over those that
    // are still null.
    setFormats();
    readTutorialCounter();
    addEventListener(eng::EventType::Triggered, this, &ingamemenuscreens::buttons);
}

void ingamemenuscreens::readTutorialCounter() {
    const auto rec = eng::LocalStore::open("savedtutorialtest0.1");
    const auto v = rec.value();
    const int c = tutorialCounterOf(v);
    // The accepted step is compared with the whole part of the stored value to see whether that
    // was refused. 4.7 gives 4 and 4, no warning; 9 gives 0 and 9, a warning. NaN is unequal to
    // any number and warns too, while an empty store stays silent.
    if (v && static_cast<double>(c) != std::trunc(*v))
        eng::log::warn("tutorial counter: stored value {} is not a step 0-7; read as 0", *v);
    // levelpos(), tutlevelpos() and the card flows branch on this number, so a refused value sends
    // the player back to the beginning of the tutorials.
    state.tutorialcheck = c;
}

// Only shows the overlay. disposeTemporarily() hides it without destroying its objects, so nothing
// has to be built again here.
void ingamemenuscreens::initialize() { setVisible(true); }

void ingamemenuscreens::disposeTemporarily() {
    // leaving the level ends every flow of it: no freeze of it may fire in the menus
    cancelPendingFreeze();
    // cardComes() leaves a card waiting for 0.6 s; if the level is left within that time, the card
    // would otherwise still open.
    cardStep_.kill();
    setVisible(false);
}

// ---------------------------------------------------------------- drawing

void ingamemenuscreens::drawObjects() {
    using namespace igm;

    // the field's edge emitters, the pause button, the field's trails, bursts, score pops and
    // balls, the movement tutorial's graphics, the field's switch and key signs
    field_.buildPiecesIn(
        *this,
        [this] {
            // Built inside the field's callback and not with the panels, so that it takes its
            // place among the field's pieces and the dimmer added later lies above it.
            parts_.pauseBtn = build::button(
                {.picture = "pausebtn", .at = igm::kPauseParked, .size = {65, 70.15}, .name = "pausebtn"});
            addChild(parts_.pauseBtn.get());
        },
        [this] { drawTutorialGraphics(); });

    // dimmer under the panels
    parts_.square = dimmer();
    // Children added later are drawn on top, so the place of this call matters: the dimmer covers
    // the field's pieces and is itself covered by what drawPanels() adds.
    addChild(parts_.square.get());

    drawPanels();
}

void ingamemenuscreens::drawTutorialGraphics() {
    using namespace igm;
    // The nine lines stand 40 apart, 113 + 8 * 40 = 433, and grow to a height of 32, which leaves
    // gaps of 8 between them.
    const double lineY[9] = {113, 153, 193, 233, 273, 313, 353, 393, 433};
    for (int i = 0; i < 9; ++i) {
        lines_[i] =
            build::picture({.name = "split", .at = {400, lineY[i]}, .size = {10, 32}, .alpha = 0, .touchable = false});
        // With the pivot in the middle, the growth from 0 to 10 by 32 in tutAni() spreads evenly
        // around x 400 and the line's own y. tutpart2() shrinks the line to the same point.
        lines_[i]->alignPivot();
        lines_[i]->setWidth(0);
        lines_[i]->setHeight(0);
        lines_[i]->setVisible(false);
        addChild(lines_[i].get());
    }
    // Both circles wait left of the stage, transparent and tiny. tutAni() moves them to their
    // halves, x 197.95 and 601.4, and Tutorial() then sets their size to 0 and their alpha to 1
    // before each pulse.
    leftcircle_ =
        build::picture({.name = "hold", .at = {-149.2, 242.3}, .size = {1, 1}, .alpha = 0, .touchable = false});
    rightcircle_ =
        build::picture({.name = "hold", .at = {-149.2, 242.3}, .size = {1, 1}, .alpha = 0, .touchable = false});
    for (auto* c : {leftcircle_.get(), rightcircle_.get()}) {
        c->alignPivot();
        addChild(c);
    }
    fingerleft_ =
        build::picture({.name = "touch", .at = {-217.05, 231}, .size = {80, 107}, .alpha = 0, .touchable = false});
    fingerleft_->setVisible(false);
    addChild(fingerleft_.get());
    fingerright_ =
        build::picture({.name = "touch", .at = {993.1, 231}, .size = {80.2, 107}, .alpha = 0, .touchable = false});
    // Mirrors the hand for the right half. The minus in front of fabs() gives a negative scale
    // whatever sign it had. The targets in tutAni(), 130.1 and 669.8, lie about 270 to either side
    // of x 400, so the two fingers mirror each other.
    fingerright_->setScaleX(-std::fabs(fingerright_->scaleX()));
    fingerright_->setVisible(false);
    addChild(fingerright_.get());
}

void ingamemenuscreens::drawPanels() {
    using namespace igm;

    // level-start panel
    parts_.levelstartscreen = build::picture(
        {.name = "boostmenu", .at = kPanelParked, .size = {346.5, 386.85}, .alpha = 0, .touchable = false});
    parts_.levelstartscreendent =
        build::picture({.name = "dent2", .at = kDentParked, .size = {211.95, 111.85}, .alpha = 0, .touchable = false});
    addChild(parts_.levelstartscreen.get());
    addChild(parts_.levelstartscreendent.get());
    levelstartBtn_ = build::button({.picture = "greenbtn", .at = {0, 0}, .size = {166.1, 58}, .name = "greenbtn"});
    centre(levelstartBtn_.get(), kPlayParked.x, kPlayParked.y);
    levelstartBtn_->setAlpha(0);
    parts_.playbtntext =
        build::text({.text = "Play!", .box = {kPlayCaptionW, kPlayCaptionH}, .fontSize = 35, .at = {50, 0}});
    // Kept on one line: the caption shares the button with the heart and its number.
    parts_.playbtntext->setWordWrap(false);
    heart_ = build::picture({.name = "heart", .at = {10, 8}, .size = {43.9, 38.95}, .touchable = false});
    playhearttext_ = build::text({.text = "1", .box = {45.2, 32.3}, .fontSize = 20, .at = {10, 13}});
    // As children of the button's overlay, the caption, the heart and the number move and fade
    // with the button, so a flow has to animate only the button.
    levelstartBtn_->overlay().addChild(parts_.playbtntext.get());
    levelstartBtn_->overlay().addChild(heart_.get());
    levelstartBtn_->overlay().addChild(playhearttext_.get());
    addChild(levelstartBtn_.get());
    parts_.leveltext =
        build::text({.text = "Level 1", .box = {160.9, 60.9}, .fontSize = 45, .at = kTitleParked, .alpha = 0});
    parts_.currentlevelscore =
        build::text({.text = "0", .box = {132.9, 58.9}, .fontSize = 25, .at = kScoreParked, .alpha = 0});
    parts_.currentlevelscoretext =
        build::text({.text = "Level Score:", .box = {132.9, 58.9}, .fontSize = 25, .at = kScoreParked, .alpha = 0});
    parts_.currentlevelscoretext->setWordWrap(false);  // a label of one line, smaller rather than broken
    addChild(parts_.leveltext.get());
    addChild(parts_.currentlevelscore.get());
    addChild(parts_.currentlevelscoretext.get());

    // second dimmer
    parts_.square1 = dimmer();
    // Added after the level-start panel and before the tutorial texts, so it can cover that panel
    // while the texts, Continue and the pause menu stay above it.
    addChild(parts_.square1.get());

    // tutorial texts and Continue
    parts_.tutorialtext1 = build::text({.text = "Tap and hold to move Ball left",
                                        .box = {256.1, 28.4},
                                        .fontSize = 20,
                                        .at = {75.45, 144.2},
                                        .alpha = 0});
    parts_.tutorialtext2 = build::text({.text = "Tap and hold to move Ball right",
                                        .box = {256.1, 28.49},
                                        .fontSize = 20,
                                        .at = {470, 144.2},
                                        .alpha = 0});
    for (auto* t : {parts_.tutorialtext1.get(), parts_.tutorialtext2.get()}) {
        // Starts without size as well as without alpha, because tutAni() grows the text to 256.1
        // by 28.4. A flow that shows one of these fields has to give it a size, as the cards do.
        t->setWidth(0);
        t->setHeight(0);
        t->setBalanced(true);  // a line given two lines leaves no word alone on the second
        addChild(t);
    }
    parts_.continueBtn = build::button({.picture = "greenbtn",
                                        .caption = "Continue",
                                        .fontSize = 34,
                                        .at = {0, 0},
                                        .size = {128.2, 44.7},
                                        .name = "greenbtn"});
    centre(parts_.continueBtn.get(), 723.5, 445.05);
    parts_.continueBtn->setAlpha(0);
    // continueIn() turns touches on when a card is up. continueTapped() tests the same flag and
    // clears it, so a tap with no card showing, or a second tap on the same card, does nothing.
    parts_.continueBtn->setTouchable(false);
    addChild(parts_.continueBtn.get());

    // pause menu and confirmations
    pause_.pauseMenu =
        build::picture({.name = "orange-big-box", .at = {-593, 200}, .size = {479.25, 366.95}, .touchable = false});
    pause_.pauseMenudent =
        build::picture({.name = "dent2", .at = {-593, 200}, .size = {395.8, 279.05}, .touchable = false});
    pause_.pausetext = build::text({.text = "Paused", .box = {134, 52}, .fontSize = 40, .at = {-314, 192.85}});
    // The element type is written out because the list mixes pictures and a text field, whose
    // different pointer types would leave nothing to deduce.
    for (auto* o : std::initializer_list<eng::DisplayObject*>{pause_.pauseMenu.get(), pause_.pauseMenudent.get(),
                                                              pause_.pausetext.get()}) {
        o->setVisible(false);
        addChild(o);
    }
    pause_.resumeBtn = build::button(
        {.picture = "resumebtn", .at = kPauseMenuButtonsParked, .size = {92.7, 97.6}, .name = "resumebtn"});
    pause_.homeBtn =
        build::button({.picture = "homebtn", .at = kPauseMenuButtonsParked, .size = {92.7, 97.6}, .name = "homebtn"});
    pause_.restartBtn1 = build::button({.picture = "redbtn",
                                        .caption = "Restart",
                                        .fontSize = 55,
                                        .at = {325.8, -106.75},
                                        .size = {147.6, 51.2},
                                        .name = "redbtn"});
    pause_.homeBtn1 = build::button({.picture = "redbtn",
                                     .caption = "End Game",
                                     .fontSize = 30,
                                     .at = {325.8, -106.75},
                                     .size = {142, 49.6},
                                     .name = "redbtn"});
    pause_.playonBtn = build::button({.picture = "greenbtn",
                                      .caption = "Play on",
                                      .fontSize = 35,
                                      .at = {325.8, -106.75},
                                      .size = {147.6, 51.2},
                                      .name = "greenbtn"});
    pause_.restartBtn = build::button(
        {.picture = "restartbtn", .at = kPauseMenuButtonsParked, .size = {92.7, 97.6}, .name = "restartbtn"});
    resumetext_ = build::text({.text = "Resume", .box = {104, 22.3}, .fontSize = 15, .at = {-3, 100.9}});
    hometext_ = build::text({.text = "Home", .box = {104, 22.3}, .fontSize = 15, .at = {-3, 100.9}});
    restarttext_ = build::text({.text = "Restart", .box = {104, 22.3}, .fontSize = 15, .at = {-3, 100.9}});
    pause_.resumeBtn->overlay().addChild(resumetext_.get());
    pause_.homeBtn->overlay().addChild(hometext_.get());
    pause_.restartBtn->overlay().addChild(restarttext_.get());
    // Hidden until the pause flows show them. Adding them after the pause box puts them in front
    // of it.
    for (auto* b : {pause_.resumeBtn.get(), pause_.homeBtn.get(), pause_.restartBtn1.get(), pause_.homeBtn1.get(),
                    pause_.playonBtn.get(), pause_.restartBtn.get()}) {
        b->setVisible(false);
        addChild(b);
    }

    // level-complete box and title, Activate, confirmation texts
    parts_.levelcompletescreen = build::picture(
        {.name = "orange-big-box", .at = {151.15, -371}, .size = {479.25, 366.95}, .alpha = 0, .touchable = false});
    parts_.levelcompletescreentext = build::picture(
        {.name = "levelcompletetext", .at = {216.75, -340}, .size = {246.45, 96.2}, .alpha = 0, .touchable = false});
    addChild(parts_.levelcompletescreen.get());
    addChild(parts_.levelcompletescreentext.get());
    parts_.activateBtn = build::button({.picture = "sharbtn",
                                        .caption = "Activate",
                                        .fontSize = 45,
                                        .at = kActivateRest,
                                        .size = {-1, 41.2},
                                        .name = "sharbtn"});
    // The button is kept unseen by its zero width and not by alpha, so a flow that shows it has to
    // give it a width.
    parts_.activateBtn->setWidth(0);
    addChild(parts_.activateBtn.get());
    pause_.quit = build::text({.text = "Quit Level?", .box = {205.45, 58.9}, .fontSize = 45, .at = {142, -500}});
    pause_.quitinfo =
        build::text({.text = "You will lose a life", .box = {361.4, 58.9}, .fontSize = 45, .at = {142, -500}});
    pause_.restart = build::text({.text = "Restart Level?", .box = {253.95, 58.9}, .fontSize = 45, .at = {142, -500}});
    for (auto* t : {pause_.quit.get(), pause_.quitinfo.get(), pause_.restart.get()}) addChild(t);

    // booster pictures
    auto boosterPicture = [](Booster b) {
        // The height comes from the booster's row while the width is 130 for each of them, so
        // pictures of different proportions keep their shape.
        const BoosterRow& r = boosterRow(b);
        return build::picture(
            {.name = r.picture, .at = {0, 0}, .size = {130, r.pictureHeight}, .alpha = 0, .touchable = false});
    };
    // Filled through boosterIndex() and not by position in kBoosters, so the place in the array
    // depends on the booster and not on the order of that table's rows.
    for (const BoosterRow& r : kBoosters) parts_.boosterimgs[boosterIndex(r.booster)] = boosterPicture(r.booster);
    for (auto* p : parts_.boosterPictures()) {
        // With the pivot in the middle, a picture that gains width opens to both sides of x
        // 388.95. Only the width is set to 0 below; the height stays as built.
        p->alignPivot();
        p->setPosition(388.95, 279.15);
        p->setWidth(0);
        addChild(p);
    }

    // in-play booster buttons
    auto boosterButton = [](Booster b, eng::Point at) {
        const char* picture = boosterRow(b).button;
        return build::button({.picture = picture, .at = at, .size = {76.95, 80.55}, .name = picture});
    };
    for (const BoosterRow& r : kBoosters)
        parts_.activateboosterBtns[boosterIndex(r.booster)] = boosterButton(r.booster, kInplayAtLevelStart);
    {
        // Fetched after the loop above has filled the buttons: the array holds plain pointers,
        // which would be null if taken earlier.
        const auto inplay = parts_.inplayButtons();
        for (int k = 1; k <= kBoosterCount; ++k) {
            eng::Button* b = inplay[static_cast<std::size_t>(k - 1)];
            // Entry 1 is the in-play label. Hanging it on the button's overlay makes it follow the
            // button's pulse and fade.
            b->overlay().addChild(countLabels(k)[1]->get());
            b->setVisible(false);
            b->setTouchable(false);
            addChild(b);
        }
    }

    // booster name and "+3"
    parts_.plus3text =
        build::text({.text = "+3", .box = {31.8, 34.45}, .fontSize = 25, .at = {343, -197.05}, .alpha = 0});
    // The field needs some name to be built with; it is transparent at this point, so Steel's name
    // is not seen.
    parts_.boosttext = build::text({.text = boosterRow(Booster::Steel).name,
                                    .box = {184.45, 58.9},
                                    .fontSize = 45,
                                    .at = {343, -197.05},
                                    .alpha = 0});
    addChild(parts_.plus3text.get());
    addChild(parts_.boosttext.get());

    // level-complete texts and buttons, "Get Ready!"
    parts_.shareBtn = build::button({.picture = "sharbtn",
                                     .caption = "Share",
                                     .fontSize = 35,
                                     .at = {325.8, -56.75},
                                     .size = {147.6, 51.2},
                                     .name = "sharbtn"});
    parts_.shareBtn->setAlpha(0);
    parts_.shareBtn->setVisible(false);
    parts_.shareBtn->setTouchable(false);
    addChild(parts_.shareBtn.get());
    parts_.levelscore =
        build::text({.text = "Level Score", .box = {170.05, 46.7}, .fontSize = 35, .at = {174.95, -207.2}, .alpha = 0});
    parts_.bonusscore =
        build::text({.text = "Bonus Score", .box = {185.5, 46.7}, .fontSize = 35, .at = {174.95, -160.5}, .alpha = 0});
    parts_.totalscore =
        build::text({.text = "Total Score", .box = {170.05, 46.7}, .fontSize = 35, .at = {174.95, -113.8}, .alpha = 0});
    for (auto* t : {parts_.levelscore.get(), parts_.bonusscore.get(), parts_.totalscore.get()}) addChild(t);
    parts_.getreadytext =
        build::text({.text = "Get Ready!", .box = {293.7, 52.8}, .fontSize = 40, .at = {260, 161.85}, .alpha = 0});
    addChild(parts_.getreadytext.get());
    parts_.levelscorenum =
        build::text({.text = "0", .box = {170.05, 46.7}, .fontSize = 35, .at = {459.55, -207.2}, .alpha = 0});
    parts_.bonusscorenum =
        build::text({.text = "0", .box = {170.05, 46.7}, .fontSize = 35, .at = {459.55, -160.5}, .alpha = 0});
    parts_.totalscorenum =
        build::text({.text = "0", .box = {170.05, 46.7}, .fontSize = 35, .at = {459.55, -113.8}, .alpha = 0});
    for (auto* t : {parts_.levelscorenum.get(), parts_.bonusscorenum.get(), parts_.totalscorenum.get()}) addChild(t);
    parts_.nextlevelBtn =
        build::button({.picture = "next-level", .at = {0, 0}, .size = {80, 80}, .name = "next-level"});
    centre(parts_.nextlevelBtn.get(), 552.6, -203.55);
    parts_.nextlevelBtn->setAlpha(0);
    parts_.nextlevelBtn->setTouchable(false);
    addChild(parts_.nextlevelBtn.get());

    // panel booster buttons and locks
    for (const BoosterRow& r : kBoosters)
        parts_.boosterBtns[boosterIndex(r.booster)] = boosterButton(r.booster, {0, 0});
    const auto slots = parts_.panelBoosters();
    for (int k = 0; k < kBoosterCount; ++k) {
        // k counts from 0 here and countLabels() from 1: slot 0 takes the panel label of booster
        // 1. panelBoosters() must list the boosters by number, since tap() reads the number of a
        // tapped button from the same position.
        slots[k]->overlay().addChild(countLabels(k + 1)[0]->get());
        centre(slots[k], kBoosterX[k], kBoosterParkedY);
        slots[k]->setAlpha(0);
        slots[k]->setTouchable(false);
        addChild(slots[k]);
    }
    for (std::size_t k = 0; k < parts_.boosterlocks.size(); ++k)
        parts_.boosterlocks[k] = build::picture({.name = "lockboost",
                                                 .at = {kLockX[k], kLockParkedY},
                                                 .size = {76.95, 80.55},
                                                 .alpha = 0,
                                                 .touchable = false});
    // Added after the panel buttons, so that a lock is drawn over the booster it covers. The locks
    // are built untouchable.
    for (auto* l : parts_.locks()) addChild(l);

    // buy button with its diamond
    buyboostBtn_ = build::button({.picture = "greenbtn",
                                  .caption = "15",
                                  .fontSize = kBuyCaptionSize,
                                  .at = {0, 0},
                                  .size = {118.7, 41.2},
                                  .name = "greenbtn"});
    centre(buyboostBtn_.get(), 316.8, 409.35);
    // Zero width keeps the button unseen, and the diamond on it is hidden separately below. A flow
    // that opens the button has to bring back both.
    buyboostBtn_->setWidth(0);
    buydiamond1_ = build::picture({.name = "diamond", .at = {70.5, 3}, .size = {40.8, 33.8}, .touchable = false});
    buydiamond1_->setVisible(false);
    buyboostBtn_->overlay().addChild(buydiamond1_.get());
    addChild(buyboostBtn_.get());
}

void ingamemenuscreens::setFormats() {
    // Comes first because the names set below refer to the font that this call registers.
    Assets::getFont();
    // The formats were given with each text field; only the font name is set again here, once
    // the font is registered, so that every field draws with it (the field's pieces take it as
    // they are built).
    for (eng::TextField* t : {parts_.getreadytext.get(),
                              parts_.playbtntext.get(),
                              playhearttext_.get(),
                              parts_.leveltext.get(),
                              parts_.currentlevelscore.get(),
                              parts_.currentlevelscoretext.get(),
                              parts_.tutorialtext1.get(),
                              parts_.tutorialtext2.get(),
                              pause_.pausetext.get(),
                              pause_.quit.get(),
                              pause_.quitinfo.get(),
                              pause_.restart.get(),
                              parts_.plus3text.get(),
                              parts_.boosttext.get(),
                              parts_.levelscore.get(),
                              parts_.bonusscore.get(),
                              parts_.totalscore.get(),
                              parts_.levelscorenum.get(),
                              parts_.bonusscorenum.get(),
                              parts_.totalscorenum.get(),
                              resumetext_.get(),
                              hometext_.get(),
                              restarttext_.get()})
        if (t) t->setFontName(Assets::kFontName);
    // These labels were made in the constructor, before the font call above, so they need the name
    // again like the other fields.
    for (int k = 1; k <= kBoosterCount; ++k)
        for (auto* label : countLabels(k))
            if (*label) (*label)->setFontName(Assets::kFontName);
}

// ---------------------------------------------------------------- taps

void ingamemenuscreens::buttons(eng::Event& e) {
    // One listener on the overlay serves the buttons inside it; the event's target says which one
    // was tapped. A target that is no display object gives null and is ignored.
    auto* target = dynamic_cast<eng::DisplayObject*>(e.target());
    if (target) tap(target);
}

namespace {
// The number of the booster (1-3) whose button `b` is, or 0.
int numberIn(const std::array<eng::Button*, kBoosterCount>& buttons, const eng::DisplayObject* b) {
    // Compares addresses: a match at position 1 gives booster 2. The result 0 is kept for "none",
    // so tap() can use the number directly as a condition.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == b) return static_cast<int>(i) + 1;
    return 0;
}
}  // namespace

void ingamemenuscreens::tap(eng::DisplayObject* b) {
    // Has to come before the comparisons: a null `b` would equal the pointer of a button that is
    // not built yet and start its flow.
    if (!b) return;
    if (b == parts_.pauseBtn.get()) {
        gamepaused();
        send("menubutton");
    } else if (b == pause_.resumeBtn.get()) {
        Resume();
    } else if (b == pause_.homeBtn.get()) {
        homeTapped();
    } else if (b == pause_.playonBtn.get()) {
        playonTapped();
    } else if (b == pause_.homeBtn1.get()) {
        endGameTapped();
    } else if (b == pause_.restartBtn.get()) {
        restartTapped();
    } else if (b == pause_.restartBtn1.get()) {
        restartConfirmed();
    } else if (b == parts_.nextlevelBtn.get()) {
        nextlevelTapped();
    } else if (b == parts_.shareBtn.get()) {
        shareTapped();
    } else if (b == levelstartBtn_.get()) {
        playTapped();
    } else if (const int inplay = numberIn(parts_.inplayButtons(), b)) {
        // The number was found and tested in the condition above, so it is at least 1 here.
        // In-play and panel buttons of one booster are different objects and lead to different
        // flows.
        activateboosterTapped(inplay);
    } else if (const int slot = numberIn(parts_.panelBoosters(), b)) {
        boosterSlotTapped(slot);
    } else if (b == buyboostBtn_.get()) {
        buyTapped();
    } else if (b == parts_.activateBtn.get()) {
        activateTapped();
    } else if (b == parts_.continueBtn.get()) {
        continueTapped();
    } else {
        // A tap on some other object is not an error; it leaves a debug line and changes nothing.
        eng::log::debug("overlay: tap on {} has no flow", b->name());
    }
}

// ---------------------------------------------------------------- ball start

void ingamemenuscreens::launchBall(Launch how, const BallStartPlace& row) {
    // The common end of the ball starts: the field places the ball and the skullballs as `how`
    // asks and gets myFunction() as its callback, which brings steering and play back.
    field_.launch(how, row.ball, row.skullballs, igm::safe(this, [](ingamemenuscreens* o) { o->myFunction(); }));
}

void ingamemenuscreens::levelpos() {
    // The level index counts from 0 and is used for the start table as it is; only messages and
    // the file speak of level numbers.
    const int lv = field_.levelIndex();
    // a start of play ends any freeze a left flow still had pending
    cancelPendingFreeze();
    // Holds for level indexes 15 to 29, that is levels 16 to 30, and only while `rewarded` is 0.
    if (lv > 14 && lv < 30 && rewarded == 0) send("blocktopleft");

    // Both conditions must hold: with thelevel below 1, a counter of 0 to 2 takes the tutorial
    // start and 3 already the ordinary one. The start table is not consulted here; the launch gets
    // a default place.
    if (igm::so().thelevel() < 1 && state.tutorialcheck < 3) {
        // movement tutorial: the ball shows at once, the bar stands full
        launchBall(Launch::MovementTutorial, BallStartPlace{});
        return;
    }
    // every other start, level 1 included whatever thelevel and tutorialcheck hold
    launchBall(Launch::LevelStart, ballStartOf(lv));
}

void ingamemenuscreens::tutlevelpos() {
    // resumeFromCard() tests the same condition before calling this and otherwise calls
    // myFunction(). The two tests must stay alike: if this one refused where the other let
    // through, no ball would be launched and play would not resume.
    if (igm::so().thelevel() > 1 || state.tutorialcheck > 3) {
        cancelPendingFreeze();
        launchBall(Launch::TutorialOver, BallStartPlace{});
    }
}

void ingamemenuscreens::levelposdeathhit() {
    cancelPendingFreeze();
    // Uses the same start place as levelpos() but without its tutorial branch and without
    // "blocktopleft", which belong to a start of the level.
    launchBall(Launch::AfterLoss, ballStartOf(field_.levelIndex()));
}

// Reached as the callback of a launch, and directly from resumeFromCard() when a card closes
// without a new launch.
void ingamemenuscreens::myFunction() {
    // key steering comes back with every start of play (a lost ball took it away)
    send("addcontrolls");
    send("myfunction");
}

void ingamemenuscreens::addcontroll() { send("addcontrolls"); }

void ingamemenuscreens::pausevis() {
    // Gives back touches only; the alpha is left to the flow that dimmed the button.
    if (auto* p = parts_.pauseBtn.get()) p->setTouchable(true);
}

// ---------------------------------------------------------------- deferred freeze

void ingamemenuscreens::schedulePauseall(double seconds) {
    // At most one freeze waits at a time, and the latest request counts: a 0.5 s request made
    // while a 2 s one is pending replaces it. Without this kill, the older call would still fire
    // and could no longer be cancelled through pendingFreeze_.
    pendingFreeze_.kill();
    pendingFreeze_ = eng::delayedCall(seconds, igm::safe(this, [](ingamemenuscreens* o) { o->pauseall(); }), this);
}

// Stops only a freeze that has not fired. It neither resumes a frozen engine nor resets
// pauseallnum; resumeFromCard() does both itself.
void ingamemenuscreens::cancelPendingFreeze() { pendingFreeze_.kill(); }

void ingamemenuscreens::pauseall() {
    // The number is checked when the call fires and not when it is scheduled. Whoever wants the
    // freeze sets it to 1, and resumeFromCard() sets it to 0, after which a late call freezes
    // nothing. The close button below is handled whether or not the freeze took place.
    if (state.pauseallnum == 1) eng::pauseAll();
    if (state.boosterz >= 1 && state.boosterz <= 3)
        if (auto* c = closeButton()) c->setTouchable(true);
}

void ingamemenuscreens::pauseallfromseven() {
    // Without this, the call fired half a second later would find another number and leave the
    // engine running.
    state.pauseallnum = 1;
    schedulePauseall(0.5);
}

}  // namespace orv
