/*
 * Keeps up to five hearts and the countdown to the next one, and runs the screen that shows and
 * refills them. The heart count and the countdown's minutes live in the save record, its seconds
 * and the last written date in the shared state, and that date also in local records. Each clock
 * call takes a second off the countdown, and addheart gives a heart when it runs out. Whenever
 * hearts are short, noteHeartClock stamps the present time, from which checkdateandheart later
 * works out the time away. So readDateRecords has to come before checkdateandheart, and
 * buildHeartScreen before heartscreen or buyheart.
 */
#include <algorithm>
#include <cstdint>

#include "engine/runtime/DeviceClock.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/Savegame.h"
#include "game/screens/economy/Closing.h"
#include "game/screens/economy/EconomyParts.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/shell/SavedGame.h"

// Hearts: the HUD heart counter's clock, a heart used, the heart screen and its buy button, and
// the catch-up of the hearts that came back while the app was away.

namespace orv {

using namespace currency;

// Everything is built hidden or above the stage, and heartscreen later slides it in. The members
// own the pieces, while the display list is handed plain pointers. heartscreen checks heartmenu_
// alone before using all of them, so a piece that is built conditionally would need its own check
// there.
void currencyscreens::buildHeartScreen() {
    heartmenu_ =
        build::picture({.name = "boostmenu", .at = kHeartMenuParked, .size = kHeartMenuSize, .visible = false});
    addChild(heartmenu_.get());
    // Both rays share one place and picture; heartscreen turns the second one so that they don't
    // coincide.
    for (auto* ray : {&heartshine_, &heartshine1_}) {
        *ray =
            build::picture({.name = "sunray", .at = kRayParked, .size = kRaySize, .visible = false, .centred = true});
        addChild(ray->get());
    }
    heart1 = build::button({.picture = "heart",
                            .fontSize = 30,
                            .at = kBigHeartParked,
                            .size = kBigHeartSize,
                            .visible = false,
                            .touchable = false});
    // The "5" is a placeholder until showHearts writes the real count. textOn divides by the
    // button's scale, so the button must have its size before this call.
    hearttext1 = textOn(*heart1, kHeartTextOnBigHeart, "5", 35);
    addChild(heart1.get());
    buyheartBtn = build::button({.picture = "greenbtn",
                                 .caption = "50   ",
                                 .fontSize = 36,
                                 .at = kBuyHeartFirst,
                                 .size = kBuyHeartSize,
                                 .visible = false,
                                 .touchable = false});
    buyheartBtn->setTextBounds(kBuyHeartCaption);
    // The price stands beside the button, at the left end of its label area: centred there, as
    // the area is drawn, half of it would lie over the button's end.
    if (eng::TextField* price = buyheartBtn->label()) price->setHAlign(eng::HAlign::Left);
    buyheartdiamond = build::picture({.name = "diamond", .at = kBuyHeartDiamondAt, .size = kBuyHeartDiamondSize});
    buyheartBtn->overlay().addChild(buyheartdiamond.get());
    // From here the button's position is that of its middle, which is how kBuyHeartFirst and the
    // button's two later Y values are given.
    buyheartBtn->alignPivot();
    addChild(buyheartBtn.get());
    maxlivestext = build::text(
        {.text = "Max Hearts!", .box = kHeartsTitleBox, .fontSize = 30, .at = kHeartsTitleParked, .visible = false});
    addChild(maxlivestext.get());
    heartlivesnumber = build::text({.box = kNextLifeBox, .at = kNextLifeParked, .visible = false});
    addChild(heartlivesnumber.get());
}

void currencyscreens::buildHeartClock() {
    hearttime = build::text({.box = kHearttimeBox, .fontSize = 30, .at = kHearttime.out});
    addChild(hearttime.get());
}

// Fills the state's copies of the stored date. A record without a value leaves its copy as it was,
// and checkdateandheart takes a year of 0 or less to mean that no date was stored.
void currencyscreens::readDateRecords() {
    auto& s = state;
    auto get = [](const char* record, int& copy) {
        if (auto v = eng::LocalStore::open(record).value()) copy = static_cast<int>(*v);
    };
    get(kRecHourCounter, s.saveddatenumhour);
    get(kRecDay, s.saveddatevarday);
    get(kRecYear, s.saveddatevaryear);
    get(kRecMins, s.saveddatevarmins);
    get(kRecHour, s.saveddatevarhour);
    get(kRecMonth, s.saveddatevarmonth);
}

// Stamps the present device time into the records and the state together, so a catch-up in the
// same session starts from the same moment as one after a restart.
void currencyscreens::writeDateRecords() {
    auto& cs = state;
    const eng::LocalDateTime now = eng::DeviceClock::current().now();
    // Opened once: written every minute while hearts count back, they allocate nothing then.
    static eng::LocalRecord mins = eng::LocalStore::open(kRecMins), hour = eng::LocalStore::open(kRecHour),
                            month = eng::LocalStore::open(kRecMonth), day = eng::LocalStore::open(kRecDay),
                            year = eng::LocalStore::open(kRecYear),
                            hourCounter = eng::LocalStore::open(kRecHourCounter);
    // The copy is read back from the record after the write, and falls back to the written value
    // if the record has none.
    auto put = [](eng::LocalRecord& rec, int value, int& copy) {
        rec.write(value);
        copy = static_cast<int>(rec.value().value_or(value));
    };
    put(mins, now.minutes, cs.saveddatevarmins);
    put(hour, now.hours, cs.saveddatevarhour);
    put(month, now.month, cs.saveddatevarmonth);
    // The day of the month: with it the heart catch-up counts the time away across month ends.
    put(day, now.date, cs.saveddatevarday);
    put(year, now.fullYear, cs.saveddatevaryear);
    // Unlike the others, this one stores the state's counter and not a part of the present time.
    hourCounter.write(cs.saveddatenumhour);
}

// While hearts are counting back, the date records follow the countdown minute by minute (its
// minutes are saved with the record in the same frame): a game that ends without being sent
// away - killed, or out of power - keeps its heart clock, instead of finding no date and
// refilling every heart.
void currencyscreens::noteHeartClock() {
    // Callers change the heart count before calling this: going from 5 to 4 starts the stamping,
    // and reaching 5 ends it.
    if (SavedGame::so().heartlives() < 5) writeDateRecords();
}

// Pads both parts to two digits and keeps a minus sign in front of the padding: 5 and 7 give
// "05:07", and -3 minutes gives "-03".
std::string currencyscreens::countdownText(int minutes, int seconds) {
    auto two = [](int v) {
        std::string t = std::to_string(v < 0 ? -v : v);
        if (t.size() < 2) t = "0" + t;
        return (v < 0 ? "-" : "") + t;
    };
    return two(minutes) + ":" + two(seconds);
}

// The heart screen goes back above the stage (hidden once there).
void currencyscreens::heartpush() {
    // Cleared before the slide starts, because heartvisible runs at its end and hides the pieces
    // only if this is still 0. If heartscreen opens the screen again meanwhile, it sets 1 and the
    // pieces stay visible.
    heartvisnum = 0;
    move(heartmenu_.get(), kSlide, kHeartMenuParked, {.onComplete = [this] { heartvisible(); }});
    move(heart1.get(), kSlide, kBigHeartParked);
    move(heartshine_.get(), kSlide, kRayParked);
    move(heartshine1_.get(), kSlide, kRayParked);
    moveY(buyheartBtn.get(), kSlide, kBuyHeartParkY);
    moveY(maxlivestext.get(), kSlide, kHeartsTitleParked.y);
    move(heartlivesnumber.get(), kSlide, kNextLifeParked);
}

void currencyscreens::showHearts() {
    const std::string n = numberText(SavedGame::so().heartlives());
    if (hearttext) hearttext->setText(n);
    if (hearttext1) hearttext1->setText(n);
}

// Shows the full state and winds the countdown back to 29:59, ready for the next heart lost. It
// doesn't change the heart count itself, so callers make sure there are five first.
void currencyscreens::fullHearts() {
    Savegame& rec = SavedGame::so();
    if (hearttime) hearttime->setText("Full");
    if (hearttext) hearttext->setText("5");
    if (hearttext1) hearttext1->setText("5");
    rec.set_saveddatenummins(29);
    state.saveddatenumsecs = 59;
}

void currencyscreens::Heartusedanimation() {
    if (!heart) return;
    // The heart is taken at the end of the fade-out, and the fade-in is delayed by the same 0.2
    // seconds, so the number changes while the heart is invisible.
    eng::tweenTo(heart.get(), 0.2, {{eng::Prop::Alpha, 0}}, {.onComplete = [this] { Heartminus(); }});
    eng::tweenTo(heart.get(), 0.2, {{eng::Prop::Alpha, 1}}, {.delay = 0.2});
}

void currencyscreens::Heartminus() {
    Savegame& rec = SavedGame::so();
    // A new countdown starts only when the first heart is lost from a full set. Going from 4 to 3
    // at 12:30 leaves the countdown at 12:30, so the heart already on its way isn't delayed.
    if (rec.heartlives() == 5) {
        rec.set_saveddatenummins(29);
        state.saveddatenumsecs = 59;
        if (hearttime) hearttime->setText(countdownText(29, 59));
    }
    // Stops at zero, so a heart used with none left doesn't make the count negative.
    rec.set_heartlives(std::max(0.0, rec.heartlives() - 1));
    showHearts();
    noteHeartClock();
}

void currencyscreens::clock() {
    if (saver_.gameloaded != 1) return;
    auto& s = state;
    Savegame& rec = SavedGame::so();
    // Minutes outside 0 to 29 can't be a running countdown. addheart gives a heart and moves them
    // towards the range: -3 becomes 26, and 40 becomes 29.
    if (rec.heartlives() < 5 && (rec.saveddatenummins() < 0 || rec.saveddatenummins() > 29)) addheart();
    showHearts();
    if (rec.heartlives() > 5) rec.set_heartlives(5);
    if (rec.heartlives() < 5) {
        // The cap pulls a too large seconds value back to 59 at once.
        s.saveddatenumsecs = std::min(59, s.saveddatenumsecs - 1);
        // While minutes remain, the minute rolls over as the seconds reach 0, so 05:01 is followed
        // by 04:59. In the last minute this is skipped and the seconds run down to 00:00.
        if (s.saveddatenumsecs < 1 && rec.saveddatenummins() > 0) {
            s.saveddatenumsecs = 59;
            rec.set_saveddatenummins(rec.saveddatenummins() - 1);
            noteHeartClock();
        }
        const std::string t = countdownText(rec.saveddatenummins(), s.saveddatenumsecs);
        if (hearttime) hearttime->setText(t);
        showNextLife(t);
        // Tested after the text is set, so 00:00 is shown for one call. addheart then puts the
        // minutes back to 29 if hearts are still missing; with the fifth heart, the next call goes
        // to fullHearts instead.
        if (s.saveddatenumsecs < 1 && rec.saveddatenummins() < 1) {
            s.saveddatenumsecs = 59;
            addheart();
        }
    } else {
        fullHearts();
    }
}

// Gives one heart and, if more are missing, sets up the countdown for the next. Minutes from 1 to
// 29 are left alone; 0 becomes 29. The count is raised first because both minute checks and
// noteHeartClock depend on the new value.
void currencyscreens::addheart() {
    send("heartgained");
    Savegame& rec = SavedGame::so();
    rec.set_heartlives(rec.heartlives() + 1);
    if (hearttext) hearttext->setText(numberText(rec.heartlives()));
    if (rec.saveddatenummins() < 1 && rec.heartlives() < 5) rec.set_saveddatenummins(rec.saveddatenummins() + 29);
    if (rec.saveddatenummins() > 29 && rec.heartlives() < 5) rec.set_saveddatenummins(29);
    noteHeartClock();
}

void currencyscreens::heartscreen() {
    if (!heartmenu_) return;
    send("blackscreenonp");
    show(heartplus.get(), false);
    for (eng::DisplayObject* o :
         {static_cast<eng::DisplayObject*>(heartmenu_.get()), static_cast<eng::DisplayObject*>(heart1.get()),
          static_cast<eng::DisplayObject*>(heartshine_.get()), static_cast<eng::DisplayObject*>(heartshine1_.get()),
          static_cast<eng::DisplayObject*>(buyheartBtn.get())})
        o->setVisible(true);
    const eng::TweenVars in{.ease = eng::ease::elasticOut};
    auto to = [&](eng::DisplayObject* o, eng::Point p) {
        eng::tweenTo(o, 1, {{eng::Prop::X, p.x}, {eng::Prop::Y, p.y}, {eng::Prop::Alpha, 1}}, in);
    };
    to(heartmenu_.get(), kHeartMenuOpen);
    to(heart1.get(), kBigHeartOpen);
    to(heartshine_.get(), kRayOpen);
    to(heartshine1_.get(), kRayOpen);
    eng::tweenTo(buyheartBtn.get(), 1, {{eng::Prop::Y, kBuyHeartOpenY}, {eng::Prop::Alpha, 1}}, in);
    eng::tweenTo(maxlivestext.get(), 1, {{eng::Prop::Y, kHeartsTitleOpenY}, {eng::Prop::Alpha, 1}}, in);
    to(heartlivesnumber.get(), kNextLifeOpen);
    // Set before the rotation tween below, which starts from it: the second ray goes from 20 to
    // -100 over 720 seconds while the first heads for 150. Reopening the screen puts the second
    // ray back to 20.
    heartshine1_->setRotation(kSecondRayTurn);
    eng::tweenTo(heartshine_.get(), 720, {{eng::Prop::Rotation, 150}});
    eng::tweenTo(heartshine1_.get(), 720, {{eng::Prop::Rotation, -100}});
    heartvisnum = 1;

    const double hearts = SavedGame::so().heartlives();
    maxlivestext->setVisible(true);
    maxlivestext->setWidth(kHeartsTitleOpenW);
    maxlivestext->setHeight(kHeartsTitleBox.h);
    // The loop above made the buy button visible whatever the count, so each case sets it again,
    // along with its touch. A full set shows neither countdown nor button, 1 to 4 hearts show the
    // countdown, and 0 shows both.
    if (hearts >= 5) {
        maxlivestext->setText("Max Hearts!");
        maxlivestext->setX(kHeartsTitleX);
        heartlivesnumber->setVisible(false);
        show(buyheartBtn.get(), false);
    } else if (hearts >= 1) {
        maxlivestext->setText("Hearts");
        maxlivestext->setX(kHeartsWordX);
        heartlivesnumber->setVisible(true);
        show(buyheartBtn.get(), false);
    } else {
        maxlivestext->setText("Get more Hearts!");
        maxlivestext->setX(kHeartsTitleX);
        heartlivesnumber->setVisible(true);
        show(buyheartBtn.get(), true);
    }
}

void currencyscreens::heartplusTap() {
    event("Heart", "Click", "HeartPlus-Button");
    send("plusbutton");
    send("heartcloseposition");
    send("menuout");
    state.awardnum = 1;
    hudPlusSteps();
    send("particlevisoff");
    heartscreen();
    // heartscreen has hidden the heart counter's plus button; this hides the other one, so neither
    // can be tapped over the open screen.
    show(currencyplus.get(), false);
}

void currencyscreens::buyheart() {
    event("Heart", "Click", "BuyHeart-Button");
    send("menubutton");
    Savegame& rec = SavedGame::so();
    // A balance of 50 is enough and 49 is not. The same 50 is written in the button's caption in
    // buildHeartScreen, so a change of price has to touch both.
    if (rec.globalcurrency() > 49) {
        minus50();
        send("heartgained");
        // Refills to five whatever the count was, then brings the open screen to what heartscreen
        // shows for a full set. The counter's "Full" and the countdown's reset follow from the
        // next clock call.
        rec.set_heartlives(5);
        if (hearttext) hearttext->setText("5");
        if (hearttext1) hearttext1->setText("5");
        maxlivestext->setText("Max Hearts!");
        maxlivestext->setX(kHeartsTitleX);
        maxlivestext->setVisible(true);
        heartlivesnumber->setVisible(false);
        show(buyheartBtn.get(), false);
        show(currencyplus.get(), false);
    } else {
        closeButtonToShop();
        send("ppurchasescreen");
        closing::openShopOverLevelStart(close_);
    }
}

// Runs when heartpush's slide ends. The title and the next-life line aren't hidden here; they are
// merely parked above the stage.
void currencyscreens::heartvisible() {
    if (heartvisnum != 0) return;
    for (eng::DisplayObject* o :
         {static_cast<eng::DisplayObject*>(heartmenu_.get()), static_cast<eng::DisplayObject*>(heart1.get()),
          static_cast<eng::DisplayObject*>(heartshine_.get()), static_cast<eng::DisplayObject*>(heartshine1_.get()),
          static_cast<eng::DisplayObject*>(buyheartBtn.get())})
        if (o) o->setVisible(false);
}

// The hearts missed while the app was away: the real time between the stored date and time and
// the device clock, across hours, days, months and years (read by the calendar and hour numbers
// alone, a minute past midnight refilled every heart and 10:59 to 11:00 gave two). A clock that
// reads earlier than the stored time gives no heart and restarts the countdown.
void currencyscreens::checkdateandheart() {
    auto& s = state;
    Savegame& rec = SavedGame::so();
    if (rec.heartlives() < 5 && (rec.saveddatenummins() < 0 || rec.saveddatenummins() > 29)) addheart();
    if (rec.heartlives() < 5) {
        const eng::LocalDateTime now = eng::DeviceClock::current().now();
        s.newDeviceDateday = now.date;
        s.newDeviceDatemonth = now.month;
        s.newDeviceDateyear = now.fullYear;
        s.newDeviceDatehour = now.hours;
        s.newDeviceDatemins = now.minutes;
        s.differencehour = now.hours - s.saveddatevarhour;
        s.differencemins = now.minutes - s.saveddatevarmins;
        // Both moments are built with 0 seconds, so the difference is in whole minutes. Month
        // numbers go in just as the clock gave them to writeDateRecords, so the two sides must
        // keep the same numbering.
        const std::int64_t nowMs =
            eng::DeviceClock::localMsFromParts(now.fullYear, now.month, now.date, now.hours, now.minutes, 0);
        std::int64_t awayMinutes = 0;
        if (s.saveddatevaryear <= 0) {
            // 151 minutes are enough for five hearts even from a countdown of 29: 29 - 151 is
            // -122, and after four steps of 29 it is still -6, which gives the fifth.
            awayMinutes = 30 * 5 + 1;  // no stored date: every heart is back
        } else {
            const std::int64_t thenMs = eng::DeviceClock::localMsFromParts(
                s.saveddatevaryear, s.saveddatevarmonth, s.saveddatevarday, s.saveddatevarhour, s.saveddatevarmins, 0);
            awayMinutes = (nowMs - thenMs) / 60000;
        }
        if (awayMinutes < 0) {
            eng::log::info("hearts: the clock reads earlier than the stored time; no hearts, countdown restarted");
            rec.set_saveddatenummins(29);
        } else if (awayMinutes > 0) {
            // The countdown runs on for the time away; each time it passes 0 a heart comes back
            // and the countdown carries on from 29 minutes.
            std::int64_t minutes = rec.saveddatenummins() - awayMinutes;
            int gained = 0;
            // With 2 hearts, 10 minutes left and 45 away, minutes start at -35, then go to -6 and
            // 23: two hearts are gained and 23 minutes remain. Landing exactly on 0 gives nothing
            // here, and clock counts out that last minute. The second condition ends the loop once
            // the set is full.
            while (minutes < 0 && rec.heartlives() + gained < 5) {
                ++gained;
                minutes += 29;
            }
            if (gained > 0) {
                send("heartgained");
                rec.set_heartlives(std::min(5.0, rec.heartlives() + gained));
            }
            if (rec.heartlives() < 5) {
                // With hearts still missing the loop ended on 0 or more, so the minutes stored are
                // within the countdown's range. The seconds carry on from their present value.
                rec.set_saveddatenummins(static_cast<int>(std::max<std::int64_t>(0, minutes)));
                const std::string t = countdownText(rec.saveddatenummins(), s.saveddatenumsecs);
                if (hearttime) hearttime->setText(t);
                showNextLife(t);
                if (hearttext) hearttext->setText(numberText(rec.heartlives()));
            }
        }
    }
    if (rec.heartlives() >= 5) fullHearts();
    else showHearts();
    // The countdown now counts from here: the next catch-up must not count the same time again.
    noteHeartClock();
}

void currencyscreens::showNextLife(const std::string& countdown) {
    if (!heartlivesnumber) return;
    // The line is rebuilt in a member string, whose storage is reused from one clock call to the
    // next.
    nextLifeLine_.assign("Time to next life: ").append(countdown);
    heartlivesnumber->setText(nextLifeLine_);
}

}  // namespace orv
