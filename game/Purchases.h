#pragma once
// The store purchases a save record has credited, by transaction id, so that a purchase the
// store delivers again (after a kill, at a restart, or twice) is never paid twice.
//
// An entry stays `done = false` from its credit until the store has been told that the credit
// is saved (consumed or finished); those entries are never dropped. Of the done ones the
// record keeps the newest kRecentDone, enough for any store that reports a purchase again.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace orv {

struct CreditedPurchase {
    std::string id;       // the store's transaction id
    std::string product;  // the store's product id
    double diamonds = 0;  // what it bought
    bool done = false;    // the store has been told it is credited and saved
};

class PurchaseLedger {
public:
    static constexpr std::size_t kRecentDone = 100;

    const std::vector<CreditedPurchase>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    const CreditedPurchase* find(const std::string& id) const;
    // Adds a credited purchase (an id it holds already is not added again).
    void add(CreditedPurchase p);
    // Marks a purchase done; false when the ledger does not hold it.
    bool markDone(const std::string& id);
    std::size_t doneCount() const;

    // The stored form: an array of {"id", "product", "diamonds", "done"}.
    nlohmann::json toJson() const;
    // Reads the stored form; entries that cannot be read (and a value that is no array) are
    // left out and counted in `dropped`.
    static PurchaseLedger fromJson(const nlohmann::json& stored, int* dropped = nullptr);

private:
    void trim();
    std::vector<CreditedPurchase> entries_;
};

// The record's key of the ledger.
inline constexpr const char* kCreditedPurchasesKey = "creditedpurchases";

// What carryPurchases moved from one stored record to another.
struct CarriedPurchases {
    int purchases = 0;
    double diamonds = 0;
};

// Carries into the stored record `into` every purchase that `from` credited after the last one
// the two share, with the diamonds it bought (balance and bought total), each once: a record
// that has been carried into already gains nothing more. Works on the stored form only.
CarriedPurchases carryPurchases(nlohmann::json& into, const nlohmann::json& from);

}  // namespace orv
