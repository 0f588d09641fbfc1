#pragma once
// The mobile core: notifications, device details, reachability and vibration.

#include <cstdint>
#include <functional>
#include <string>

namespace svc {

struct LocalNotification {
    int number = 0;
    double secondsAhead = 0;
    std::string title;
    std::string message;
    std::string action;
};

class MobileCore {
public:
    struct Events {
        // A local notification came in (app in front) or the app was opened from one.
        std::function<void(const LocalNotification&)> notificationReceived;
        std::function<void(const LocalNotification&)> resumedFromNotification;
    };
    virtual ~MobileCore() = default;
    virtual bool isSupported() const = 0;
    virtual void registerForNotifications() = 0;
    virtual void scheduleNotification(int number, double secondsAhead, const std::string& title,
                                      const std::string& message, const std::string& action) = 0;
    virtual void cancelNotification(int number) = 0;
    virtual std::string deviceName() const = 0;
    virtual bool isReachable() const = 0;
    // Duration in seconds.
    virtual void vibrate(double seconds) = 0;
    Events events;
};

}  // namespace svc
