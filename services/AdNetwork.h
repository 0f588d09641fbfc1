#pragma once
// The ad network: offer wall, virtual-currency server, rewarded video.

#include <functional>
#include <string>

namespace svc {

enum class VideoStatus { Available, Unavailable, Started, Finished, Aborted, Error };
const char* toString(VideoStatus status);

struct CurrencyReply {
    bool ok = false;
    int newCoins = 0;  // earned since the previous request
    std::string error;
};

class AdNetwork {
public:
    struct Events {
        std::function<void(const std::string& status)> offerWallStatus;
        std::function<void(const CurrencyReply&)> currencyReply;
        std::function<void(VideoStatus)> rewardedVideoStatus;
    };
    virtual ~AdNetwork() = default;
    virtual bool isStarted() const = 0;
    // Returns the network's credentials token (the game does not use it).
    virtual std::string start(const std::string& appId, const std::string& securityToken,
                              const std::string& userId) = 0;
    virtual void showOfferWall() = 0;
    virtual void requestCurrency() = 0;
    virtual void requestRewardedVideo() = 0;
    virtual void showRewardedVideo() = 0;
    Events events;
};

}  // namespace svc
