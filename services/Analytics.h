/*
 * An interface for one-way reporting: the report calls return nothing, so a caller cannot tell
 * whether one was kept.
 */
#pragma once
// The analytics client: screen views, events, store transactions and their items.

#include <string>

namespace svc {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual bool isSupported() const = 0;
    virtual void start(const std::string& propertyId) = 0;
    virtual void screenView(const std::string& screen) = 0;
    // Default arguments follow the static type of the caller's pointer, so an override should
    // repeat the same default.
    virtual void event(const std::string& category, const std::string& action, const std::string& label,
                       double value = 0) = 0;
    virtual void transaction(const std::string& transactionId, const std::string& store, double revenue) = 0;
    virtual void item(const std::string& transactionId, const std::string& name, const std::string& category,
                      double price, int quantity = 1) = 0;
};

}  // namespace svc
