/*
 * Two abstract clients with the same shape: calls go in through virtual methods that return no
 * result, and outcomes come back through the handlers in events.
 */
#pragma once
// The social client (Facebook login, the Twitter compose sheet) and the store rating prompt.

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace svc {

class Social {
public:
    // Any handler may be left empty, so each is tested before it is called.
    struct Events {
        std::function<void()> facebookLoggedIn;
        std::function<void(const std::string& error)> facebookLoginFailed;
        std::function<void()> twitterSheetClosed;
    };
    virtual ~Social() = default;
    virtual bool isSupported() const = 0;
    virtual bool isFacebookSupported() const = 0;
    virtual void facebookInit(const std::string& appId, const std::string& urlSuffix) = 0;
    // The outcome arrives as one of the two login events; the local client raises neither when it
    // is unsupported.
    virtual void facebookLogin(const std::vector<std::string>& permissions) = 0;
    virtual bool isTwitterAvailable() const = 0;
    virtual void showTwitter(const std::string& text) = 0;
    Events events;
};

class RatingPrompt {
public:
    struct Events {
        std::function<void()> didRate;
    };
    virtual ~RatingPrompt() = default;
    virtual bool isSupported() const = 0;
    // The local client only records these texts and thresholds; its didRate comes from
    // chooseRate(), not from a count reaching a threshold.
    virtual void create(const std::string& title, const std::string& message, const std::string& rateLabel,
                        const std::string& laterLabel, const std::string& neverLabel,
                        const std::array<int, 4>& thresholds) = 0;
    // One significant event (a completed level).
    virtual void logEvent() = 0;
    Events events;
};

}  // namespace svc
