#pragma once
// The screen of the game's economy: the HUD diamond and heart counters, the heart screen and the
// heart clock with its catch-up after the app was away, the diamond shop with the store packs and
// the offer wall, rewards and costs with the counting animation, the two dialog boxes (continue
// offers, video and purchase results, rewards, the end of the levels), the loading ring, the big
// stars of the level-complete panel, and the end of the loading screen.
//
// The balance is changed at once, in full, by every reward, cost, purchase and offer-wall credit;
// the counting animation only counts the number shown on the HUD counter towards it.
//
// One file a concern: currencyscreens.cpp (routes, set-up, taps), CurrencyHud.cpp,
// Hearts.cpp, Shop.cpp, Store.cpp,
// Dialogs.cpp, LoadingRing.cpp; the places in EconomyLayout.h.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/runtime/Timer.h"
#include "engine/tween/Tween.h"
#include "game/ClassState.h"
#include "game/Purchases.h"
#include "game/screens/CloseButton.h"
#include "game/screens/PlayField.h"

namespace svc {
struct CurrencyReply;
struct PurchaseRecord;
}  // namespace svc

namespace eng {
class Event;
}

namespace orv {

class SavedGame;

// The result panel's stars: the black stars behind it (and behind the FAIL box), the three big
// stars and their bursts. The currency screens make and own them; Game hands them to the
// overlay, and the play field reports when they come and go.
struct ResultStars {
    // Where the three big stars (and the field's score pops with them) stand over the panel.
    struct Place {
        double x, y, w, h;
    };
    static constexpr Place kPlaces[3] = {
        {286.3, 66.6, 100.9, 101.85}, {335.95, 34.05, 120, 119.25}, {404.35, 66.6, 100.9, 101.85}};
    std::unique_ptr<eng::Image> blackstars, leftstar, middlestar, rightstar;
    std::unique_ptr<eng::ParticleSystem> leftstarexplosion, middlestarexplosion, rightstarexplosion;
    // The black stars go back above the stage (up: straight up, keeping their x).
    void blackStarsAway();
    void blackStarsUp();
    // The burst of star `star` (1 left, 2 middle, 3 right) over the result panel: one frame's
    // emission at its place.
    void burst(int star);
    // The first `won` big stars grow in over the panel, star k 0.5 k + 0.1 s from now.
    void growIn(int won);
};

class currencyscreens : public eng::Sprite, public PlayFieldListener {
public:
    // The purchase screens and dialogs over the play field `field`; they end the loading that
    // `saver` began.
    // `menuFreezeLetGo` lets the in-play booster menu's pending freeze go (a shop opens over it).
    currencyscreens(PlayField& field, CloseButton& close, SavedGame& saver, std::function<void()> menuFreezeLetGo);
    ~currencyscreens() override;
    // A level won on the field: the result's black stars come in over the panel (0.5 s). A
    // star of the result awarded: its burst.
    void levelWon(int levelIndex) override;
    void resultStarsWon(int stars) override;
    void resultStarAwarded(int star) override;
    void resultCleared() override;

    struct Fields {
        double awardnum = 0;
        // In-memory copies of the heart clock's date records, and the hour counter.
        int saveddatevarmins = 0, saveddatevarhour = 0, saveddatevarmonth = 0, saveddatevarday = 0,
            saveddatevaryear = 0, saveddatenumhour = 0;

        // Heart countdown seconds (59 to 0), not stored.
        int saveddatenumsecs = 0;
        // The device clock as the catch-up read it, and the differences it found.
        int newDeviceDatemins = 0, newDeviceDatemonth = 0, newDeviceDateyear = 0, newDeviceDateday = 0,
            newDeviceDatehour = 0;
        int differencemins = 0, differencehour = 0;
        // The game-over offer on show: 1 in the field of "FAIL", "Another Chance!", "Last Chance!".
        double gameovernum = 0, purchaselifenum = 0, watchvidnum = 0;
        // Diamonds of the pack just bought ("Purchase Successful!").
        double purchasenum = 0;
        // The rating reward was paid in this run.
        bool ratingrewarded = false;
    };
    static Fields state;

    ResultStars stars;

    // The HUD diamond counter: its number (made with the screens, before they are built, so the
    // record's balance reaches it) and the count that runs on it.
    std::unique_ptr<eng::TextField> currencytext;
    double gemsnum = 0;       // diamond count running: the amounts being spent
    double gemsnuminc = 0;    // diamond count running: the reward being counted
    double shownbalance = 0;  // the number the counter shows while a count runs
    // Whether a diamond count is on show.
    bool countRunning() const { return gemsnuminc != 0 || gemsnum != 0; }

    // Local records of the heart clock (one number each under `storedArray`).
    static constexpr const char* kRecMins = "dateminstest0.91";
    static constexpr const char* kRecHour = "datehourtest0.91";
    static constexpr const char* kRecDay = "datedaytest0.91";
    static constexpr const char* kRecMonth = "datemonthtest0.91";
    static constexpr const char* kRecYear = "dateyeartest0.91";
    static constexpr const char* kRecHourCounter = "savedhourtest0.91";
    static constexpr const char* kRecMinCounter = "savedmintest0.91";
    // Holds 1 once the rating reward has been paid on this device.
    static constexpr const char* kRecRatingReward = "ratingrewardtest0.91";

    // The App Store product of pack k (1-5; game/DiamondPacks.h).
    static std::string iosProductId(int pack);
    // "29:59", "05:07".
    static std::string countdownText(int minutes, int seconds);
    // The heart clock's date records into their in-memory copies (a record not there leaves its copy).
    static void readDateRecords();
    // The device clock's date and time now into the date records and their copies, with the
    // hour counter: the moment the countdown that the save record holds was read.
    static void writeDateRecords();

    void initialize();
    void disposeTemporarily();
    void onAddedToStage() override;
    void buttons(eng::Event& e);

    // HUD counters and slides.
    void animationin();
    void animationout();
    void animationoutvidversion();
    void animationout1();
    void animationouterrorsuccess();
    void animationoutfree();
    void currencyplusvisoff();
    void plusbuttontouchableoff();

    // Dialog box 1.
    void gameover();
    void Purchaselife();
    void videoavailable();
    void lifebought();
    void videowatched();
    void videoerror();
    void videoaborted();
    void gamecomplete();
    // Box one leaves (errorscreenout1: box two).
    void errorscreenout();
    // Box one's pieces hidden once it is out (errorvisible1: box two's).
    void errorvisible();
    // Dialog box 2.
    void purchasesuccess();
    void purchaseerror();
    void Awarduserdiamonds();
    void Thanksforrating();
    void errorscreenout1();
    void errorvisible1();

    // Video and retry. The ring turns while a video is asked for (loadingpurchase: while a store
    // answers); loadingdone parks it when either answer came.
    void loadingvideo();
    void loadingdone();
    void requestvideo();
    void activatelevel();

    // Rewards, costs and the count.
    void plus1();
    void pplus1();
    void plus3();
    // The costs of three more balls and of a full heart (a booster's price is routed from the
    // booster table to a spend of it, "minus" and the price).
    void minus10();
    void minus50();
    // The count starts in 0.1 s (the route "Gemss").
    void gemss();
    // One look at the count: its end, or the next step.
    void Gems();
    void incrementgems();

    // Shop and offer wall.
    void purchasescreen();
    void onOfferWallStatus(const std::string& status);
    void onCurrencyServerReply(const svc::CurrencyReply& reply);
    void purchasevisible();
    void diamondAni();
    void diamondAnimation();

    // Store purchases.
    void buyPack(int pack);
    void loadingpurchase();
    void loadinventory();
    void onInventoryLoaded(const std::vector<svc::PurchaseRecord>& owned);
    void onPurchaseSuccess(const std::string& productId, const std::vector<svc::PurchaseRecord>& purchases);
    void onPurchaseFailed(const std::string& productId, const std::string& error);
    void onPurchaseSuccessios(const svc::PurchaseRecord& purchase);
    void onPurchaseCancelios(const std::string& productId);
    void onPurchaseFailedios(const std::string& productId, const std::string& error);

    // Hearts.
    void Heartusedanimation();
    void Heartminus();
    void clock();
    void addheart();
    void heartscreen();
    void heartvisible();
    void checkdateandheart();

    // End of loading.
    void StartGame();
    void loaded();

    // The screen's own state (read by tests).
    double videonum = 0;     // code of the dialog on show; 100 none waiting
    double laternum = 0;     // where "Miss out!" leads: 1 from "Another Chance!", 2 from "Last Chance!"
    double ErrorCheck = 0;   // 1 while a dialog box is open
    double loadingnum = 0;   // 1 once a video or purchase request has ended, 0 while one is pending
    double heartvisnum = 0;  // 1 while the heart screen is open
    eng::Timer timer{1000.0};

    // Display objects (null before the set-up).
    std::unique_ptr<eng::Image> errorscreen, threeballs, oneball, errorscreen1;
    std::unique_ptr<eng::TextField> errortitle, plus1or3text, errormessage, errortitle1, errormessage1;
    std::unique_ptr<eng::Button> watchvideoBtn, continueBtn, laterBtn, continueBtn1;
    std::unique_ptr<eng::Image> videoplay, cdiamond0;
    std::unique_ptr<eng::Button> heart1, buyheartBtn;
    std::unique_ptr<eng::TextField> hearttext1, maxlivestext, heartlivesnumber;
    std::unique_ptr<eng::Image> buyheartdiamond;
    std::unique_ptr<eng::Button> purchasescreens;
    std::vector<std::unique_ptr<eng::TextField>> packtexts;
    std::unique_ptr<eng::Button> currency, currencyplus, heartback, heartplus, heart;
    std::unique_ptr<eng::TextField> hearttext, hearttime;
    std::unique_ptr<eng::Button> buyBtn[6];
    std::unique_ptr<eng::Image> buyBtnDiamond[6];
    std::unique_ptr<eng::Image> diamondgem[4];
    std::unique_ptr<eng::Image> diamond[4];
    std::unique_ptr<eng::ParticleSystem> particle, particle1;
    std::unique_ptr<eng::Image> Loading;
    // The heart screen's panel (null before the set-up).
    eng::Image* heartMenu() const { return heartmenu_.get(); }

private:
    PlayField& field_;
    CloseButton& close_;
    SavedGame& saver_;
    std::function<void()> menuFreezeLetGo_;
    eng::Button* closeButton() { return close_.button(); }
    std::string nextLifeLine_;  // the heart screen's countdown line, rebuilt in place each second
    void drawScreen();
    // The set-up, one concern at a time, in drawing order (later pieces lie above).
    void buildBoxOne();        // Dialogs.cpp
    void buildBigStars();      // LoadingRing.cpp
    void buildHeartScreen();   // Hearts.cpp
    void buildShopPanel();     // Shop.cpp
    void buildHudCounters();   // CurrencyHud.cpp
    void buildBuyButtons();    // Shop.cpp
    void buildFlyingGems();    // CurrencyHud.cpp
    void buildShopDiamonds();  // Shop.cpp
    void buildConfetti();      // Shop.cpp
    void buildHeartClock();    // Hearts.cpp
    void buildBoxTwo();        // Dialogs.cpp
    void buildRing();          // LoadingRing.cpp
    void listenToOfferWall();  // Shop.cpp
    void listenToStores();     // Store.cpp
    void send(const std::string& id);
    void event(const std::string& category, const std::string& action, const std::string& label);
    void registerMethods();
    // Pushes of the heart screen and of the shop above the stage.
    void heartpush();
    void shoppush();
    void shopslidein();
    void hudheartout();
    // The HUD counters slide out; `done` runs once the diamond counter is out.
    void slideHudOut(eng::Callback done);
    // A counter's plate slides to `to`, its plus button riding on it towards `plusTo`.
    void slideCounter(eng::Button* plate, eng::Button* plus, const eng::TextField* figure, double seconds,
                      eng::Point to, eng::Point plusTo, eng::TweenVars vars = {});
    // Dialog boxes.
    struct Box1 {
        int code;
        const char* title;
        std::string message;
        int balls;  // 0, 1 or 3
        bool blackstars;
        const char* main;  // label of the main button, null: hidden
        bool later;
        bool watch;
        bool mainDiamond;
    };
    void openBox1(const Box1& b);
    void openBox2(int code, const std::string& title, const std::string& message, double messageSize, double delay,
                  double messageX);
    void parkBox1();
    void box1Answer();
    void box1Later();
    void box2Continue();
    // "Retry!" on the FAIL box: the level starts again from its start panel.
    void retry();
    void watch();
    void closeButtonToShop();
    void hudPlusSteps();
    // The loading ring turns over a pending request, or is parked.
    void ringOn();
    void ringOff();
    // Rewards and costs.
    void flyIcon(eng::Image* icon, eng::Point from, double d);
    void reward(double amount);
    void spend(double amount);
    void showCurrency(double value);
    void showCreditAtOnce(double diamonds);
    // Hearts.
    void heartplusTap();
    void buyheart();
    void showHearts();
    void fullHearts();
    void showNextLife(const std::string& countdown);
    static void noteHeartClock();
    // Purchases: every purchase the store says is paid for (new, owned, unfinished) is delivered;
    // one the record has not credited is credited (`asked`: the one the player is waiting for).
    void deliverPurchase(int pack, const svc::PurchaseRecord& purchase, bool android);
    void creditPack(int pack, const std::string& transactionId, bool android, bool asked);
    void purchaseSaved(const std::string& productId, const std::string& transactionId, bool android);
    int packOf(const std::string& productId, bool android) const;
    // The product of the purchase the player asked for and waits on; empty when none.
    std::string requested_;
    // Transactions credited whose save is not yet kept on the device.
    std::set<std::string> awaitingSave_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    bool built_ = false;
    bool bobbing_ = false;
    // The heart screen's panel and rays.
    std::unique_ptr<eng::Image> heartmenu_, heartshine_, heartshine1_;
};

inline currencyscreens::Fields currencyscreens::state;
inline const ClassStateReset kCurrencyscreensStateReset{[] { currencyscreens::state = {}; }};

}  // namespace orv
