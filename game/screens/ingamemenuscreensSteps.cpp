// The steps the play field and the other screens take on the overlay's own pieces.

#include "engine/tween/Tween.h"
#include "game/screens/LiveScreens.h"
#include "game/screens/ingamemenuscreens.h"

namespace orv {

using eng::Prop;

// Null when there is no overlay; each step below looks it up afresh and tests it, so a call made
// without an overlay does nothing.
ingamemenuscreens* ingamemenuscreens::live() { return LiveScreens<ingamemenuscreens>::first(); }

// ---- the result panel

void ingamemenuscreens::resultPanelIn(bool sharing) {
    auto* o = live();
    if (!o) return;
    auto& p = o->parts_;
    // The button stays dead to touches while the rows land; showNextLevelButton or
    // nextLevelButtonIn turns them on again.
    if (p.nextlevelBtn) p.nextlevelBtn->setTouchable(false);
    if (p.shareBtn) {
        p.shareBtn->setTouchable(sharing);
        p.shareBtn->setVisible(sharing);
    }
    // the score rows and the share button sit 35 lower, clear of the next-level button (552.6,
    // 193.5, pulsing to 90 x 90) that stands over the numbers' column
    struct Landing {
        eng::DisplayObject* obj;
        eng::Point at;
    };
    constexpr double kRowsDown = 35;
    // A piece may be absent, so the table can hold null pointers, which the loop skips. With the
    // 35 added, the rows land at 235, 275 and 315 and the share button at 365.
    const Landing landings[] = {
        {p.levelcompletescreen.get(), {208.5, 95}},      {p.levelcompletescreentext.get(), {262, 120}},
        {p.levelscore.get(), {270, 200 + kRowsDown}},    {p.bonusscore.get(), {270, 240 + kRowsDown}},
        {p.totalscore.get(), {270, 280 + kRowsDown}},    {p.levelscorenum.get(), {430, 200 + kRowsDown}},
        {p.bonusscorenum.get(), {430, 240 + kRowsDown}}, {p.totalscorenum.get(), {430, 280 + kRowsDown}},
        {p.shareBtn.get(), {420, 330 + kRowsDown}},
    };
    for (const auto& l : landings)
        if (l.obj)
            eng::tweenTo(l.obj, 0.5, {{Prop::X, l.at.x}, {Prop::Y, l.at.y}, {Prop::Alpha, 1}},
                         {.ease = eng::ease::backInOut});
}

void ingamemenuscreens::showTally(double level, double bonus, double total) {
    auto* o = live();
    if (!o) return;
    auto show = [](eng::TextField* t, double v) {
        // The cast cuts the fraction off toward zero, so 1250.9 shows as 1250.
        if (t) t->setText(std::to_string(static_cast<long long>(v)));
    };
    show(o->parts_.levelscorenum.get(), level);
    show(o->parts_.bonusscorenum.get(), bonus);
    show(o->parts_.totalscorenum.get(), total);
}

void ingamemenuscreens::resultScoresToZero() {
    auto* o = live();
    if (!o) return;
    for (auto* t : {o->parts_.levelscorenum.get(), o->parts_.bonusscorenum.get(), o->parts_.totalscorenum.get()})
        if (t) t->setText("0");
}

// ---- the next-level button

void ingamemenuscreens::showNextLevelButton() {
    if (auto* o = live())
        if (auto* n = o->parts_.nextlevelBtn.get()) {
            n->setVisible(true);
            n->setTouchable(true);
        }
}

void ingamemenuscreens::hideNextLevelButton() {
    if (auto* o = live())
        if (auto* n = o->parts_.nextlevelBtn.get()) {
            n->setVisible(false);
            n->setTouchable(false);
        }
}

// The slide lives in the caller's handle, and the tween held there is killed first, so a second
// call does not leave two slides on the button. It arrives after 0.5 + 0.6 = 1.1 s and then onIn
// runs; with no button, the handle is left alone and onIn never runs.
void ingamemenuscreens::nextLevelButtonIn(eng::Tween& running, std::function<void()> onIn) {
    auto* o = live();
    auto* b = o ? o->parts_.nextlevelBtn.get() : nullptr;
    if (!b) return;
    b->setTouchable(true);
    running.kill();
    running = eng::tweenTo(b, 0.6, {{Prop::Width, 80}, {Prop::Height, 80}, {Prop::Alpha, 1}, {Prop::X, 552.6}, {Prop::Y, 193.5}},
                           {.delay = 0.5, .ease = eng::ease::backInOut, .onComplete = std::move(onIn)});
}

void ingamemenuscreens::nextLevelButtonPulse() {
    auto* o = live();
    auto* b = o ? o->parts_.nextlevelBtn.get() : nullptr;
    if (!b) return;
    // The pulse grows from the size at the call, so it belongs after nextLevelButtonIn, which ends
    // at 80 x 80.
    eng::tweenTo(b, 0.3, {{Prop::Width, 90}, {Prop::Height, 90}}, {.repeat = -1, .yoyo = true});
}

// ---- "Get Ready!"

bool ingamemenuscreens::getReadyFlash(std::function<void()> shown, std::function<void()> gone) {
    auto* o = live();
    auto* t = o ? o->parts_.getreadytext.get() : nullptr;
    // False tells the caller that neither callback will run.
    if (!t) return false;
    eng::tweenTo(t, 0.2, {{Prop::Alpha, 1}}, {.onComplete = std::move(shown)});
    // The delay counts from the call, not from the end of the fade-in: the text is full at 0.2 s,
    // holds until 0.9 s, and gone runs at about 1.0 s.
    eng::tweenTo(t, 0.1, {{Prop::Alpha, 0}}, {.delay = 0.9, .onComplete = std::move(gone)});
    return true;
}

}  // namespace orv
