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
    return "?";
}

LocalAdNetwork::LocalAdNetwork(bool supported, OverlayBoard& overlay, CallLog& log)
    : supported_(supported), overlay_(overlay), log_(log) {}

std::string LocalAdNetwork::start(const std::string& appId, const std::string& securityToken,
                                  const std::string& userId) {
    log_.addSecret(appId);
    log_.addSecret(securityToken);
    log_.record(kService, "start", {kWithheld, kWithheld, userId});
    started_ = supported_ && !appId.empty() && !securityToken.empty();
    if (!started_) eng::log::warn("[adnetwork] not started");
    return started_ ? "local-credentials" : "";
}

void LocalAdNetwork::showOfferWall() {
    log_.record(kService, "showOfferWall");
    if (!started_) return;
    later_.next([this] {
        if (events.offerWallStatus) events.offerWallStatus("opened");
    });
    overlay_.show(OverlayView{OverlayKind::OfferWall,
                              "Free diamonds",
                              {"Complete offers to earn free diamonds.",
                               "Waiting to be credited: " + std::to_string(pendingCoins_)},
                              0},
                  [this] {
                      later_.next([this] {
                          if (events.offerWallStatus) events.offerWallStatus("closed");
                      });
                  });
}

void LocalAdNetwork::requestCurrency() {
    log_.record(kService, "requestCurrency");
    later_.next([this] {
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
    ending_ = VideoStatus::Finished;
    if (!showEndings.empty()) {
        ending_ = showEndings.front();
        showEndings.pop_front();
    }
    secondsLeft_ = videoSeconds < 1 ? 1 : videoSeconds;
    emit(VideoStatus::Started);
    overlay_.show(OverlayView{OverlayKind::Video, "Video", {"Your reward is on its way"}, secondsLeft_},
                  [this] { closeVideo(); });
    videoClock_.after(eng::kFramesPerSecond, [this] { tick(); });
}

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

void LocalAdNetwork::endVideo(VideoStatus status) {
    showing_ = false;
    videoClock_.cancelAll();
    if (overlay_.current().kind == OverlayKind::Video) overlay_.clear();
    emit(status);
}

}  // namespace svc
