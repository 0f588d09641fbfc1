#pragma once
// The main menu's places: parking places off the stage and places in use, in stage points
// (top-left corners unless a piece is centred on its pivot); and the two tween settings its
// pieces move with.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/display/Geometry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace orv {
class mainMenu;
}

namespace orv::menu {

// Shows the main-menu group (its six buttons, the "orange" picture and the planets) and sets the
// group's keep flag, MainMenuCheck.
void showMainGroup(mainMenu& m);

// An elastic landing, then done.
inline eng::TweenVars elastic(std::function<void()> done = {}) {
    eng::TweenVars v;
    v.ease = eng::ease::elasticOut;
    v.onComplete = std::move(done);
    return v;
}
// The default ease after an optional delay, then done.
inline eng::TweenVars plain(std::function<void()> done = {}, double delay = 0) {
    eng::TweenVars v;
    v.delay = delay;
    v.onComplete = std::move(done);
    return v;
}

using eng::Point;

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kDimColour = 0x120A26;
inline constexpr int kMusicLoops = 9999;

// Backdrop layer.
inline constexpr Point kRocketStart{367.05, 536.1};  // centre
inline constexpr Point kRocketEnd{928, 212};
inline constexpr double kRocketTurn = 0.5;
inline constexpr Point kSquare{-14, -9};

// Planets: rest heights (the bob swings around them), home x, Play's slide-out x.
inline constexpr double kPurpleRestY = 276.1, kBlueRestY = 113.55, kGreenRestY = 329.1, kRedRestY = 100.8;
inline constexpr double kPurpleHomeX = -26.1, kPurpleHomeY = 292.1;
inline constexpr double kBlueHomeX = 95.75, kGreenHomeX = 444.95;
inline constexpr double kRedHomeXLoaded = 644.95, kRedHomeXHome = 644.65;
inline constexpr double kPurpleOutX = -229.1, kBlueOutX = -168.25, kRedOutX = 818.65, kGreenOutX = 813.95;

// Main-menu group: home places and parking places.
inline constexpr Point kPlayHome{269.75, 213.25}, kPlayParked{-349.4, 213.25};
inline constexpr Point kMultiplayerHome{392.4, 213.25}, kMultiplayerParked{-267.45, 213.25};
inline constexpr Point kLeaderboardHome{259.75, 297.4}, kLeaderboardParked{-267.45, 371.6};
inline constexpr Point kAchievementsHome{407.85, 300.65}, kAchievementsParked{-487.75, 300.65};
inline constexpr Point kSettingsHome{297.5, 376.7}, kSettingsParked{-394.05, 376.7};
inline constexpr Point kCommunityHome{416.85, 379.7}, kCommunityParked{-267.45, 379.7};
inline constexpr Point kOrangeHome{254.35, 2.2}, kOrangeParked{254.35, -237.15};
inline constexpr double kHalfButtonW = 140.25, kHalfButtonH = 80.75;
// How far a caption keeps in from the sides of its menu plate.
inline constexpr double kCaptionSideIn = 8;

// Navigation.
inline constexpr Point kBackHome{0.45, 425}, kBackParked{-196.55, 425};
inline constexpr Point kTitleHome{263.15, 13.05}, kTitleParked{263.15, -67.9};

// World cards.
inline constexpr Point kCardPark{806, 90};
inline constexpr double kCardSlotX[4] = {61, 241, 421, 601};
inline constexpr double kCardSlotY = 90;
inline constexpr double kCardInSeconds[4] = {0.3, 0.5, 0.7, 0.9};
inline constexpr double kCardOutSeconds[5] = {0.9, 0.7, 0.5, 0.3, 0.3};
inline constexpr double kCardH = 290;  // the card picture's height in points (texts are placed by it)

// Level grid (column 1-5 at 0-4, row 1-3 at 0-2).
inline constexpr double kCellX[5] = {179, 289, 399, 509, 619};
inline constexpr double kCellY[3] = {126, 246, 366};
inline constexpr double kNumX[5] = {153.55, 263.4, 373, 483.5, 593.7};
inline constexpr double kNumY[3] = {106.25, 226.25, 346.3};
// A level number's box: its top where the table puts it, its height bringing its middle onto the
// cell's (the number shrinks to fit it: one size for one and two digits).
inline constexpr double kNumBoxW = 50, kNumBoxH = 2 * (kCellY[0] - kNumY[0]);
inline constexpr double kStarX[5] = {175, 285, 396, 505, 615};
inline constexpr double kStarY[3] = {164.75, 284.75, 404.75};
inline constexpr double kColumnSeconds[5] = {0.2, 0.4, 0.6, 0.8, 1.0};
inline constexpr double kCellParkX = 957.15, kNumParkX = 930.4, kStarParkX = 938.75;
// Where Home puts the cells back (rows at these heights).
inline constexpr double kCellHomeParkY[3] = {80, 200, 320};

// Settings panel: parking places and places in the open panel.
inline constexpr Point kPanelParked{-500.4, 104.55}, kPanelOpen{160.4, 56.5};
inline constexpr Point kDentParked{-593, 200}, kDentOpen{202.1, 134};
inline constexpr Point kSettingsTitleParked{300, -129.45}, kSettingsTitleOpen{303, 66};
inline constexpr double kToggleW = 118.7, kToggleH = 41.3;
// Toggle buttons are centred on their pivots.
inline constexpr Point kMusicParked{305, -287.15}, kMusicOpen{305, 230};
inline constexpr Point kVibrationParked{495, -287.15}, kVibrationOpen{495, 230};
inline constexpr Point kSfxParked{305, -202.75}, kSfxOpen{305, 330};
inline constexpr Point kConnectParked{495, -202.75};
inline constexpr Point kFacebookParked{400, -118.35};
inline constexpr double kCaptionW = 160, kCaptionH = 30, kCaptionAbove = 42.95;

}  // namespace orv::menu
