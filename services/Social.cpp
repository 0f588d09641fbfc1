#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/Log.h"
#include "services/LocalServices.h"

namespace svc {

// ---------------------------------------------------------------- push

LocalPush::LocalPush(bool supported, bool notificationsOn, CallLog& log)
    : supported_(supported), notificationsOn_(notificationsOn), log_(log) {}

void LocalPush::setup(const std::string& appId, const std::string& senderNumber, bool showAlerts) {
    // Both values become secrets before anything is recorded, and the record itself carries only
    // the placeholder.
    log_.addSecret(appId);
    log_.addSecret(senderNumber);
    log_.record("push", "setup", {kWithheld, kWithheld, showAlerts ? "true" : "false"});
    // Without notifications the call ends with neither a token nor a failure event, and setUp_ is
    // left as it was.
    if (!notificationsAvailable()) return;
    setUp_ = true;
    later_.next([this] {
        // Read when the queued step runs, so a change made after setup() but before that step
        // still counts.
        if (failRegistration) {
            if (events.registrationFailed) events.registrationFailed("local", "Registration refused");
        } else if (events.tokenRegistered) {
            events.tokenRegistered("local-push-token");
        }
    });
}

void LocalPush::deliver(const std::string& payload, int badge, const std::string& title, bool resumed) {
    // A notification that comes before a successful setup() is dropped, not kept for later.
    if (!setUp_) return;
    later_.next([this, payload, badge, title, resumed] {
        auto& fn = resumed ? events.resumedFromNotification : events.notification;
        if (fn) fn(payload, badge, title);
    });
}

// ---------------------------------------------------------------- social

LocalSocial::LocalSocial(bool supported, std::string dataDir, CallLog& log)
    : supported_(supported), twitterPath_(std::filesystem::path(dataDir) / "twitter.txt"), log_(log) {}

void LocalSocial::facebookInit(const std::string& appId, const std::string& urlSuffix) {
    log_.addSecret(appId);
    log_.record("social", "facebookInit", {kWithheld, urlSuffix});
    facebookReady_ = supported_;
}

void LocalSocial::facebookLogin(const std::vector<std::string>& permissions) {
    std::string perms;
    // Joins with single spaces: "email" and "friends" give "email friends".
    for (const auto& p : permissions) perms += (perms.empty() ? "" : " ") + p;
    log_.record("social", "facebookLogin", {perms});
    if (!supported_) return;
    later_.next([this] {
        // Success needs an earlier facebookInit() as well as the success switch; the error text
        // tells which was missing. An unsupported client has already returned and raises no event.
        if (facebookReady_ && facebookLoginSucceeds) {
            if (events.facebookLoggedIn) events.facebookLoggedIn();
        } else if (events.facebookLoginFailed) {
            events.facebookLoginFailed(facebookReady_ ? "Login failed" : "Facebook not initialised");
        }
    });
}

void LocalSocial::showTwitter(const std::string& text) {
    log_.record("social", "showTwitter", {text});
    if (!isTwitterAvailable()) return;
    eng::log::info("[social] tweet: {}", log_.mask(text));
    std::string error;
    // A failed write is only logged: the sheet still reports that it closed.
    if (!eng::storefile::appendLine(twitterPath_, text, error))
        eng::log::warn("social: cannot write {} ({})", twitterPath_.string(), error);
    later_.next([this] {
        if (events.twitterSheetClosed) events.twitterSheetClosed();
    });
}

// ---------------------------------------------------------------- rating prompt

LocalRatingPrompt::LocalRatingPrompt(bool supported, CallLog& log) : supported_(supported), log_(log) {}

void LocalRatingPrompt::create(const std::string& title, const std::string& message, const std::string& rateLabel,
                               const std::string& laterLabel, const std::string& neverLabel,
                               const std::array<int, 4>& thresholds) {
    std::string t;
    // Thresholds 5, 10, 20 and 40 are recorded as "5 10 20 40".
    for (int v : thresholds) t += (t.empty() ? "" : " ") + std::to_string(v);
    log_.record("rating", "create", {title, message, rateLabel, laterLabel, neverLabel, t});
    created_ = supported_;
}

void LocalRatingPrompt::logEvent() {
    log_.record("rating", "logEvent");
    // events_ is the counter, apart from the events handlers. Calls made before create() are
    // recorded but not counted.
    if (created_) ++events_;
}

void LocalRatingPrompt::chooseRate() {
    if (!created_) return;
    eng::log::info("[rating] the player chose to rate");
    later_.next([this] {
        if (events.didRate) events.didRate();
    });
}

}  // namespace svc
