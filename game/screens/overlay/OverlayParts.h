#pragma once
// Helpers and places shared by the overlay's sources (not for other screens).

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/TextField.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "game/Savegame.h"
#include "game/screens/Build.h"
#include "game/screens/Captions.h"
#include "game/screens/HudPlaces.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/shell/closebtn.h"

namespace orv {

// The overlay's own files reach its parts here from helpers that are not its member functions.
struct OverlayFiles {
    static ingamemenuscreens::Parts& parts(ingamemenuscreens& o) { return o.parts_; }
};

}  // namespace orv

namespace orv::igm {

inline void setTouch(eng::DisplayObject* o, bool on) {
    if (o) o->setTouchable(on);
}
// A button click as the overlay reports it.
inline void click(const std::string& label) { ingame::analyticsEvent("InGame", "Click", label); }

using eng::Point;
using eng::Rect;

// Level-start panel: parked and open places.
inline constexpr Point kPanelOpen{217.7, 98.15};
inline constexpr Point kPanelParked{217.7, -395.85};
inline constexpr Point kDentOpen{282.95, 184.15};
inline constexpr Point kDentParked{283.2, -311.45};
// The title and the best score with its label stand at their top-left corners on the open
// panel; the return from the booster panel puts the same places as centres of boxes folded to
// width 0 (the title 2.45 points higher).
inline constexpr Point kTitleOpen{313.2, 124};
inline constexpr Point kTitleParked{313.2, -387.6};
inline constexpr Point kScoreOpen{321.2, 224};
inline constexpr Point kScoreLabelOpen{321.2, 185};
inline constexpr Point kScoreParked{321.2, -387.6};
// Where the title waits for the panel while a level's blocks come in (the level's finish timer
// runs on it).
inline constexpr Point kTitleWaiting{321.2, -387.6};
// The Play button's caption by what the next run costs: free, a run going on, a heart (the
// heart stands at its left). Sizes for our font, which runs larger than the one the button was
// drawn around; the box centres the caption's line on the pill.
struct PlayCaption {
    const char* text;
    double size, x;
};
inline constexpr PlayCaption kPlayFree{"Play!", 40, 15}, kPlayGoesOn{"Continue!", 34, 15},
    kPlayForAHeart{"Play!", 28, 30};
inline constexpr double kPlayCaptionY = -18, kPlayCaptionW = 130.2, kPlayCaptionH = 90;
inline constexpr Point kPlayOpen{390.3, 423.6};  // centre
inline constexpr Point kPlayParked{390.3, -71};  // centre
inline constexpr Point kActivateRest{390.3, 423.6};
// The buy button's price (or "FREE!"), small enough to leave the diamond beside it clear.
inline constexpr double kBuyCaptionSize = 30;
inline constexpr double kBoosterX[] = {301.6, 386.5, 473.45};  // centres
inline constexpr double kBoosterOpenY = 360.25;
inline constexpr double kBoosterParkedY = -133.6;
inline constexpr double kLockX[] = {272.15, 349.15, 435.15};
static_assert(std::size(kBoosterX) == kBoosterCount && std::size(kLockX) == kBoosterCount,
              "a slot and a lock on the level-start panel for each booster");
inline constexpr double kLockOpenY = 320.05;
inline constexpr double kLockParkedY = -173.8;
// The pause button parked above the stage and in its place on the top bar; the pause menu's
// three round buttons parked off the stage; the in-play booster buttons where a level starts
// them (half seen at the corner) and parked above the stage.
inline constexpr Point kPauseParked{492, -104.2};
inline constexpr Point kPauseInPlay{492, 3.95};
inline constexpr Point kPauseMenuButtonsParked{-93, -104.2};
// The pause menu as it shows: the box, "Paused" at its top, and the inset under the title (a few
// points below its letters) holding the three buttons and their names in its middle.
inline constexpr Point kPauseBoxOpen{160.4, 56.5};
inline constexpr Point kPauseTitleOpen{333, 70};
inline constexpr Point kPauseInsetOpen{202.1, 116};
inline constexpr double kPauseMenuButtonsX[3] = {215, 353.6, 492};  // Resume, Restart, Home
inline constexpr double kPauseMenuButtonsY = 196;
inline constexpr Point kInplayAtLevelStart{680, -76};
inline constexpr Point kInplayParked{680, -173.8};
// The unlock card's two lines, centred on the panel. The panel leaves a line across the stage no
// row clear of its inset between the title and the booster slots, and under the inset only one:
// the second line takes that one, and the first runs across the stage above the title, under
// the panel's frame.
inline constexpr Rect kCardLine1{10.95, 109.1, 760, 28.4};
inline constexpr Rect kCardLine2{303.45, 291.5, 175, 28.4};
// The booster panel's description line, at its 20 points: within the panel's frame, between the
// booster's picture (over the faint end of its rays) and the buy button, clear of "FREE!" as it
// pulses. (Drawn 370 wide, it would run past the 346.5-point panel on both sides; a line that
// does not fit on one line here takes two of the same size.)
inline constexpr Rect kBoosterLine{232, 336, 318, 48};
// A block card's line across the top of the field; the long ones span the stage, 20 points in
// from its sides.
inline constexpr Rect kBlockCardLine{160, 90, 480, 28.4};
inline constexpr Rect kBlockCardLineWide{20, 90, 760, 28.4};
inline constexpr Point kCloseOnPanel = closebtn::kBesidePanel;
// How far a caption keeps in from the rounded ends of its pill button.
using build::kCaptionSideIn;
inline constexpr Point kCloseParked = closebtn::kParked;
// The HUD life balls of a full run, and parked; the HUD stars at a level start.
using hud::kLifeParkedY;
using hud::kLifeX;
using hud::kLifeY;
using hud::kStarX;
using hud::kStarY;

inline Savegame& so() { return ingame::so(); }

inline std::string countText(double v) {
    if (!std::isfinite(v)) return "0";
    if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

inline std::shared_ptr<eng::Texture> tex(const std::string& name) { return Assets::atlasTexture(name); }

inline std::vector<std::shared_ptr<eng::Texture>> atlasFamily(const std::string& prefix) {
    auto atlas = Assets::getAtlas();
    return atlas ? atlas->getTextures(prefix) : std::vector<std::shared_ptr<eng::Texture>>{};
}

inline std::unique_ptr<eng::Image> dimmer() {
    auto im = std::make_unique<eng::Image>(Assets::getTexture("box"));
    im->setWidth(823);
    im->setHeight(490);
    im->setPosition(-14, -9);
    im->setAlpha(0);
    im->setTouchable(false);
    return im;
}

// Puts the pivot on the object's centre and its centre at (x, y).
inline void centre(eng::DisplayObject* o, double x, double y) {
    if (!o) return;
    o->alignPivot();
    o->setPosition(x, y);
}

// Pivot back on the top-left corner, keeping the object where it stands on the screen.
inline void topLeft(eng::DisplayObject* o) {
    if (!o || (o->pivotX() == 0 && o->pivotY() == 0)) return;
    const double dx = o->pivotX() * o->scaleX(), dy = o->pivotY() * o->scaleY();
    o->setPivot(0, 0);
    o->setPosition(o->x() - dx, o->y() - dy);
}

inline std::unique_ptr<eng::ParticleSystem> emitter(const std::string& config, double x = -563, double y = 240) {
    auto e = AssetsParticles::makeSystem(config);
    if (!e) return nullptr;
    e->setPosition(x, y);
    e->setTouchable(false);
    return e;
}

// A tween of a display object that may not exist.
inline eng::Tween tw(eng::DisplayObject* o, double seconds, std::initializer_list<eng::PropValue> props,
                     eng::TweenVars vars = {}) {
    if (!o) return {};
    return eng::tweenTo(o, seconds, props, std::move(vars));
}

// A callback that runs only while the overlay still exists.
template <class F>
std::function<void()> safe(ingamemenuscreens* self, F f) {
    return [ref = self->weakRef(), f] {
        if (auto* o = dynamic_cast<ingamemenuscreens*>(ref.get())) f(o);
    };
}

}  // namespace orv::igm
