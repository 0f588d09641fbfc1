#include "game/Purchases.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

using json = nlohmann::json;

// Store ids are short; anything longer is no id of theirs.
constexpr std::size_t kMaxIdLength = 256;
// More than the largest pack many times over; a larger figure is no purchase of this game.
constexpr double kMaxDiamonds = 1'000'000;

bool readableText(const json& v) {
    return v.is_string() && !v.get_ref<const std::string&>().empty() &&
           v.get_ref<const std::string&>().size() <= kMaxIdLength;
}

// One stored entry, or nothing when it cannot be read.
std::optional<CreditedPurchase> entryOf(const json& e) {
    if (!e.is_object()) return std::nullopt;
    auto id = e.find("id"), product = e.find("product"), diamonds = e.find("diamonds"), done = e.find("done");
    if (id == e.end() || product == e.end() || diamonds == e.end() || done == e.end()) return std::nullopt;
    if (!readableText(*id) || !readableText(*product) || !diamonds->is_number() || !done->is_boolean())
        return std::nullopt;
    const double d = diamonds->get<double>();
    if (!std::isfinite(d) || d < 0 || d > kMaxDiamonds || d != std::floor(d)) return std::nullopt;
    return CreditedPurchase{id->get<std::string>(), product->get<std::string>(), d, done->get<bool>()};
}

double numberAt(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

const CreditedPurchase* PurchaseLedger::find(const std::string& id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const CreditedPurchase& p) { return p.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

void PurchaseLedger::add(CreditedPurchase p) {
    if (find(p.id)) return;
    entries_.push_back(std::move(p));
    trim();
}

bool PurchaseLedger::markDone(const std::string& id) {
    for (auto& p : entries_)
        if (p.id == id) {
            p.done = true;
            trim();
            return true;
        }
    return false;
}

std::size_t PurchaseLedger::doneCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& p) { return p.done; }));
}

// The oldest done entries go first; pending ones always stay.
void PurchaseLedger::trim() {
    std::size_t extra = doneCount() > kRecentDone ? doneCount() - kRecentDone : 0;
    for (auto it = entries_.begin(); extra > 0 && it != entries_.end();) {
        if (it->done) {
            it = entries_.erase(it);
            --extra;
        } else {
            ++it;
        }
    }
}

json PurchaseLedger::toJson() const {
    json out = json::array();
    for (const auto& p : entries_)
        out.push_back({{"id", p.id}, {"product", p.product}, {"diamonds", p.diamonds}, {"done", p.done}});
    return out;
}

PurchaseLedger PurchaseLedger::fromJson(const json& stored, int* dropped) {
    PurchaseLedger ledger;
    int bad = 0;
    if (!stored.is_array()) {
        bad = stored.is_null() ? 0 : 1;
    } else {
        for (const auto& e : stored) {
            if (auto p = entryOf(e); p && !ledger.find(p->id)) ledger.entries_.push_back(std::move(*p));
            else ++bad;
        }
        ledger.trim();
    }
    if (dropped) *dropped = bad;
    return ledger;
}

CarriedPurchases carryPurchases(json& into, const json& from) {
    CarriedPurchases carried;
    if (!into.is_object() || !from.is_object()) return carried;
    auto theirs = from.find(kCreditedPurchasesKey);
    if (theirs == from.end()) return carried;
    auto mine = into.find(kCreditedPurchasesKey);
    PurchaseLedger ledger = PurchaseLedger::fromJson(mine == into.end() ? json() : *mine);
    const PurchaseLedger theirLedger = PurchaseLedger::fromJson(*theirs);
    const auto& offered = theirLedger.entries();
    // Both lists grow at their ends from what they shared: what `from` holds up to the last
    // entry that `into` knows is that shared part (whatever `into` has let go of since).
    std::size_t first = 0;
    for (std::size_t i = offered.size(); i-- > 0;)
        if (ledger.find(offered[i].id)) {
            first = i + 1;
            break;
        }
    for (std::size_t i = first; i < offered.size(); ++i) {
        const CreditedPurchase& p = offered[i];
        ledger.add(p);
        ++carried.purchases;
        carried.diamonds += p.diamonds;
    }
    if (carried.purchases == 0) return carried;
    into[kCreditedPurchasesKey] = ledger.toJson();
    into["globalcurrency"] = numberAt(into, "globalcurrency") + carried.diamonds;
    into["globalcurrencybought"] = numberAt(into, "globalcurrencybought") + carried.diamonds;
    return carried;
}

}  // namespace orv
