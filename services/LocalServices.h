#pragma once
// The local analytics, mobile core, push, social, rating prompt and ad network. Each records
// what it is asked in the call log and can be told by tests what to answer.

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/AdNetwork.h"
#include "services/Analytics.h"
#include "services/CallLog.h"
#include "services/Later.h"
#include "services/MobileCore.h"
#include "services/Overlay.h"
#include "services/Push.h"
#include "services/Social.h"
#include "services/Sqlite.h"

namespace svc {

// Appends one JSON line per report to analytics.jsonl in the data folder.
class LocalAnalytics : public Analytics {
public:
    LocalAnalytics(bool supported, std::string dataDir, CallLog& log);
    bool isSupported() const override { return supported_; }
    void start(const std::string& propertyId) override;
    void screenView(const std::string& screen) override;
    void event(const std::string& category, const std::string& action, const std::string& label,
               double value = 0) override;
    void transaction(const std::string& transactionId, const std::string& store, double revenue) override;
    void item(const std::string& transactionId, const std::string& name, const std::string& category, double price,
              int quantity = 1) override;
    std::string filePath() const { return path_.string(); }

private:
    void append(const std::string& line);
    bool supported_;
    std::filesystem::path path_;
    CallLog& log_;
    bool warned_ = false;
};

// Notifications kept in services-local.sqlite and written to the log; vibration through a hook
// the app wires to the device's haptics (the log where there is none).
class LocalMobileCore : public MobileCore {
public:
    LocalMobileCore(bool supported, const std::string& dataDir, std::string deviceName, CallLog& log);
    bool isSupported() const override { return supported_; }
    void registerForNotifications() override;
    void scheduleNotification(int number, double secondsAhead, const std::string& title, const std::string& message,
                              const std::string& action) override;
    void cancelNotification(int number) override;
    std::string deviceName() const override { return deviceName_; }
    bool isReachable() const override { return reachable ? reachable() : true; }
    void vibrate(double seconds) override;

    // What decides reachability (the local backend's mode).
    std::function<bool()> reachable;
    // Makes the device vibrate; returns false where it has no haptics.
    std::function<bool(double seconds)> vibrator;

    std::vector<LocalNotification> pendingNotifications();
    bool registered() const { return registered_; }
    // As if the system delivered notification `number` (resumed: the player opened the app by it).
    void deliver(int number, bool resumed);

private:
    void write(std::string sql, std::vector<SqlValue> values);
    bool supported_;
    bool registered_ = false;
    std::shared_ptr<Sqlite> db_;  // written on the storage writer
    std::string deviceName_;
    CallLog& log_;
    Later later_;
};

class LocalPush : public Push {
public:
    LocalPush(bool supported, bool notificationsOn, CallLog& log);
    bool isSupported() const override { return supported_; }
    bool notificationsAvailable() const override { return supported_ && notificationsOn_; }
    void setup(const std::string& appId, const std::string& senderNumber, bool showAlerts) override;
    // As if a push came in.
    void deliver(const std::string& payload, int badge, const std::string& title, bool resumed);
    bool failRegistration = false;

private:
    bool supported_;
    bool notificationsOn_;
    bool setUp_ = false;
    CallLog& log_;
    Later later_;
};

// The Twitter sheet's texts go to the log and to twitter.txt in the data folder.
class LocalSocial : public Social {
public:
    LocalSocial(bool supported, std::string dataDir, CallLog& log);
    bool isSupported() const override { return supported_; }
    bool isFacebookSupported() const override { return supported_; }
    void facebookInit(const std::string& appId, const std::string& urlSuffix) override;
    void facebookLogin(const std::vector<std::string>& permissions) override;
    bool isTwitterAvailable() const override { return supported_ && twitterAvailable; }
    void showTwitter(const std::string& text) override;
    std::string twitterFile() const { return twitterPath_.string(); }

    bool twitterAvailable = true;
    bool facebookLoginSucceeds = true;

private:
    bool supported_;
    bool facebookReady_ = false;
    std::filesystem::path twitterPath_;
    CallLog& log_;
    Later later_;
};

class LocalRatingPrompt : public RatingPrompt {
public:
    LocalRatingPrompt(bool supported, CallLog& log);
    bool isSupported() const override { return supported_; }
    void create(const std::string& title, const std::string& message, const std::string& rateLabel,
                const std::string& laterLabel, const std::string& neverLabel,
                const std::array<int, 4>& thresholds) override;
    void logEvent() override;
    bool created() const { return created_; }
    int eventsLogged() const { return events_; }
    // As if the player chose "rate" on the prompt.
    void chooseRate();

private:
    bool supported_;
    bool created_ = false;
    int events_ = 0;
    CallLog& log_;
    Later later_;
};

// The offer wall and the rewarded video show on the overlay; the video is a countdown.
class LocalAdNetwork : public AdNetwork {
public:
    LocalAdNetwork(bool supported, OverlayBoard& overlay, CallLog& log);
    bool isSupported() const { return supported_; }
    bool isStarted() const override { return started_; }
    std::string start(const std::string& appId, const std::string& securityToken, const std::string& userId) override;
    void showOfferWall() override;
    void requestCurrency() override;
    void requestRewardedVideo() override;
    void showRewardedVideo() override;

    // --- scripting ---
    // Coins the player earned on the offer wall, answered by the next currency request.
    void earnCoins(int coins) { pendingCoins_ += coins; }
    // The offers the wall lists, each with what it pays. A tap on one completes it at once (its
    // coins wait for the next currency request); once the wall closes it is listed no more.
    struct Offer {
        std::string title;
        std::string task;
        int coins = 0;
    };
    std::vector<Offer> offers = defaultOffers();
    static std::vector<Offer> defaultOffers();
    bool currencyFails = false;
    // Answers of the coming video requests (Available, Unavailable or Error); Available when empty.
    std::deque<VideoStatus> requestAnswers;
    // How the coming shown videos end (Finished, Aborted or Error); Finished when empty.
    std::deque<VideoStatus> showEndings;
    int videoSeconds = 3;
    bool videoShowing() const { return showing_; }
    // The player closes the video before its end.
    void closeVideo();

private:
    void endVideo(VideoStatus status);
    void tick();
    void emit(VideoStatus status);
    OverlayView offerWallView() const;
    bool completeOffer(int row);
    void offerWallClosed();
    std::vector<bool> completed_;  // by offer, while the wall is on show
    bool supported_;
    bool started_ = false;
    bool showing_ = false;
    int available_ = 0;
    int pendingCoins_ = 0;
    int secondsLeft_ = 0;
    VideoStatus ending_ = VideoStatus::Finished;
    OverlayBoard& overlay_;
    CallLog& log_;
    Later later_;
    Later videoClock_;
};

}  // namespace svc
