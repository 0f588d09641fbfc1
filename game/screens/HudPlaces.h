#pragma once
// The play field's HUD places and rules that other screens share: the time-bonus bar and its
// star bands, the HUD stars and life balls, and the time bonus.

namespace orv {

// The time-bonus bar: its x is the star clock.
namespace TimeBar {
inline constexpr double kStartX = 337.35;
inline constexpr double kEndX = 213.7;
inline constexpr double kSeconds = 360;
inline constexpr double kThreeStars = 275.38;  // x at or above: three stars
inline constexpr double kTwoStars = 245.44;    // x at or above: two stars
inline constexpr double kWidth = 122.8;
inline constexpr double kY = 50.85;
// Stars earned with the bar at x.
inline int starsAt(double x) { return x >= kThreeStars ? 3 : (x >= kTwoStars ? 2 : 1); }
// The length of the bar that shows through its window with its left edge at x.
inline double visibleLength(double x) {
    double v = x + kWidth - kStartX;
    return v < 0 ? 0 : (v > kWidth ? kWidth : v);
}
}  // namespace TimeBar

// The HUD's places on the top bar, and the life balls' parking height above the stage.
namespace hud {
inline constexpr double kStarX[3] = {418.35, 371.1, 340.75};  // first, second, third star
inline constexpr double kStarY = 45;
inline constexpr double kStarW = 22, kStarH = 22.2;
inline constexpr double kLifeX[3] = {256.25, 272.15, 287.55};  // life1, life2, life3
inline constexpr double kLifeY = 41.9;
inline constexpr double kLifeParkedY = -78.15;
}  // namespace hud

// The time bonus at completion: frames left over 10, nothing when none are left.
inline int timeBonusOf(int framesLeft) { return framesLeft < 1 ? 0 : framesLeft / 10; }

}  // namespace orv
