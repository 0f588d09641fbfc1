/*
 * Plays the ad network inside the process: an offer wall and rewarded videos shown on the overlay
 * board, and a coin balance the game collects. Public requests go to the call log first, and their
 * answers reach `events` from callbacks queued on later_. start() decides whether anything works:
 * while started_ is false the wall stays shut, and currency and video requests are answered with
 * errors. Completed offers fill pendingCoins_, which requestCurrency() hands over and empties; a
 * granted video request adds to available_, which showRewardedVideo() spends.
 */
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "services/LocalServices.h"

namespace svc {

namespace {
constexpr const char* kService = "adnetwork";
}

const char* toString(VideoStatus status) {
    switch (status) {
        case VideoStatus::Available: return "available";
        case VideoStatus::Unavailable: return "unavailable";
        case VideoStatus::Started: return "started";
        case VideoStatus::Finished: return "finished";
        case VideoStatus::Aborted: return "aborted";
        case VideoStatus::Error: return "error";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

LocalAdNetwork::LocalAdNetwork(bool supported, OverlayBoard& overlay, CallLog& log)
    : supported_(supported), overlay_(overlay), log_(log) {}

std::string LocalAdNetwork::start(const std::string& appId, const std::string& securityToken,
                                  const std::string& userId) {
    // Registered before the call is recorded, so that record() already masks them should the user
    // id contain one.
    log_.addSecret(appId);
    log_.addSecret(securityToken);
    log_.record(kService, "start", {kWithheld, kWithheld, userId});
    // Assigned afresh on each call, so a second start with an empty id or token turns a running
    // network off.
    started_ = supported_ && !appId.empty() && !securityToken.empty();
    if (!started_) eng::log::warn("[adnetwork] not started");
    return started_ ? "local-credentials" : "";
}

std::vector<LocalAdNetwork::Offer> LocalAdNetwork::defaultOffers() {
    return {{"Reach level 5 in Garden Tiles", "Install the game and play it to level 5", 30},
            {"Answer a short survey", "Five questions about the games you play", 15},
            {"Watch a game trailer", "Thirty seconds of a new puzzle game", 5}};
}

// The wall as the network shows it: each offer with what it pays, or a line saying there are
// none now.
OverlayView LocalAdNetwork::offerWallView() const {
    OverlayView v{.kind = OverlayKind::OfferWall, .title = "Free Diamonds", .look = OverlayLook::AdNetwork};
    if (offers.empty()) {
        v.subtitle = "Offers come and go";
        v.rows.push_back(
            {.title = "No offers now", .detail = "Check back later for more ways to earn diamonds", .dimmed = true});
        v.hint = "Tap to close";
        return v;
    }
    v.subtitle = "Complete an offer to earn diamonds";
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const Offer& o = offers[i];
        // completed_ can be shorter than offers; an offer without a flag counts as not done.
        const bool done = i < completed_.size() && completed_[i];
        v.rows.push_back({.title = o.title,
                          .detail = done ? "Done! Your diamonds arrive when you close the offers" : o.task,
                          .value = done ? "Completed" : std::to_string(o.coins) + " Diamonds",
                          .marked = done});
    }
    v.hint = "Tap an offer to complete it. Tap anywhere else to close.";
    return v;
}

bool LocalAdNetwork::completeOffer(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= offers.size()) return false;  // the "none now" line
    const auto i = static_cast<std::size_t>(row);
    // The flags are empty after offerWallClosed(), and the index below would then run past their
    // end.
    if (completed_.size() < offers.size()) completed_.resize(offers.size(), false);
    // A repeated tap pays nothing more but still returns true, because the row is a real offer.
    if (!completed_[i]) {
        completed_[i] = true;
        pendingCoins_ += offers[i].coins;
        log_.record(kService, "offerCompleted", {offers[i].title, std::to_string(offers[i].coins)});
        eng::log::info("[adnetwork] offer completed: {} ({} coins)", offers[i].title, offers[i].coins);
        // Redrawn only while the wall is on show, or the view of another overlay would be
        // overwritten.
        if (overlay_.current().kind == OverlayKind::OfferWall) overlay_.mutableCurrent() = offerWallView();
    }
    return true;
}

// Completed offers leave the wall; the game hears that it closed.
void LocalAdNetwork::offerWallClosed() {
    // Flags match offers by index, so both must change together: if the second of three offers is
    // done, the third moves to index 1, where an old flag would mark it completed.
    std::vector<Offer> left;
    for (std::size_t i = 0; i < offers.size(); ++i)
        if (i >= completed_.size() || !completed_[i]) left.push_back(offers[i]);
    offers = std::move(left);
    completed_.clear();
    later_.next([this] {
        if (events.offerWallStatus) events.offerWallStatus("closed");
    });
}

void LocalAdNetwork::showOfferWall() {
    log_.record(kService, "showOfferWall");
    if (!started_) return;
    later_.next([this] {
        if (events.offerWallStatus) events.offerWallStatus("opened");
    });
    // Must come before offerWallView(), which reads these flags to draw the rows.
    completed_.assign(offers.size(), false);
    overlay_.show(
        offerWallView(), [this] { offerWallClosed(); }, [this](int row) { return completeOffer(row); });
}

void LocalAdNetwork::requestCurrency() {
    log_.record(kService, "requestCurrency");
    later_.next([this] {
        // State is read when the answer goes out, not at the call. An error leaves pendingCoins_
        // alone: after offers of 30 and 5 a failed request keeps 35 for the next one, which
        // returns 35 and leaves 0.
        CurrencyReply r;
        if (!started_) r.error = "Ad network not started";
        else if (currencyFails) r.error = "Currency server error";
        else {
            r.ok = true;
            r.newCoins = pendingCoins_;
            pendingCoins_ = 0;
        }
        if (events.currencyReply) events.currencyReply(r);
    });
}

void LocalAdNetwork::emit(VideoStatus status) {
    later_.next([this, status] {
        eng::log::info("[adnetwork] rewarded video: {}", toString(status));
        if (events.rewardedVideoStatus) events.rewardedVideoStatus(status);
    });
}

// Scripted answers are used up first, and with none left the answer is Available. A network that
// is not started answers Error and leaves the script untouched.
void LocalAdNetwork::requestRewardedVideo() {
    log_.record(kService, "requestRewardedVideo");
    VideoStatus answer = VideoStatus::Error;
    if (started_) {
        answer = VideoStatus::Available;
        if (!requestAnswers.empty()) {
            answer = requestAnswers.front();
            requestAnswers.pop_front();
        }
        if (answer == VideoStatus::Available) ++available_;
    }
    emit(answer);
}

void LocalAdNetwork::showRewardedVideo() {
    log_.record(kService, "showRewardedVideo");
    if (showing_) {
        eng::log::info("[adnetwork] a video is showing already; request ignored");
        return;
    }
    if (!started_ || available_ == 0) {
        emit(VideoStatus::Error);
        return;
    }
    --available_;
    showing_ = true;
    // A video runs to its end unless the script names another ending, which tick() applies
    // half-way.
    ending_ = VideoStatus::Finished;
    if (!showEndings.empty()) {
        ending_ = showEndings.front();
        showEndings.pop_front();
    }
    secondsLeft_ = videoSeconds < 1 ? 1 : videoSeconds;
    emit(VideoStatus::Started);
    overlay_.show(OverlayView{OverlayKind::Video, "Video", {"Your reward is on its way"}, secondsLeft_},
                  [this] { closeVideo(); });
    // One tick is a second's worth of frames; tick() queues the next one itself.
    videoClock_.after(eng::kFramesPerSecond, [this] { tick(); });
}

// Counts one second down and ends the video when due. With 5 seconds and a scripted Aborted, 4 and
// 3 left go on (8 and 6 are above 5), and 2 left ends it (4 is not).
void LocalAdNetwork::tick() {
    if (!showing_) return;
    --secondsLeft_;
    if (overlay_.current().kind == OverlayKind::Video) overlay_.mutableCurrent().secondsLeft = secondsLeft_;
    const int full = videoSeconds < 1 ? 1 : videoSeconds;
    if (ending_ != VideoStatus::Finished && secondsLeft_ * 2 <= full) {
        endVideo(ending_);  // cut off half-way, as scripted
        return;
    }
    if (secondsLeft_ <= 0) {
        endVideo(VideoStatus::Finished);
        return;
    }
    videoClock_.after(eng::kFramesPerSecond, [this] { tick(); });
}

void LocalAdNetwork::closeVideo() {
    if (showing_) endVideo(VideoStatus::Aborted);
}

// showing_ falls before the overlay is cleared, so a closeVideo() that follows finds nothing to
// abort and the video reports one ending. Cancelling the clock matters too: a tick left queued
// would also count down the next video.
void LocalAdNetwork::endVideo(VideoStatus status) {
    showing_ = false;
    videoClock_.cancelAll();
    if (overlay_.current().kind == OverlayKind::Video) overlay_.clear();
    emit(status);
}

}  // namespace svc
