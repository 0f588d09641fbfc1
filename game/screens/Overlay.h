#pragma once
// What the other screens see of the in-level overlay: the verbs of its panel turns (the field's
// own steps of a turn handed in where they fall), the steps they take on its result panel, pause
// button, dimmer and booster slots, and (as a PlayFieldListener) what it does when the play field
// reports what happens: a level starting, won or retried, a ball lost and back, the lives run
// out, the boosters' moments, play running, the level left. Those drive the in-play booster
// buttons and the pause button's taps, its own buttons that no other screen steps. The overlay is
// made over the play field and attaches itself to it; the field tells it first what happened;
// the other screens reach it through the play field they are handed (PlayField::onOverlay).

#include <functional>
#include <string>

#include "game/screens/PlayFieldEvents.h"

namespace eng {
class Tween;
}

namespace orv {

class Overlay : public PlayFieldListener {
public:
    // Steps on the overlay's own pieces (a piece not built yet is left alone).
    // The tally's three numbers on the result panel.
    virtual void showTally(double level, double bonus, double total) = 0;
    // The next-level button: shown and taking taps; hidden and off.
    virtual void showNextLevelButton() = 0;
    virtual void hideNextLevelButton() = 0;
    // Taking taps, then over 0.6 s (after 0.5 s) at full size in its place (a button still
    // coming in starts again), then pulsing between 80 and 90 points.
    virtual void nextLevelButtonIn() = 0;
    // "Get Ready!" in (0.2 s, then `shown`) and out (0.1 s after 0.9 s, then `gone`); false when
    // there is no text to show.
    virtual bool getReadyFlash(std::function<void()> shown, std::function<void()> gone) = 0;

    // The pause button up out of sight over 0.3 s after 1.2 s, then `done` (false when it is not
    // there).
    virtual bool pauseButtonUp(std::function<void()> done) = 0;
    // The dimmer over the field: flashing red then clearing (0.5 s), its tweens killed; white and
    // full, its tweens killed. False when it is not there.
    virtual bool dimmerFlashesRed() = 0;
    virtual bool dimmerWhite() = 0;

    // The level-start panel (the play field's panel turns and the level scripts); `between`
    // steps are the field's, run where they fall.
    // Leaving: the panel at its level-start places, `between`, every piece of it sliding up out of
    // sight (0.5 s).
    virtual void panelLeaves(const std::function<void()>& between) = 0;
    // The booster panel closed: the panel folded to width 0, `between`, Activate folded.
    virtual void panelFolds(const std::function<void()>& between) = 0;
    // The pieces the resets anchor at their top-left corner (the locks too when asked).
    virtual void panelPiecesTopLeft(bool locksToo) = 0;
    // The level's title ("Level N"), and the level's finish timer on it (the title waiting for
    // the panel above the stage); false without a title.
    virtual void setLevelTitle(const std::string& text) = 0;
    virtual bool levelTitleTimer(double delay, std::function<void()> done, eng::Tween& timer) = 0;
    // The panel's booster slots: slot k taking taps; slot k pulsing between size 1 and (sx, sy).
    virtual void boosterSlotTakesTaps(int k) = 0;
    virtual void boosterSlotPulse(int k, double sx, double sy) = 0;

protected:
    ~Overlay() = default;
};

}  // namespace orv
