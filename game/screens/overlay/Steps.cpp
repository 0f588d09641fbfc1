// The steps the play field and the other screens take on the overlay's own pieces.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/GameContext.h"
#include "game/screens/LiveScreens.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/OverlayParts.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "services/Services.h"
#include "services/Social.h"

namespace orv {

using eng::Prop;
using namespace igm;

// Shows, hides, moves and fades the overlay's pieces for the result panel, the buttons, the dimmer
// and the level-start panel. The pieces live in the shared parts_ and are tested for null before
// use, so a step on an absent piece does nothing, and a step that reports bool returns false when
// its callback will not run. The small steps come first; the events further down, such as levelWon
// and livesOut, and the panel turns at the end are built from them. Tweens are started and not
// waited for, so delays set the order seen on screen. The panel steps also depend on the pivots:
// centre coordinates hold only after panelPiecesAtCentres, corner ones only after
// panelPiecesTopLeft.
ingamemenuscreens* ingamemenuscreens::live() { return LiveScreens<ingamemenuscreens>::first(); }

namespace {

// A button fades in and pulses between size 1 and (sx, sy).
void pulse(eng::DisplayObject* b, double sx, double sy) {
    // inplayButtonsPulse and boosterSlotPulse hand their pointers over unchecked and rely on this
    // test.
    if (!b) return;
    eng::tweenTo(b, 0.5, {{Prop::Alpha, 1}});
    // Repeat -1 with yoyo has no end of its own. The low end of the pulse is the scale the button
    // has when the tween starts, so it is size 1 only for a button at rest.
    eng::tweenTo(b, 0.5, {{Prop::ScaleX, sx}, {Prop::ScaleY, sy}}, {.repeat = -1, .yoyo = true});
}

}  // namespace

// ---- the result panel

void ingamemenuscreens::resultPanelIn(bool sharing) {
    // The next-level button takes no taps while the panel comes in; showNextLevelButton or
    // nextLevelButtonIn gives them back.
    auto& p = parts_;
    if (p.nextlevelBtn) p.nextlevelBtn->setTouchable(false);
    if (p.shareBtn) {
        // Without sharing the button is both hidden and untouchable, yet it still travels with the
        // rest below, so it stands in its place if it is shown later.
        p.shareBtn->setTouchable(sharing);
        p.shareBtn->setVisible(sharing);
    }
    // the score rows and the share button sit 35 lower, clear of the next-level button (552.6,
    // 193.5, pulsing to 90 x 90) that stands over the numbers' column
    struct Landing {
        // May be null; the loop below skips such an entry.
        eng::DisplayObject* obj;
        eng::Point at;
    };
    // Added to each row's base height: the level, bonus and total rows land at 235, 275 and 315,
    // and the share button at 365. A label and its number use the same sum, which keeps them on
    // one line.
    constexpr double kRowsDown = 35;
    const Landing landings[] = {
        {p.levelcompletescreen.get(), {208.5, 95}},      {p.levelcompletescreentext.get(), {262, 120}},
        {p.levelscore.get(), {270, 200 + kRowsDown}},    {p.bonusscore.get(), {270, 240 + kRowsDown}},
        {p.totalscore.get(), {270, 280 + kRowsDown}},    {p.levelscorenum.get(), {430, 200 + kRowsDown}},
        {p.bonusscorenum.get(), {430, 240 + kRowsDown}}, {p.totalscorenum.get(), {430, 280 + kRowsDown}},
        {p.shareBtn.get(), {420, 330 + kRowsDown}},
    };
    // All the pieces travel together for half a second from wherever they stand now, so they must
    // be parked before this call for the slide to be seen.
    for (const auto& l : landings)
        if (l.obj)
            eng::tweenTo(l.obj, 0.5, {{Prop::X, l.at.x}, {Prop::Y, l.at.y}, {Prop::Alpha, 1}},
                         {.ease = eng::ease::backInOut});
}

// Writes the three numbers as whole points. The cast drops the fraction instead of rounding, so
// 1249.9 shows as 1249.
void ingamemenuscreens::showTally(double level, double bonus, double total) {
    auto show = [](eng::TextField* t, double v) {
        if (t) t->setText(std::to_string(static_cast<long long>(v)));
    };
    show(parts_.levelscorenum.get(), level);
    show(parts_.bonusscorenum.get(), bonus);
    show(parts_.totalscorenum.get(), total);
}

// Changes the numbers' text only; position and alpha stay as they are.
void ingamemenuscreens::resultScoresToZero() {
    for (auto* t : {parts_.levelscorenum.get(), parts_.bonusscorenum.get(), parts_.totalscorenum.get()})
        if (t) t->setText("0");
}

// ---- the next-level button

void ingamemenuscreens::showNextLevelButton() {
    // Visibility and touch are switched together here and in hideNextLevelButton, so the two calls
    // undo each other. Neither touches size, alpha or place, which belong to nextLevelButtonIn.
    if (auto* n = parts_.nextlevelBtn.get()) {
        n->setVisible(true);
        n->setTouchable(true);
    }
}

void ingamemenuscreens::hideNextLevelButton() {
    if (auto* n = parts_.nextlevelBtn.get()) {
        n->setVisible(false);
        n->setTouchable(false);
    }
}

// Brings the button to its place beside the scores and then starts its pulse: 0.5 s of waiting and
// 0.6 s of travel, so the pulse begins about 1.1 s after the call. Taps are accepted from the
// start, while the button is still on its way.
void ingamemenuscreens::nextLevelButtonIn() {
    auto* b = parts_.nextlevelBtn.get();
    if (!b) return;
    b->setTouchable(true);
    // An entry left from an earlier call is stopped first; otherwise two of them would run on one
    // button and each would start a pulse at its end.
    nextButtonIn_.kill();
    nextButtonIn_ = eng::tweenTo(
        b, 0.6, {{Prop::Width, 80}, {Prop::Height, 80}, {Prop::Alpha, 1}, {Prop::X, 552.6}, {Prop::Y, 193.5}},
        {.delay = 0.5, .ease = eng::ease::backInOut, .onComplete = safe(this, [](ingamemenuscreens* o) {
                                                         // The overlay may be destroyed during the wait, so
                                                         // the callback goes through safe(), and the pulse
                                                         // looks the button up again instead of keeping its
                                                         // pointer.
                                                         o->nextLevelButtonPulse();
                                                     })});
}

// Swings between the 80 x 80 left by the entry tween and 90 x 90, 0.3 s each way. It works on
// width and height, not on scale as pulse() does, so it has to start after the entry has reached
// its size.
void ingamemenuscreens::nextLevelButtonPulse() {
    auto* b = parts_.nextlevelBtn.get();
    if (!b) return;
    eng::tweenTo(b, 0.3, {{Prop::Width, 90}, {Prop::Height, 90}}, {.repeat = -1, .yoyo = true});
}

// ---- "Get Ready!"

bool ingamemenuscreens::getReadyFlash(std::function<void()> shown, std::function<void()> gone) {
    // Fades the text in and out again with two tweens started together. The text is full at 0.2 s,
    // when shown runs; the fade out waits until 0.9 s and ends at 1.0 s, when gone runs.
    auto* t = parts_.getreadytext.get();
    // False tells the caller that neither callback will run, so whatever they were to carry on
    // must be done some other way.
    if (!t) return false;
    eng::tweenTo(t, 0.2, {{Prop::Alpha, 1}}, {.onComplete = std::move(shown)});
    eng::tweenTo(t, 0.1, {{Prop::Alpha, 0}}, {.delay = 0.9, .onComplete = std::move(gone)});
    return true;
}

// ---- the in-play booster buttons

eng::Button* ingamemenuscreens::inplayButton(int k) {
    // Buttons are numbered from 1, the array from 0: k = 3 gives entry 2, while 0 or 4 gives null.
    // The one-button steps below test the result, so a number out of range does nothing.
    return k >= 1 && k <= 3 ? parts_.inplayButtons()[k - 1] : nullptr;
}

std::array<eng::Button*, 3> ingamemenuscreens::liveInplayButtons() { return parts_.inplayButtons(); }

// Dims one button and takes it out of reach at once; inplayButtonBack is the reverse.
void ingamemenuscreens::inplayButtonSpent(int k) {
    if (auto* b = inplayButton(k)) {
        b->setAlpha(0.5);
        b->setTouchable(false);
    }
}

void ingamemenuscreens::inplayButtonBack(int k) {
    if (auto* b = inplayButton(k)) {
        b->setAlpha(1);
        b->setTouchable(true);
    }
}

// Only the look changes here: half alpha and normal size within 0.1 s. Whether the button takes
// taps is left as it was.
void ingamemenuscreens::inplayButtonSettles(int k) {
    if (auto* b = inplayButton(k)) eng::tweenTo(b, 0.1, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
}

void ingamemenuscreens::inplayButtonTakesTaps(int k) {
    if (auto* b = inplayButton(k)) b->setTouchable(true);
}

void ingamemenuscreens::inplayButtonsTakeTaps(bool on) {
    for (auto* b : liveInplayButtons())
        if (b) b->setTouchable(on);
}

// One step of the blink that warns of a booster's end. Each step fades to its alpha and its
// completion calls the next, so boosterEnding only has to start step 0. Steps 0 to 10 at 0.2 s
// each take 2.2 s, and the button reaches full alpha on the five even steps from 2 to 10.
void ingamemenuscreens::blinkStep(int k, int n) {
    // step 0 dims, then 0.5 and 1 by turns from step 1 to step 10
    static constexpr double kAlpha[11] = {0.5, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1};
    static constexpr double kBlinkStep = 0.2;
    auto* b = inplayButton(k);
    // Keeps n inside the 11 entries of kAlpha and ends the chain if the button is gone.
    if (n < 0 || n > 10 || !b) return;
    // Tested at every step, so a game stopped in the middle of the blink leaves the button dimmed.
    // No completion is set here, which ends the chain.
    if (state.Gamestopped == 1) {
        eng::tweenTo(b, kBlinkStep, {{Prop::Alpha, 0.5}});
        return;
    }
    eng::TweenVars vars;
    // Step 10 gets no completion: the chain stops there, with the button at full alpha.
    if (n < 10) vars.onComplete = ingame::guarded(this, [k, n](ingamemenuscreens* o) { o->blinkStep(k, n + 1); });
    eng::tweenTo(b, kBlinkStep, {{Prop::Alpha, kAlpha[n]}}, std::move(vars));
}

// The immediate form: out of reach and half seen with no fade, the scale untouched.
// inplayButtonsDimOut is the gradual one and also brings the size back to 1.
void ingamemenuscreens::inplayButtonsSpent() {
    for (auto* b : liveInplayButtons())
        if (b) b->setTouchable(false), b->setAlpha(0.5);
}

// Sets the resting look at once and leaves touch alone.
void ingamemenuscreens::inplayButtonsAtRest() {
    for (auto* b : liveInplayButtons())
        if (b) b->setAlpha(0.5), b->setScale(1);
}

void ingamemenuscreens::inplayButtonsDimOut() {
    for (auto* b : liveInplayButtons()) {
        if (!b) continue;
        b->setTouchable(false);
        eng::tweenTo(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
    }
}

// Alpha drops at once, so what the tween visibly does is bring a button caught in mid-pulse back
// to size 1.
void ingamemenuscreens::inplayButtonsDown() {
    for (auto* b : liveInplayButtons()) {
        if (!b) continue;
        b->setTouchable(false);
        b->setAlpha(0.5);
        eng::tweenTo(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::ScaleX, 1}, {Prop::ScaleY, 1}});
    }
}

// Leaves touch as it is; the caller decides separately whether the buttons can be tapped.
void ingamemenuscreens::inplayButtonsEase(double seconds) {
    for (auto* b : liveInplayButtons())
        if (b) eng::tweenTo(b, seconds, {{Prop::Alpha, 0.5}, {Prop::ScaleX, 1}, {Prop::ScaleY, 1}});
}

void ingamemenuscreens::inplayButtonsPulse(double sx, double sy) {
    for (auto* b : liveInplayButtons()) pulse(b, sx, sy);
}

// Puts all three at the corner, then picks one by its number. With on = 2, entry 1 is shown and
// slides from (680, -76) to (670, 1), while entries 0 and 2 are hidden. With on = 0 no button
// slides and each keeps the visibility it had.
void ingamemenuscreens::inplayButtonsAtLevelStart(int on) {
    const auto act = liveInplayButtons();
    for (auto* b : act) {
        if (!b) continue;
        b->setPosition(kInplayAtLevelStart.x, kInplayAtLevelStart.y);
        b->setAlpha(0.5);
    }
    if (on >= 1 && on <= 3) {
        for (int i = 0; i < 3; ++i)
            if (act[i]) act[i]->setVisible(i == on - 1);
        if (act[on - 1]) eng::tweenTo(act[on - 1], 0.3, {{Prop::X, 670}, {Prop::Y, 1}, {Prop::Alpha, 0.5}});
    }
}

void ingamemenuscreens::inplayButtonsUp(double delay) {
    for (auto* b : liveInplayButtons())
        if (b) eng::tweenTo(b, 0.3, {{Prop::X, kInplayParked.x}, {Prop::Y, kInplayParked.y}}, {.delay = delay});
}

// ---- the pause button

void ingamemenuscreens::pauseButtonTakesTaps(bool on) {
    if (auto* p = parts_.pauseBtn.get()) p->setTouchable(on);
}

// Moves the button only. levelStarting keeps it out of reach during the slide, and playRuns makes
// it tappable.
void ingamemenuscreens::pauseButtonSlidesIn() {
    if (auto* p = parts_.pauseBtn.get()) eng::tweenTo(p, 0.3, {{Prop::X, kPauseInPlay.x}, {Prop::Y, kPauseInPlay.y}});
}

// Waits 1.2 s and travels 0.3 s, the same timing levelLeaving gives the in-play buttons, so done
// runs 1.5 s after the call. On false, done is dropped without being run.
bool ingamemenuscreens::pauseButtonUp(std::function<void()> done) {
    auto* p = parts_.pauseBtn.get();
    if (!p) return false;
    eng::tweenTo(p, 0.3, {{Prop::X, kPauseParked.x}, {Prop::Y, kPauseParked.y}},
                 {.delay = 1.2, .onComplete = std::move(done)});
    return true;
}

// ---- the dimmer

namespace {

// The dimmer over the whole stage in `colour`, at full alpha.
void fillStage(eng::Image* sq, std::uint32_t colour) {
    // The same corner dimmer() gives the image. At 823 x 490 it reaches from -14 to 809 across and
    // from -9 to 481 down, a little past the stage on each side.
    sq->setPosition(-14, -9);
    sq->setColor(colour);
    sq->setAlpha(1);
}

}  // namespace

bool ingamemenuscreens::dimmerFlashesRed() {
    auto* sq = parts_.square.get();
    if (!sq) return false;
    // A fade still running, such as the one from dimmerClears, would go on pulling the alpha down
    // after fillStage has set it.
    eng::killTweensOf(sq);
    fillStage(sq, 0xFF0000);
    eng::tweenTo(sq, 0.5, {{Prop::Alpha, 0}});
    return true;
}

// Leaves the stage covered in white until another step, such as dimmerClears, fades it out.
bool ingamemenuscreens::dimmerWhite() {
    auto* sq = parts_.square.get();
    if (!sq) return false;
    eng::killTweensOf(sq);
    fillStage(sq, 0xFFFFFF);
    return true;
}

void ingamemenuscreens::dimmerOnForResult() {
    if (auto* sq = parts_.square.get()) fillStage(sq, 0xFFFFFF);
}

// Fades the dimmer from whatever alpha it has; its colour and place remain.
void ingamemenuscreens::dimmerClears() {
    if (auto* sq = parts_.square.get()) eng::tweenTo(sq, 0.5, {{Prop::Alpha, 0}});
}

// ---- the level-start panel

namespace {

// A template because locks() and panelBoosters() return their own containers. Moving a pivot
// changes which point of a piece its x and y stand for, so a new position has to follow for the
// piece to stand where it is meant to.
template <class Pieces>
void anchorEach(const Pieces& pieces, eng::HAlign h, eng::VAlign v) {
    for (auto* p : pieces)
        if (p) p->alignPivot(h, v);
}
// A braced list cannot be deduced for anchorEach's template parameter; this overload names the
// list type and lets images, buttons and text fields mix as display objects.
void anchorAll(std::initializer_list<eng::DisplayObject*> pieces, eng::HAlign h, eng::VAlign v) {
    anchorEach(pieces, h, v);
}

void place(eng::DisplayObject* o, Point at) {
    if (o) o->setPosition(at.x, at.y);
}

}  // namespace

// Has to run before panelGrowsIn, panelComesBack and panelLocksAndTitlesBack, whose coordinates
// are centres. The open panel's left edge at 217.7 plus half its width of 346.5 gives the x of
// 390.95 used there. With centred pivots, a change of width also folds or opens a piece about its
// middle.
void ingamemenuscreens::panelPiecesAtCentres() {
    auto& m = parts_;
    anchorAll({m.levelstartscreen.get(), m.levelstartscreendent.get(), m.activateBtn.get()}, eng::HAlign::Center,
              eng::VAlign::Center);
    anchorEach(m.locks(), eng::HAlign::Center, eng::VAlign::Center);
    anchorEach(m.panelBoosters(), eng::HAlign::Center, eng::VAlign::Center);
    anchorAll({m.leveltext.get(), m.currentlevelscoretext.get(), m.currentlevelscore.get()}, eng::HAlign::Center,
              eng::VAlign::Center);
}

// Folds the panel to width 0 about its centre in 0.1 s; panelComesBack then opens it again. The
// booster pictures are gone in half that time, before the fold is complete.
void ingamemenuscreens::panelGrowsIn() {
    auto& m = parts_;
    if (auto* t = m.tutorialtext1.get()) eng::tweenTo(t, 0.1, {{Prop::Alpha, 0}, {Prop::Width, 0}, {Prop::X, 330}});
    if (auto* p = m.levelstartscreen.get())
        eng::tweenTo(p, 0.1, {{Prop::Width, 0}, {Prop::X, 390.95}, {Prop::Y, 292.15}, {Prop::Alpha, 1}});
    for (auto* img : m.boosterPictures())
        if (img) eng::tweenTo(img, 0.05, {{Prop::Alpha, 0}, {Prop::Width, 0}});
}

void ingamemenuscreens::panelComesBack() {
    auto& m = parts_;
    if (auto* a = m.activateBtn.get()) {
        // Set at once, not tweened, so the button folds away around this new centre.
        a->setX(460.95);
        eng::tweenTo(a, 0.1, {{Prop::Alpha, 0}, {Prop::Width, 0}});
    }
    // The delay equals the length of panelGrowsIn's fold: the panel closes from 0 to 0.1 s and
    // opens from 0.1 to 0.2 s. Without it, both width tweens would run on the panel at the same
    // time.
    if (auto* p = m.levelstartscreen.get())
        eng::tweenTo(p, 0.1, {{Prop::Width, 346.5}, {Prop::X, 390.95}, {Prop::Y, 292.15}, {Prop::Alpha, 1}},
                     {.delay = 0.1});
    if (auto* d = m.levelstartscreendent.get())
        eng::tweenTo(d, 0.1, {{Prop::Width, 211.95}, {Prop::X, 388.9}, {Prop::Y, 240.05}, {Prop::Alpha, 1}},
                     {.delay = 0.1});
    // The booster buttons come back and take taps again (the tap that opened the booster panel
    // took them away, so that a second tap acts once); a hidden one stays out of reach.
    const auto btns = m.panelBoosters();
    for (int i = 0; i < kBoosterCount; ++i)
        if (btns[i]) {
            eng::tweenTo(btns[i], 0.1,
                         {{Prop::Scale, 1}, {Prop::Alpha, 1}, {Prop::X, kBoosterX[i]}, {Prop::Y, kBoosterOpenY}},
                         {.delay = 0.1});
            // Taken at once, before the 0.1 s delay of the tween above has passed.
            btns[i]->setTouchable(true);
        }
}

// The alphas come as a reference to an array of exactly three, so one of another length does not
// compile. An alpha of 0 keeps that slot's lock out of sight.
void ingamemenuscreens::panelLocksAndTitlesBack(const double (&lockAlphas)[3]) {
    auto& m = parts_;
    // Centres for the pivots set by panelPiecesAtCentres, hence not the same numbers as kLockX.
    const double lockX[] = {300.55, 386.55, 472.55};
    static_assert(std::size(lockX) == kBoosterCount && sizeof(lockAlphas) / sizeof(lockAlphas[0]) == kBoosterCount,
                  "a lock and its alpha for each booster");
    const auto lockImgs = m.locks();
    for (int i = 0; i < kBoosterCount; ++i)
        if (lockImgs[i])
            eng::tweenTo(lockImgs[i], 0.1,
                         {{Prop::Alpha, lockAlphas[i]}, {Prop::X, lockX[i]}, {Prop::Y, 357.55}, {Prop::Width, 76.95}},
                         {.delay = 0.1});
    // The title and the two score texts start at 0.05 s and are done at 0.12 s, while the panel is
    // still opening until 0.2 s.
    if (auto* t = m.leveltext.get())
        eng::tweenTo(t, 0.07, {{Prop::Alpha, 1}, {Prop::X, 313.2}, {Prop::Y, 152}, {Prop::Width, 160.9}},
                     {.delay = 0.05});
    if (auto* t = m.currentlevelscore.get())
        eng::tweenTo(t, 0.07, {{Prop::X, 321.2}, {Prop::Y, 253.45}, {Prop::Alpha, 1}, {Prop::Width, 132.9}},
                     {.delay = 0.05});
    if (auto* t = m.currentlevelscoretext.get())
        eng::tweenTo(t, 0.07, {{Prop::X, 321.2}, {Prop::Y, 214.45}, {Prop::Alpha, 1}, {Prop::Width, 132.9}},
                     {.delay = 0.05});
    // This text and the next end at full alpha but width 0, so they are folded out of sight, not
    // faded.
    if (auto* t = m.plus3text.get())
        eng::tweenTo(t, 0.07, {{Prop::X, 374.15}, {Prop::Y, 176.25}, {Prop::Alpha, 1}, {Prop::Width, 0}},
                     {.delay = 0.05});
    if (auto* t = m.boosttext.get())
        eng::tweenTo(t, 0.07, {{Prop::X, 287.65}, {Prop::Y, 125.15}, {Prop::Alpha, 1}, {Prop::Width, 0}});
}

// Moves the pivots back without correcting positions, unlike topLeft(), so the caller must place
// the pieces afterwards. The booster buttons are not in the list and keep their centred pivots.
void ingamemenuscreens::panelPiecesTopLeft(bool locksToo) {
    auto& m = parts_;
    anchorAll({m.levelstartscreen.get(), m.levelstartscreendent.get(), m.activateBtn.get(), m.leveltext.get(),
               m.currentlevelscore.get(), m.currentlevelscoretext.get()},
              eng::HAlign::Left, eng::VAlign::Top);
    if (locksToo) anchorEach(m.locks(), eng::HAlign::Left, eng::VAlign::Top);
}

void ingamemenuscreens::panelAtLevelStartPlaces() {
    auto& m = parts_;
    // Comes first because the places below are top-left corners; on centred pivots the panel would
    // stand half its width and height too far up and left.
    panelPiecesTopLeft(false);
    place(m.levelstartscreen.get(), kPanelOpen);
    place(m.levelstartscreendent.get(), kDentOpen);
    place(m.activateBtn.get(), {307.25, 394.16});
    place(m.leveltext.get(), kTitleOpen);
    place(m.currentlevelscore.get(), kScoreOpen);
    place(m.currentlevelscoretext.get(), kScoreLabelOpen);
    const auto btns = m.panelBoosters();
    // The boosters kept their centred pivots, and kBoosterX holds centres, so these numbers fit
    // them.
    for (int i = 0; i < kBoosterCount; ++i) place(btns[i], {kBoosterX[i], kBoosterOpenY});
}

// Sends the pieces up above the stage while they fade, all within 0.5 s; the panel, for one, goes
// from y 98.15 to -395.85, 494 points up. The activate button is not among them.
void ingamemenuscreens::panelParksUp() {
    auto& m = parts_;
    auto park = [](eng::DisplayObject* obj, Point at) {
        if (obj)
            eng::tweenTo(obj, 0.5, {{Prop::X, at.x}, {Prop::Y, at.y}, {Prop::Alpha, 0}},
                         {.ease = eng::ease::backInOut});
    };
    park(m.levelstartscreen.get(), kPanelParked);
    park(m.levelstartscreendent.get(), kDentParked);
    const auto btns = m.panelBoosters();
    for (int i = 0; i < kBoosterCount; ++i) park(btns[i], {kBoosterX[i], kBoosterParkedY});
    const auto locks = m.locks();
    for (int i = 0; i < kBoosterCount; ++i) park(locks[i], {kLockX[i], kLockParkedY});
    park(m.leveltext.get(), kTitleParked);
    park(m.currentlevelscore.get(), kScoreParked);
    park(m.currentlevelscoretext.get(), kScoreParked);
}

// Sets the width at once, with no tween, so the panel is already closed when the next step runs.
void ingamemenuscreens::panelFolded() {
    if (auto* p = parts_.levelstartscreen.get()) p->setWidth(0);
}

void ingamemenuscreens::activateFolded() {
    if (auto* a = parts_.activateBtn.get()) a->setWidth(0);
}

// A tween with no properties changes nothing on the panel; it serves only as a clock that runs
// done after the given seconds. On false, done never runs.
bool ingamemenuscreens::panelTimer(double seconds, std::function<void()> done) {
    auto* p = parts_.levelstartscreen.get();
    if (!p) return false;
    eng::tweenTo(p, seconds, {}, {.onComplete = std::move(done)});
    return true;
}

void ingamemenuscreens::setLevelTitle(const std::string& text) {
    if (auto* t = parts_.leveltext.get()) t->setText(text);
}

// Waits out the delay, then puts the title at its waiting place in a tween of no length and runs
// done. The tween goes into timer so the caller can stop it; on false timer is left as it was.
bool ingamemenuscreens::levelTitleTimer(double delay, std::function<void()> done, eng::Tween& timer) {
    auto* t = parts_.leveltext.get();
    if (!t) return false;
    timer = eng::tweenTo(t, 0, {{Prop::X, kTitleWaiting.x}, {Prop::Y, kTitleWaiting.y}},
                         {.delay = delay, .onComplete = std::move(done)});
    return true;
}

// ---- the panel's booster slots

void ingamemenuscreens::boosterSlotsTakeTaps(bool on) {
    for (auto* b : parts_.panelBoosters())
        if (b) b->setTouchable(on);
}

void ingamemenuscreens::boosterSlotTakesTaps(int k) {
    // Slots are numbered from 1 like the in-play buttons, so k = 3 is entry 2.
    if (k < 1 || k > 3) return;
    if (auto* b = parts_.panelBoosters()[k - 1]) b->setTouchable(true);
}

void ingamemenuscreens::boosterSlotsSpent() {
    for (auto* b : parts_.panelBoosters())
        if (b) b->setTouchable(false), b->setAlpha(0.5);
}

void ingamemenuscreens::boosterSlotPulse(int k, double sx, double sy) {
    if (k >= 1 && k <= 3) pulse(parts_.panelBoosters()[k - 1], sx, sy);
}

// ---- what the play field reports

void ingamemenuscreens::levelWon(int /*levelIndex*/) {
    // the dimmer, the buttons out of reach (the pause button too until the next start), and the
    // result panel in, with sharing where it is there
    dimmerOnForResult();
    inplayButtonsDown();
    pauseButtonTakesTaps(false);
    // Tested from left to right, so the social service is asked only once it is known to exist; if
    // any link is absent, the result panel comes in without its share button.
    const bool twitter = hasServices() && services().social && services().social->isTwitterAvailable();
    resultPanelIn(twitter);
}

// The booster slots on the level-start panel are left alone here; livesOut takes those out of
// reach too.
void ingamemenuscreens::ballLost() {
    inplayButtonsSpent();
    pauseButtonTakesTaps(false);
}

void ingamemenuscreens::livesOut() {
    // the buttons at rest, then out of reach with the booster slots and the pause button while
    // the offers are up
    inplayButtonsAtRest();
    // The in-play buttons were just put at half alpha and size 1, so the dim-out that follows
    // starts from its own end values and mainly takes away the taps.
    boosterSlotsSpent();
    inplayButtonsDimOut();
    pauseButtonTakesTaps(false);
}

void ingamemenuscreens::levelRetried() {
    tutorialBack();
    panelScoresToZero();
}

void ingamemenuscreens::boosterStarted(Booster b) {
    const int k = boosterNumber(b);
    inplayButtonSpent(k);
    // the Fire Ball's button keeps its pulse while the ball burns
    if (b != Booster::Fire) inplayButtonSettles(k);
}

// Starts the chain at step 0; the later steps call themselves.
void ingamemenuscreens::boosterEnding(Booster b) { blinkStep(boosterNumber(b), 0); }

// Only this booster's button gets its taps back, but the pulse, with its fade to full alpha, is
// started on all three.
void ingamemenuscreens::boosterFree(Booster b) {
    inplayButtonBack(boosterNumber(b));
    inplayButtonsPulse(newScaleX, newScaleY);
}

void ingamemenuscreens::ballRespawning() { inplayButtonsEase(0.1); }

// All three buttons pulse whatever tappable says; the flags decide only which ones are given taps.
// A button whose flag is false keeps the touch state it had, since nothing here turns it off.
void ingamemenuscreens::readyAgain(const std::array<bool, kBoosterCount>& tappable) {
    inplayButtonsPulse(newScaleX, newScaleY);
    for (const BoosterRow& r : kBoosters) {
        if (!tappable[boosterIndex(r.booster)]) continue;
        inplayButtonTakesTaps(boosterNumber(r.booster));
        // the Fire Ball's button starts the pulse of all three anew
        if (r.booster == Booster::Fire) inplayButtonsPulse(newScaleX, newScaleY);
        eng::log::debug("booster {} button back", boosterNumber(r.booster));
    }
}

// With boostersInReach false the in-play buttons are left as they are, not switched off.
void ingamemenuscreens::playRuns(bool boostersInReach) {
    pauseButtonTakesTaps(true);
    if (boostersInReach) inplayButtonsTakeTaps(true);
}

void ingamemenuscreens::levelLeaving() {
    // out of reach at once, up out of sight with the HUD after 1.2 s; the dimmer clears
    inplayButtonsDimOut();
    // The dimming is over at 0.5 s, well before the buttons start to move at 1.2 s.
    inplayButtonsUp(1.2);
    dimmerClears();
}

// ---- the verbs the play field's panel turns run

namespace {
// An empty function is allowed and simply skipped, so callers of the panel turns can leave out a
// hook.
void then(const std::function<void()>& steps) {
    if (steps) steps();
}
}  // namespace

// No chosen booster becomes number 0, which inplayButtonsAtLevelStart takes as no button to show
// or slide.
void ingamemenuscreens::levelStarting(std::optional<Booster> chosen) {
    // the pause button slides in out of reach; the booster slots take no taps; the in-play
    // buttons at the corner, half seen, the chosen one's alone shown and sliding in (0.3 s)
    pauseButtonSlidesIn();
    boosterSlotsTakeTaps(false);
    pauseButtonTakesTaps(false);
    inplayButtonsAtLevelStart(chosen ? boosterNumber(*chosen) : 0);
}

// Closes the panel and opens it with its new content. The hooks run at once, between the starting
// of one group of tweens and the next, not when the movement they are named after has ended. The
// pivots must be centred first, since every later step here gives centres.
void ingamemenuscreens::panelOpens(const double (&lockAlphas)[3], const std::function<void()>& afterCentres,
                                   const std::function<void()>& afterGrow, const std::function<void()>& afterBack) {
    panelPiecesAtCentres();
    then(afterCentres);
    panelGrowsIn();
    then(afterGrow);
    panelComesBack();
    then(afterBack);
    panelLocksAndTitlesBack(lockAlphas);
}

// The pivots and open places must be restored before panelParksUp, whose targets for the panel and
// its texts are corners. The hook sees the pieces in their open places, before they start to
// leave.
void ingamemenuscreens::panelLeaves(const std::function<void()>& between) {
    panelAtLevelStartPlaces();
    then(between);
    panelParksUp();
}

// Both folds take effect at once, so the hook runs with the panel closed and the activate button
// not yet folded by this call.
void ingamemenuscreens::panelFolds(const std::function<void()>& between) {
    panelFolded();
    then(between);
    activateFolded();
}

}  // namespace orv
