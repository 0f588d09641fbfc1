/*
 * An abstract push client: the game calls in through the virtual methods and hears back through
 * the handlers in events.
 */
#pragma once
// The push-notification client: set-up, its token, incoming notifications.

#include <functional>
#include <string>

namespace svc {

class Push {
public:
    // Handlers start empty, and calling an empty std::function throws, so test one before raising
    // its event.
    struct Events {
        std::function<void(const std::string& token)> tokenRegistered;
        std::function<void(const std::string& errorId, const std::string& message)> registrationFailed;
        std::function<void(const std::string& payload, int badge, const std::string& title)> notification;
        std::function<void(const std::string& payload, int badge, const std::string& title)> resumedFromNotification;
        std::function<void(const std::string& payload)> alertDismissed;
    };
    // Services deletes the client through a Push pointer, which needs this virtual.
    virtual ~Push() = default;
    virtual bool isSupported() const = 0;
    virtual bool notificationsAvailable() const = 0;
    virtual void setup(const std::string& appId, const std::string& senderNumber, bool showAlerts) = 0;
    Events events;
};

}  // namespace svc
