#pragma once
// The economy screen's places: parking places off the stage and places in use, in stage points
// (top-left corners unless a piece is centred on its pivot), and its sizes.

#include <cstdint>

#include "engine/display/Geometry.h"
#include "engine/tween/Ease.h"
#include "game/screens/Build.h"
#include "game/screens/shell/closebtn.h"

namespace orv::currency {

using build::Size;
using eng::Point;
using eng::Rect;

inline constexpr double kSlide = 0.5;  // seconds of most slides
inline const eng::Ease kBack = eng::ease::backInOut;

// ---- HUD counters: the place in view and the place parked off the left edge.
struct HudPlace {
    Point in, out;
};
inline constexpr HudPlace kCurrency{{10, 13.15}, {-210, 13.15}};
inline constexpr HudPlace kCurrencyPlus{{159.25, 28.6}, {-60.75, 28.6}};
inline constexpr HudPlace kHearttime{{81.8, 113.55}, {-133.45, 113.55}};
inline constexpr HudPlace kHeartback{{9, 95}, {-210, 95}};
inline constexpr HudPlace kHeart{{17.25, 111.95}, {-210.75, 111.95}};
inline constexpr HudPlace kHeartplus{{159.25, 111.95}, {-60.75, 111.95}};
inline constexpr double kHeartFirstX = -201.75;  // the heart's x before its first slide
inline constexpr Size kCounterSize{208, 76};
inline constexpr Size kPlusSize{43, 43};
inline constexpr Size kHeartSize{57.9, 48.95};
inline constexpr Size kHearttimeBox{78.25, 40.6};
// The balance's box on the counter. The box the counter was drawn with (131.95 wide at 45.95)
// runs under the diamond's disc and the plus button, and our font's digits fill it from four
// digits on; this one keeps to the plate's clear part between the two, centred where that box
// was, and a long balance shrinks to fit on one line.
inline constexpr Size kCurrencyTextBox{75.3, 68.4};
inline constexpr Point kCurrencyTextAt{73.95, 6.45};  // on the counter
inline constexpr double kCurrencyFontSize = 30;
inline constexpr Rect kHeartTextOnHeart{18, 2, 22.8, 46.7};
// The diamonds that fly to the counter: from where, how large at most, and where they end.
inline constexpr Size kFlyingGemSize{30.4, 30.4};
inline constexpr Point kFlyingGemParked{510, -217};
inline constexpr double kFlyingGemGrown = 60.4;
inline constexpr Point kFlyingGemEnd{50.4, 50.4};
inline constexpr Point kPlusOneFrom{286.3, 76.6};
inline constexpr Point kPlusOneFromB{335.95, 66.6};
inline constexpr Point kPlusThreeFrom{414.35, 76.6};

// ---- Dialog boxes (both share the places).
inline constexpr Size kPanelSize{479.25, 366.95};
inline constexpr double kPanelParkedX = 151.15;
inline constexpr Point kPanelOpen{160.3, 104.55};
inline constexpr double kPanelParkY = -371;
inline constexpr Point kTextsFirst{-133.45, -133.55};  // title and message before the first opening
inline constexpr double kTitleParkY = -276.2, kMessageParkY = -165.05;
inline constexpr double kButtonY = 387, kButtonParkY = -56.75;
inline constexpr Size kTitleBox{250.25, 100.6};
inline constexpr double kWideTitleW = 350.25;
inline constexpr Size kMessageBox{422.8, 46.7};
inline constexpr double kTitleY = 115, kFailTitleY = 125;
inline constexpr double kMessageY = 258.95, kMessageWithBallsY = 328.95;
inline constexpr double kMessageX = 180.3, kFailMessageX = 190.3, kRatingMessageX = 178.3;
// Title x by the box's width of words: FAIL and Last Chance!, the other wide ones, the rest.
inline constexpr double kTitleXFail = 225.9, kTitleXWide = 230.9, kTitleX = 270.9;
inline constexpr Size kButtonSize{147.6, 51.2};
inline constexpr double kButtonAloneX = 325.8, kButtonLeftX = 220.8, kButtonRightX = 415.8;
inline constexpr Size kThreeBallsSize{126, 115};
inline constexpr Point kThreeBallsParked{337.15, -128.05};
inline constexpr double kThreeBallsY = 217.05;
inline constexpr Size kOneBallSize{95, 95};
inline constexpr Point kOneBallParked{352.5, -213};
inline constexpr double kOneBallY = 227.5;
inline constexpr Size kPlusTextBox{31.8, 34.45};
inline constexpr Point kPlusTextParked{384.75, -276.2};
inline constexpr double kPlusTextY = 185.4, kPlusOneTextX = 380.75, kPlusThreeTextX = 384.75;
// On the buttons: the video sign of "Watch!" and the diamond of "Use".
inline constexpr Point kVideoSignAt{95.5, 5.25};
inline constexpr Size kVideoSignSize{38.8, 38.8};
inline constexpr Point kUseDiamondAt{85.5, 5.25};
inline constexpr Size kUseDiamondSize{50.8, 36.8};
// The black stars behind the level-complete panel and the FAIL box.
inline constexpr Size kBlackStarsSize{188.15, 100.45};
inline constexpr Point kBlackStarsParked{301.8, -452.4};
inline constexpr Point kBlackStarsOpen{301.8, 52.35};

// ---- The big stars of the level-complete panel and their bursts.
inline constexpr double kBurstParkedX = -563;
struct BigStar {
    double size;
    Point at;
};
inline constexpr BigStar kLeftStar{1.8, {335.15, 141.7}};
inline constexpr BigStar kMiddleStar{1, {395.05, 117.95}};
inline constexpr BigStar kRightStar{1, {455.1, 142.15}};

// ---- The heart screen: parked above the stage, and open.
inline constexpr Size kHeartMenuSize{349.5, 389.85};
inline constexpr Point kHeartMenuParked{217.25, -395.85}, kHeartMenuOpen{217.25, 94.4};
inline constexpr Size kRaySize{242.7, 232.8};
inline constexpr Point kRayParked{387.3, -258.05}, kRayOpen{387.3, 264.3};
inline constexpr double kSecondRayTurn = 20;
inline constexpr Size kBigHeartSize{84, 71};
inline constexpr Point kBigHeartParked{348.85, -258.05}, kBigHeartOpen{348.85, 232.1};
inline constexpr Rect kHeartTextOnBigHeart{31.95, 11.45, 22.8, 46.7};
inline constexpr Size kBuyHeartSize{156.1, 48};
inline constexpr Point kBuyHeartFirst{385.3, -71};  // centred
inline constexpr double kBuyHeartParkY = -98.6, kBuyHeartOpenY = 423;
inline constexpr Rect kBuyHeartCaption{-60, 0, 156.1, 48};
inline constexpr Point kBuyHeartDiamondAt{98.5, 5.25};
inline constexpr Size kBuyHeartDiamondSize{40.8, 33.8};
inline constexpr Size kHeartsTitleBox{212.95, 66.45};
inline constexpr double kHeartsTitleOpenW = 232.95;
inline constexpr Point kHeartsTitleParked{273.35, -369.75};
inline constexpr double kHeartsTitleOpenY = 115.7;
inline constexpr double kHeartsTitleX = 273.35, kHeartsWordX = 270.35;  // "Max Hearts!" / "Hearts"
inline constexpr Size kNextLifeBox{176.8, 19.1};
inline constexpr Point kNextLifeParked{299.1, -300.15}, kNextLifeOpen{299.1, 187.7};

// ---- The shop: its panel, the six buy buttons and the four bobbing diamonds.
inline constexpr Size kShopSize{525.7, 401.4};
inline constexpr Point kShopParked{131.7, -434.1}, kShopOpen{130.8, 72.6};
// The offer wall's "FREE!", then the diamonds of packs 1-5 (their numbers from the pack table).
struct PackText {
    Point at;
    double size;
    std::uint32_t colour;
};
inline constexpr const char* kFreeText = "FREE!";
inline constexpr Size kPackTextBox{60.2, 40.6};
inline constexpr PackText kPackTexts[6] = {{{380.2, 236.5}, 25, build::kWhite}, {{80.2, 128}, 23, 0x33FFFF},
                                           {{230.2, 128}, 23, 0x33FFFF},        {{380.2, 128}, 23, 0x33FFFF},
                                           {{80.2, 267}, 23, 0x33FFFF},         {{230.2, 267}, 23, 0x33FFFF}};
// The six buy buttons: packs 1-5 with their prices (from the pack table), then the offer wall's "FREE!".
inline constexpr Size kBuySize{105.6, 36.85};
inline constexpr double kBuyX[6] = {188.75, 341.65, 491.45, 188.75, 341.65, 491.45};
inline constexpr double kBuyInY[6] = {239.65, 239.65, 239.65, 376.6, 378.15, 376.7};
inline constexpr double kBuyParkedY(int i) { return i < 3 ? -265.45 : -126.95; }
// The shop's captions: prices, and "FREE!" beside its diamond, small enough to clear it.
inline constexpr double kBuyCaptionSize = 20, kFreeCaptionSize = 17;
inline constexpr Rect kPriceOnBuy{6.5, 5.25, 91.5, 28.4}, kFreeOnBuy{20.5, 5.25, 91.5, 28.4};
inline constexpr Rect kDiamondOnBuy{6.5, 5.25, 30.4, 23.4};
inline constexpr double kDiamondInX[4] = {505.85, 577.55, 517.25, 573.9};
inline constexpr double kDiamondInY[4] = {302.3, 306.95, 358.5, 347.4};
inline constexpr double kDiamondOutX[4] = {506, 577, 517, 573.75};
inline constexpr double kDiamondOutY[4] = {-217, -202, -170, -171};
inline constexpr double kDiamondRot[4] = {5.5, 7, 4, 2.5};
inline constexpr double kDiamondAmp[4] = {1, 1.5, 2, 2.5};
inline constexpr double kDiamondSize[4] = {30.4, 20.6, 23.95, 20.6};
inline constexpr Point kConfettiA{200, 100}, kConfettiB{400, -50};
// Where the shared close button goes for the shop, and out of the way of a purchase's answer.
inline constexpr Point kCloseAtShop = closebtn::kBesideShop, kCloseAway = closebtn::kParked;

// ---- The loading ring (centred): parked, and turning over a pending request.
inline constexpr Size kRingSize{69, 69};
inline constexpr Point kRingParked{401, -200}, kRingOn{400, 275};

}  // namespace orv::currency
