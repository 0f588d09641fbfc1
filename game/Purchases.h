#pragma once
// The store purchases a save record has credited, by transaction id, so that a purchase the
// store delivers again (after a kill, at a restart, or twice) is never paid twice.
//
// An entry stays `done = false` from its credit until the store has been told that the credit
// is saved (consumed or finished); those entries are never dropped. Of the done ones the
// record keeps the newest kRecentDone, enough for any store that reports a purchase again; of
// the older ones it keeps the transaction id only (`letGo`), so that a copy of the record that
// parted from it long ago still finds every purchase the two share.

#include <nlohmann/json.hpp>

#include <functional>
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
    // Whether the ledger has ever credited the purchase: an entry it holds, or one it let go.
    bool credited(const std::string& id) const;
    // Adds a credited purchase (an id it has credited already is not added again).
    void add(CreditedPurchase p);
    // Marks a purchase done; false when the ledger does not hold it.
    bool markDone(const std::string& id);
    std::size_t doneCount() const;
    // The ids of the done entries let go, oldest first.
    const std::vector<std::string>& letGo() const { return letGo_; }

    // Marks done every entry not done that `ofThisStore` names and that is not among `pending`
    // (the store's complete list of what it still holds pending): the store has let it go, only
    // the save that marked it was lost. Returns how many were marked.
    std::size_t settle(const std::function<bool(const CreditedPurchase&)>& ofThisStore,
                       const std::vector<std::string>& pending);

    // The stored form: an array of {"id", "product", "diamonds", "done"}.
    nlohmann::json toJson() const;
    // Reads the stored form; entries that cannot be read (and a value that is no array) are
    // left out and counted in `dropped`. The ids let go start as those it trims itself.
    static PurchaseLedger fromJson(const nlohmann::json& stored, int* dropped = nullptr);
    // The ids let go, stored apart: an array of texts.
    nlohmann::json letGoJson() const;
    // Adds the stored ids let go (ids it holds an entry of are left out); what is no id is
    // left out and counted in `dropped`.
    void addLetGo(const nlohmann::json& stored, int* dropped = nullptr);
    // Checks a stored list of entries: the readable ones (none trimmed), and how many were not.
    static nlohmann::json cleanEntries(const nlohmann::json& stored, int* dropped = nullptr);
    // Checks a stored list of ids let go: the readable ones, and how many were not.
    static nlohmann::json cleanLetGo(const nlohmann::json& stored, int* dropped = nullptr);

private:
    void trim();
    std::vector<CreditedPurchase> entries_;
    std::vector<std::string> letGo_;
};

// The record's keys of the ledger: its entries, and the ids it let go.
inline constexpr const char* kCreditedPurchasesKey = "creditedpurchases";
inline constexpr const char* kLetGoPurchasesKey = "letgopurchases";

// What carryPurchases moved from one stored record to another.
struct CarriedPurchases {
    int purchases = 0;
    double diamonds = 0;
};

// Carries into the stored record `into` every purchase that `from` lists and `into` has never
// credited (by transaction id, its ids let go included), with the diamonds it bought (balance
// and bought total), each once: a record that has been carried into already gains nothing
// more. Works on the stored form only.
CarriedPurchases carryPurchases(nlohmann::json& into, const nlohmann::json& from);

}  // namespace orv
