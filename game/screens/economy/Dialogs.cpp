/*
 * Opens, closes and answers the two dialog boxes. openBox1 and openBox2 fill the parts and slide
 * them in, while slideBoxOut takes them away again. Both boxes share videonum, the code of the
 * dialog now open, and ErrorCheck, which is 1 while a box is open; the button handlers choose
 * their answer from videonum alone. A lost level can run through the life offer, the video offer
 * and FAIL, each opened by a delayed call after the one before has begun to leave. The result
 * stars' movements are here too.
 */
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/GameContext.h"
#include "game/LevelProgress.h"
#include "game/Savegame.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/Overlay.h"
#include "game/screens/economy/Closing.h"
#include "game/screens/economy/EconomyParts.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/shell/SavedGame.h"

// The two dialog boxes: box one holds the continue offers (FAIL, "Another Chance!", "Last
// Chance!"), the video and life answers and the end of the levels; box two the purchase answers
// and the diamonds earned. Their buttons' answers, and "Retry!".

namespace orv {

using namespace currency;

// Creates the parts once, hidden and parked. openBox1 later reuses them for each message, so
// texts, places and visibility set here are only starting values.
void currencyscreens::buildBoxOne() {
    errorscreen = build::picture({.name = "orange-big-box",
                                  .at = {kPanelParkedX, kPanelParkY},
                                  .size = kPanelSize,
                                  .visible = false,
                                  .touchable = false});
    addChild(errorscreen.get());
    threeballs = build::picture({.name = "3balls", .at = kThreeBallsParked, .size = kThreeBallsSize, .visible = false});
    addChild(threeballs.get());
    oneball = build::picture({.name = "1ball", .at = kOneBallParked, .size = kOneBallSize, .visible = false});
    addChild(oneball.get());
    errortitle = build::text({.box = kTitleBox, .fontSize = 40, .at = kTextsFirst, .visible = false});
    errortitle->setWordWrap(false);  // a title keeps to one line, shrinking when it must
    addChild(errortitle.get());
    plus1or3text =
        build::text({.text = "+3", .box = kPlusTextBox, .fontSize = 25, .at = kPlusTextParked, .visible = false});
    addChild(plus1or3text.get());
    errormessage = build::text({.box = kMessageBox, .fontSize = 25, .at = kTextsFirst, .visible = false});
    errormessage->setBalanced(true);  // a message of two lines leaves no word alone on the second
    addChild(errormessage.get());
    auto boxButton = [](const char* picture, const char* caption, double size) {
        return build::button({.picture = picture,
                              .caption = caption,
                              .fontSize = size,
                              .at = {kButtonAloneX, kButtonParkY},
                              .size = kButtonSize,
                              .visible = false,
                              .touchable = false});
    };
    watchvideoBtn = boxButton("sharbtn", "Watch!      ", 30);
    videoplay = build::picture({.name = "video-ad-play", .at = kVideoSignAt, .size = kVideoSignSize});
    // The sign sits in the button's overlay, so it travels with the button and needs no slide of
    // its own. The diamond on the continue button works the same way.
    watchvideoBtn->overlay().addChild(videoplay.get());
    addChild(watchvideoBtn.get());
    continueBtn = boxButton("greenbtn", "Continue", 34);
    cdiamond0 = build::picture({.name = "diamond", .at = kUseDiamondAt, .size = kUseDiamondSize, .visible = false});
    continueBtn->overlay().addChild(cdiamond0.get());
    addChild(continueBtn.get());
    laterBtn = boxButton("redbtn", "Later", 34);
    addChild(laterBtn.get());
    stars.blackstars =
        build::picture({.name = "black-stars", .at = kBlackStarsParked, .size = kBlackStarsSize, .visible = false});
    addChild(stars.blackstars.get());
}

// Box two has its own panel, texts and button, so a purchase answer can come in without
// overwriting the text of an offer in box one.
void currencyscreens::buildBoxTwo() {
    errorscreen1 = build::picture({.name = "orange-big-box",
                                   .at = {kPanelParkedX, kPanelParkY},
                                   .size = kPanelSize,
                                   .visible = false,
                                   .touchable = false});
    addChild(errorscreen1.get());
    errortitle1 = build::text({.box = kTitleBox, .fontSize = 40, .at = kTextsFirst, .visible = false});
    addChild(errortitle1.get());
    errormessage1 = build::text({.box = kMessageBox, .fontSize = 25, .at = kTextsFirst, .visible = false});
    errormessage1->setBalanced(true);
    addChild(errormessage1.get());
    continueBtn1 = build::button({.picture = "greenbtn",
                                  .caption = "Continue",
                                  .fontSize = 34,
                                  .at = {kButtonAloneX, kButtonParkY},
                                  .size = kButtonSize,
                                  .visible = false,
                                  .touchable = false});
    addChild(continueBtn1.get());
}

// Shows box one for the dialog that `b` describes. Only errorscreen is tested: buildBoxOne creates
// the other parts along with it, so they exist whenever it does.
void currencyscreens::openBox1(const Box1& b) {
    if (!errorscreen) return;
    auto& s = state;
    initialize();
    // From here on the buttons act for this dialog, because box1Answer and box1Later look at this
    // code when tapped.
    videonum = b.code;
    if (b.code == 4) laternum = 1;
    if (b.code == 1) laternum = 2;
    // Must be 1 before the slides start. If an earlier slide-out of this box is still to finish,
    // errorvisible sees the 1 and leaves the reopened box visible.
    ErrorCheck = 1;
    if (b.code != 8) {
        // Records which offer is open, so that closing the shop can return to it. Code 4 leaves
        // purchaselifenum at 1 and the other two at 0; code 22 clears all three. Code 8 keeps them
        // as they were.
        s.gameovernum = b.code == 6 ? 1 : 0;
        s.purchaselifenum = b.code == 4 ? 1 : 0;
        s.watchvidnum = b.code == 1 ? 1 : 0;
    }
    close_.plusLeadsTo(PlusFlow::Dialog);
    if (b.code == 6) send("failsound");
    send("menuin");

    threeballs->setVisible(b.balls == 3);
    oneball->setVisible(b.balls == 1);
    plus1or3text->setVisible(b.balls != 0);
    // Zero balls also writes "+3", but the text is hidden then by the line above.
    plus1or3text->setText(b.balls == 1 ? "+1" : "+3");
    cdiamond0->setVisible(b.mainDiamond);
    show(watchvideoBtn.get(), b.watch);
    show(laterBtn.get(), b.later);
    show(continueBtn.get(), b.main != nullptr);
    errorscreen->setVisible(true);
    errortitle->setVisible(true);
    errormessage->setVisible(true);

    // These five titles get the wider box; the error titles and the end of the levels keep the
    // normal width.
    const bool wide = b.code == 6 || b.code == 4 || b.code == 1 || b.code == 22 || b.code == 2;
    if (b.code == 3 || b.code == 5 || b.code == 8) errortitle->setFontSize(30);
    errortitle->setText(b.title);
    errortitle->setWidth(wide ? kWideTitleW : kTitleBox.w);
    errormessage->setText(b.message);
    // Font size and text stay on the shared field from one dialog to the next, so the size is set
    // each time.
    errormessage->setFontSize(b.code == 8 ? 20 : 25);
    if (b.main) continueBtn->setText(b.main);
    // Replaces the "Later" caption the button was built with.
    if (b.later) laterBtn->setText("Miss out!");
    const double titleX = (b.code == 6 || b.code == 1)                   ? kTitleXFail
                          : (b.code == 4 || b.code == 22 || b.code == 2) ? kTitleXWide
                                                                         : kTitleX;
    errortitle->setX(titleX);
    errormessage->setX(b.code == 6 ? kFailMessageX : kMessageX);

    const eng::TweenVars v{.ease = kBack};
    move(errorscreen.get(), kSlide, kPanelOpen, v);
    moveY(errortitle.get(), kSlide, b.code == 6 ? kFailTitleY : kTitleY, v);
    moveY(errormessage.get(), kSlide, b.balls ? kMessageWithBallsY : kMessageY, v);
    // The main button stands in the middle when alone and moves left when a refusal button stands
    // beside it. Code 6 has "Retry!" alone, while code 4 has "Use" on the left and "Miss out!" on
    // the right. Code 1 has no main button, so the watch button takes the left place.
    const bool two = b.later;
    if (b.main) move(continueBtn.get(), kSlide, {two ? kButtonLeftX : kButtonAloneX, kButtonY}, v);
    if (b.watch) move(watchvideoBtn.get(), kSlide, {kButtonLeftX, kButtonY}, v);
    if (b.later) move(laterBtn.get(), kSlide, {kButtonRightX, kButtonY}, v);
    if (b.balls == 3) moveY(threeballs.get(), kSlide, kThreeBallsY, v);
    if (b.balls == 1) moveY(oneball.get(), kSlide, kOneBallY, v);
    // The "+1" and "+3" texts need different x positions because they stand beside different ball
    // pictures.
    if (b.balls) move(plus1or3text.get(), kSlide, {b.balls == 1 ? kPlusOneTextX : kPlusThreeTextX, kPlusTextY}, v);
    if (b.blackstars && stars.blackstars) {
        stars.blackstars->setVisible(true);
        eng::tweenTo(stars.blackstars.get(), kSlide,
                     {{eng::Prop::X, kBlackStarsOpen.x}, {eng::Prop::Y, kBlackStarsOpen.y}, {eng::Prop::Alpha, 1}}, v);
    }
}

void currencyscreens::gameover() {
    openBox1({6, "FAIL", "You'll do it next time!", 0, true, "Retry!", false, false, false});
}
// The price is written in three places that must agree: this message, the balance test in
// box1Answer and the minus10 call there.
void currencyscreens::Purchaselife() {
    openBox1({4, "Another Chance!", "Use 10 Diamonds and get THREE lives!", 3, false, "Use       ", true, false, true});
}
void currencyscreens::videoavailable() {
    openBox1({1, "Last Chance!", "Watch a short video and get an extra life!", 1, false, nullptr, true, true, false});
}
// Only announces the lives. They are asked for when the player taps "Continue!", where box1Answer
// sends "Rewardedthree" for code 22.
void currencyscreens::lifebought() {
    openBox1({22, "Lives Gained!", "You got THREE lives now continue!", 3, false, "Continue!", false, false, false});
}
// As with lifebought, the reward waits for the tap: code 2 makes box1Answer send "Rewardedone".
void currencyscreens::videowatched() {
    openBox1({2, "Life Gained!", "You got an extra life now continue!", 1, false, "Continue!", false, false, false});
}
// Code 3 here and code 5 in videoaborted differ in their message only; the answer to both offers
// the video again.
void currencyscreens::videoerror() {
    openBox1({3, "Error!", "Video unavailable. Please try again later", 0, false, "Continue", false, false, false});
}
void currencyscreens::videoaborted() {
    openBox1({5, "Error!", "Video aborted. Please try again later", 0, false, "Continue", false, false, false});
}
void currencyscreens::gamecomplete() {
    openBox1({8, "Complete", "More levels coming soon!", 0, false, "Continue", false, false, false});
}

namespace {
// A dialog box leaves: its panel slides up (hidden with its parts once there) and each part
// to its parked height.
void slideBoxOut(currencyscreens& screen, eng::DisplayObject* panel, void (currencyscreens::*hideParts)(),
                 std::initializer_list<std::pair<eng::DisplayObject*, double>> parts) {
    navigate(&screen, "menuout");
    // Cleared before the slide starts, because hideParts runs at its end and hides the box only if
    // this is still 0.
    screen.ErrorCheck = 0;
    // 100 means no offer is open. A second tap on "Use" while the box is leaving then finds 100 in
    // box1Answer and only closes the box, so the 10 diamonds are not taken twice.
    screen.videonum = 100;
    // Only the panel's slide hides the box, and it does so for all parts at once. The callback
    // keeps a pointer to the screen, which must still exist when the slide ends.
    moveY(panel, kSlide, kPanelParkY, {.ease = kBack, .onComplete = [s = &screen, hideParts] { (s->*hideParts)(); }});
    const eng::TweenVars v{.ease = kBack};
    for (const auto& [o, y] : parts) moveY(o, kSlide, y, v);
}
}  // namespace

// The diamond on the continue button is missing from this list because it rides on that button.
// The black stars are missing too: blackStarsAway moves them, and errorvisible hides them.
void currencyscreens::errorscreenout() {
    if (!errorscreen) return;
    slideBoxOut(*this, errorscreen.get(), &currencyscreens::errorvisible,
                {{errortitle.get(), kTitleParkY},
                 {errormessage.get(), kMessageParkY},
                 {continueBtn.get(), kButtonParkY},
                 {laterBtn.get(), kButtonParkY},
                 {watchvideoBtn.get(), kButtonParkY},
                 {threeballs.get(), kThreeBallsParked.y},
                 {oneball.get(), kOneBallParked.y},
                 {plus1or3text.get(), kPlusTextParked.y}});
}

void currencyscreens::errorvisible() {
    // A box opened again during the slide has set ErrorCheck to 1, and hiding the parts now would
    // blank it.
    if (ErrorCheck != 0) return;
    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
             errorscreen.get(), errortitle.get(), errormessage.get(), continueBtn.get(), laterBtn.get(),
             watchvideoBtn.get(), cdiamond0.get(), threeballs.get(), oneball.get(), plus1or3text.get(),
             stars.blackstars.get()})
        if (o) o->setVisible(false);
}

// Puts box one at its parked heights at once, with no slide, so that box two can open without box
// one in view. Visibility, videonum and ErrorCheck stay as they are.
void currencyscreens::parkBox1() {
    if (!errorscreen) return;
    errorscreen->setY(kPanelParkY);
    errortitle->setY(kTitleParkY);
    errormessage->setY(kMessageParkY);
    continueBtn->setY(kButtonParkY);
    laterBtn->setY(kButtonParkY);
    watchvideoBtn->setY(kButtonParkY);
    threeballs->setY(kThreeBallsParked.y);
    oneball->setY(kOneBallParked.y);
    plus1or3text->setY(kPlusTextParked.y);
}

// Shows box two. `delay` holds back the slides only: texts, code and visibility change at once.
// The parts of box one are used below without a test, so both boxes must have been built.
void currencyscreens::openBox2(int code, const std::string& title, const std::string& message, double messageSize,
                               double delay, double messageX) {
    if (!errorscreen1) return;
    initialize();
    // Shared with box one, so opening this box also changes what box one's buttons would answer.
    videonum = code;
    ErrorCheck = 1;
    // Box one's extra parts are hidden so that they do not stay on the stage beside this box.
    threeballs->setVisible(false);
    oneball->setVisible(false);
    plus1or3text->setVisible(false);
    cdiamond0->setVisible(false);
    show(watchvideoBtn.get(), false);
    show(laterBtn.get(), false);
    errortitle1->setFontSize(30);
    errortitle1->setText(title);
    errortitle1->setX(kTitleX);
    errormessage1->setText(message);
    errormessage1->setFontSize(messageSize);
    errormessage1->setX(messageX);
    continueBtn1->setText("Continue");
    continueBtn1->setX(kButtonAloneX);
    errorscreen1->setVisible(true);
    errortitle1->setVisible(true);
    errormessage1->setVisible(true);
    show(continueBtn1.get(), true);
    const eng::TweenVars v{.delay = delay, .ease = kBack};
    move(errorscreen1.get(), kSlide, kPanelOpen, v);
    moveY(errortitle1.get(), kSlide, kTitleY, v);
    moveY(errormessage1.get(), kSlide, kMessageY, v);
    moveY(continueBtn1.get(), kSlide, kButtonY, v);
}

// Reads state.purchasenum, which creditPack sets just before the call. The box waits 0.45 seconds
// before it slides in, after animationouterrorsuccess has been started.
void currencyscreens::purchasesuccess() {
    animationouterrorsuccess();
    openBox2(7, "Purchase Successful!", "You have bought " + numberText(state.purchasenum) + " Diamonds!", 25, 0.45,
             kMessageX);
}

void currencyscreens::purchaseerror() {
    animationouterrorsuccess();
    openBox2(7, "Purchase Failed!", "No money was taken from your account.", 25, 0.45, kMessageX);
}

void currencyscreens::Awarduserdiamonds() {
    send("blackscreenonp");
    hudheartout();
    send("backbtnout");
    parkBox1();
    // The message is whatever errormessage1 holds already, so the number earned must be written
    // there before this call. It is read out first and passed back because openBox2 sets the text
    // itself.
    const std::string message = errormessage1 ? errormessage1->text() : std::string{};
    openBox2(0, "Diamonds Earned!", message, 20, 0, kMessageX);
}

void currencyscreens::Thanksforrating() {
    // The rating reward is paid once on this device, however often the prompt reports a rating.
    auto paid = eng::LocalStore::open(kRecRatingReward);
    // Either sign is enough. The flag covers repeats while the game runs, and the stored 1 covers
    // later starts; a missing stored value counts as 0, not paid.
    if (state.ratingrewarded || paid.value().value_or(0) == 1) {
        eng::log::info("diamonds: the rating reward was paid already; not paid again");
        return;
    }
    // Both marks are set before the reward, so a second report arriving later finds them and
    // returns.
    state.ratingrewarded = true;
    paid.write(1);
    parkBox1();
    // Code 100 makes box2Continue only close the box, without bringing the shop or the back button
    // back.
    openBox2(100, "Diamonds Earned!", "Thanks for rating Orvellion you have earnt 10 Diamonds!", 18, 0,
             kRatingMessageX);
    reward(10);
}

void currencyscreens::errorscreenout1() {
    if (!errorscreen1) return;
    slideBoxOut(
        *this, errorscreen1.get(), &currencyscreens::errorvisible1,
        {{errortitle1.get(), kTitleParkY}, {errormessage1.get(), kMessageParkY}, {continueBtn1.get(), kButtonParkY}});
}

void currencyscreens::errorvisible1() {
    // The same test as in errorvisible. ErrorCheck is shared, so opening either box during this
    // slide keeps these parts visible.
    if (ErrorCheck != 0) return;
    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{errorscreen1.get(), errortitle1.get(),
                                                                            errormessage1.get(), continueBtn1.get()})
        if (o) o->setVisible(false);
    if (continueBtn1) continueBtn1->setTouchable(false);
}

void currencyscreens::closeButtonToShop() {
    if (auto* c = closeButton())
        eng::tweenTo(c, kSlide, {{eng::Prop::X, kCloseAtShop.x}, {eng::Prop::Y, kCloseAtShop.y}, {eng::Prop::Alpha, 1}},
                     {.ease = kBack});
}

// Answers the main button of box one according to the dialog that is open. The branches that lead
// on close the box first and open the next after half a second, because the next dialog reuses the
// same parts.
void currencyscreens::box1Answer() {
    const int code = static_cast<int>(videonum);
    switch (code) {
        case 6: retry(); break;
        case 4:
            // For whole balances, more than 9 means at least the price of 10. With 10 diamonds the
            // life is bought and 0 remain; with 9 the shop opens instead.
            if (SavedGame::so().globalcurrency() > 9) {
                minus10();
                errorscreenout();
                eng::delayedCall(
                    0.5, [this] { lifebought(); }, this);
            } else {
                // The box is not closed on this path and purchaselifenum stays 1, so the close
                // action can send "Purchaselife" and bring the offer back after the shop.
                close_.open(ClosePanel::ShopOverOffer, closing::shopOverOffer(close_));
                send("purchaseclosebtnposition1");
                purchasescreen();
            }
            break;
        case 22:
            send("Rewardedthree");
            errorscreenout();
            break;
        case 2:
            send("Rewardedone");
            errorscreenout();
            break;
        case 3:
        case 5:
            errorscreenout();
            eng::delayedCall(
                0.5, [this] { videoavailable(); }, this);
            break;
        case 8:
            // Progress is recorded before the move home, so the menu is reached with the levels
            // already marked as done.
            LevelProgress(SavedGame::so()).allDone();
            send("home");
            errorscreenout();
            break;
        case 100: errorscreenout(); break;
        default: break;
    }
}

// Refusing an offer leads to the next weaker one. From the life offer it goes to the video, or
// straight to FAIL if the last chance was taken; from the video it goes to FAIL. Other codes do
// nothing, so a second tap while the box leaves has no effect.
void currencyscreens::box1Later() {
    const int code = static_cast<int>(videonum);
    if (code == 4) {
        errorscreenout();
        eng::delayedCall(
            0.5,
            [this] {
                // Asked when the delay ends, not at the tap, so it reflects the field as it is
                // then.
                if (!field_.lastChanceTaken()) videoavailable();
                else gameover();
            },
            this);
    } else if (code == 1) {
        errorscreenout();
        eng::delayedCall(
            0.5, [this] { gameover(); }, this);
    }
}

// Box two is closed for every code; the code decides only what comes back behind it. Codes 7 and 0
// return to the shop if it has been built.
void currencyscreens::box2Continue() {
    const int code = static_cast<int>(videonum);
    if (code == 7 || code == 0) {
        if (code == 7) {
            // The number has been shown by now, so it is cleared before the next purchase.
            state.purchasenum = 0;
            send("backbtnin");
            // Only a purchase answer needs this, since buyPack had turned the button's touch off.
            // Diamonds earned, code 0, only slid it away.
            send("backBtntouchabletrue");
        } else {
            send("backbtnin");
        }
        errorscreenout1();
        if (state.awardnum == 1) send("purchaseclosebtnposition1");
        // The shop comes back (its dimmer, offer-wall request and confetti are not repeated).
        if (purchasescreens) {
            purchasescreens->setVisible(true);
            for (auto& d : diamond) d->setVisible(true);
            for (auto& b : buyBtn) show(b.get(), true);
            shopslidein();
        }
    } else if (code == 100) {
        errorscreenout1();
    } else {
        // Another dialog took the code meanwhile: the box only closes.
        errorscreenout1();
    }
}

// ------------------------------------------------------------------ continue offers

void currencyscreens::watch() {
    send("menubutton");
    send("requestvideo");
    // The buttons are locked straight away, so a second tap cannot ask for another video while the
    // box slides out.
    if (continueBtn) continueBtn->setTouchable(false);
    if (laterBtn) laterBtn->setTouchable(false);
    if (watchvideoBtn) watchvideoBtn->setTouchable(false);
    // This version is used because it does not dispose of the screen at its end, and the delayed
    // calls below still need it.
    animationoutvidversion();
    errorscreenout();
    // The two delays add up: the loading sign comes 0.31 seconds after the tap and the request
    // goes out at about 0.51 seconds, so the sign is up before the video is asked for.
    eng::delayedCall(
        0.31,
        [this] {
            loadingvideo();
            eng::delayedCall(
                0.2, [this] { requestvideo(); }, this);
        },
        this);
}

// "Retry!": the world's music again, the FAIL box and its stars away, and the level back to its
// start as each screen owns it; the level-start panel comes back.
void currencyscreens::retry() {
    auto& s = state;
    const double w = mainMenu::state.worldnumber;
    // worldnumber is read as a double, so only whole values from 1 to 4 may become part of an
    // event name. World 2 starts "startworld2" and stops 1, 3 and 4; a value of 2.5 leaves the
    // music alone.
    if (w >= 1 && w <= 4 && w == std::floor(w)) {
        const int world = static_cast<int>(w);
        send("startworld" + std::to_string(world));
        for (int o = 1; o <= 4; ++o)
            if (o != world) send("stopworld" + std::to_string(o));
    }
    // With all three cleared, closing a shop later does not bring an offer of the lost level back.
    s.gameovernum = s.watchvidnum = s.purchaselifenum = 0;
    // the plus buttons lead back to the result; the boxes go; the field back at its start
    field_.retry([this] {
        // These steps are handed to the field as a callback, so its retry decides when they run;
        // anything that depends on them belongs inside it.
        close_.toBase();
        send("fullspritereturn");
        send("anend");
        event("InGame", "Click", "Retry-Button");
        stars.blackStarsAway();
        send("menuout");
        send("menubutton");
    });

    eng::delayedCall(
        0.36, [this] { activatelevel(); }, this);
    // Also sets videonum to 100, so another tap on "Retry!" during the slide does not restart the
    // level again.
    errorscreenout();
}

// Returns the stars to their parked place in both directions while they fade out. blackStarsUp
// differs in leaving x alone, so there they go straight up.
void ResultStars::blackStarsAway() {
    if (auto* stars = blackstars.get())
        eng::tweenTo(stars, kSlide,
                     {{eng::Prop::X, kBlackStarsParked.x}, {eng::Prop::Y, kBlackStarsParked.y}, {eng::Prop::Alpha, 0}},
                     {.ease = kBack});
}

void ResultStars::growIn(int won) {
    eng::Image* big[3] = {leftstar.get(), middlestar.get(), rightstar.get()};
    // More than 3 stars is treated as 3, and 0 or less grows none.
    for (int k = 1; k <= std::min(won, 3); ++k) {
        auto* star = big[k - 1];
        if (!star) continue;
        const Place& p = kPlaces[k - 1];
        star->setVisible(true);
        // The stars come one after another. For two stars the left one starts at 0.6 seconds and
        // the middle one at 1.1, just as the first half-second growth ends.
        eng::tweenTo(star, 0.5,
                     {{eng::Prop::Alpha, 1},
                      {eng::Prop::X, p.x},
                      {eng::Prop::Y, p.y},
                      {eng::Prop::Width, p.w},
                      {eng::Prop::Height, p.h}},
                     {.delay = 0.5 * k + 0.1, .ease = eng::ease::elasticOut});
    }
}

// Fires the particles at one star, counted from 1 on the left. Star 2 uses the middle system at
// 395.85, 98.75; a number outside 1 to 3 or a missing system does nothing.
void ResultStars::burst(int star) {
    struct Burst {
        eng::ParticleSystem* ps;
        eng::Point at;
    };
    const Burst bursts[3] = {{leftstarexplosion.get(), {335.15, 121.7}},
                             {middlestarexplosion.get(), {395.85, 98.75}},
                             {rightstarexplosion.get(), {454.65, 122.7}}};
    if (star < 1 || star > 3) return;
    const Burst& b = bursts[star - 1];
    if (!b.ps) return;
    // The position is set before the start, so the particles come out at the star and not where
    // the system last stood.
    b.ps->setPosition(b.at.x, b.at.y);
    b.ps->start(1e-7);  // a burst of one frame's emission
}

void ResultStars::blackStarsUp() {
    if (auto* stars = blackstars.get())
        eng::tweenTo(stars, kSlide, {{eng::Prop::Y, kBlackStarsParked.y}, {eng::Prop::Alpha, 0}}, {.ease = kBack});
}

}  // namespace orv
