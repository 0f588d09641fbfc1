/*
 * Keeps a ledger of credited purchases and merges ledgers between two save records without
 * crediting a transaction twice. Entries start pending or done; once too many are done, trim drops
 * the oldest and keeps just their ids, which still count as credited. Stored JSON passes through
 * the cleaning functions before it becomes a ledger. carryPurchases builds on all of this to add
 * the missing purchases and their diamonds to the receiving record.
 */
#include "game/Purchases.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
    // All four fields are required; an entry with one missing or of the wrong type is refused
    // whole, not filled with defaults.
    if (id == e.end() || product == e.end() || diamonds == e.end() || done == e.end()) return std::nullopt;
    if (!readableText(*id) || !readableText(*product) || !diamonds->is_number() || !done->is_boolean())
        return std::nullopt;
    const double d = diamonds->get<double>();
    // Accepts whole, finite amounts from 0 to kMaxDiamonds: 80 passes, while 80.5 and -1 do not.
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

// Looks at the let-go ids as well, so a purchase stays credited after trim has removed its entry.
bool PurchaseLedger::credited(const std::string& id) const {
    return find(id) || std::find(letGo_.begin(), letGo_.end(), id) != letGo_.end();
}

void PurchaseLedger::add(CreditedPurchase p) {
    if (credited(p.id)) return;
    entries_.push_back(std::move(p));
    trim();
}

bool PurchaseLedger::markDone(const std::string& id) {
    for (auto& p : entries_)
        if (p.id == id) {
            p.done = true;
            // trim may erase from the vector being looped over, which is fine only because the
            // method returns straight afterwards.
            trim();
            return true;
        }
    return false;
}

std::size_t PurchaseLedger::doneCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& p) { return p.done; }));
}

std::size_t PurchaseLedger::settle(const std::function<bool(const CreditedPurchase&)>& ofThisStore,
                                   const std::vector<std::string>& pending) {
    std::size_t marked = 0;
    for (auto& p : entries_) {
        // Whatever the store no longer lists as pending is taken as finished. Entries of other
        // stores are skipped, since this pending list says nothing about them.
        if (p.done || !ofThisStore(p) || std::find(pending.begin(), pending.end(), p.id) != pending.end()) continue;
        p.done = true;
        ++marked;
    }
    // Trimming waits until the loop is over, because erasing inside it would invalidate the
    // iteration.
    if (marked > 0) trim();
    return marked;
}

// The oldest done entries go first, their ids kept; pending ones always stay.
void PurchaseLedger::trim() {
    // With two done entries over the limit, the first two done ones are erased, and a pending
    // entry between them is stepped over. This relies on new entries being added at the back.
    std::size_t extra = doneCount() > kRecentDone ? doneCount() - kRecentDone : 0;
    for (auto it = entries_.begin(); extra > 0 && it != entries_.end();) {
        if (it->done) {
            // The id is moved out before the erase destroys its entry.
            letGo_.push_back(std::move(it->id));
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

json PurchaseLedger::letGoJson() const { return json(letGo_); }

json PurchaseLedger::cleanLetGo(const json& stored, int* dropped) {
    json out = json::array();
    int bad = 0;
    if (!stored.is_array()) {
        // Null means nothing was stored and counts as no loss; any other non-array counts as one
        // dropped item.
        bad = stored.is_null() ? 0 : 1;
    } else {
        for (const auto& id : stored)
            if (readableText(id)) out.push_back(id);
            else ++bad;
    }
    if (dropped) *dropped = bad;
    return out;
}

void PurchaseLedger::addLetGo(const json& stored, int* dropped) {
    for (const auto& id : cleanLetGo(stored, dropped)) {
        const auto& text = id.get_ref<const std::string&>();
        // Skips ids already known, either as an entry or as let go, so the list gains no
        // duplicates.
        if (!credited(text)) letGo_.push_back(text);
    }
}

json PurchaseLedger::cleanEntries(const json& stored, int* dropped) {
    PurchaseLedger ledger;
    int bad = 0;
    if (!stored.is_array()) {
        bad = stored.is_null() ? 0 : 1;
    } else {
        for (const auto& e : stored) {
            // The first entry with a given id wins; a repeat counts as dropped, just like an
            // unreadable one.
            if (auto p = entryOf(e); p && !ledger.find(p->id)) ledger.entries_.push_back(std::move(*p));
            else ++bad;
        }
    }
    if (dropped) *dropped = bad;
    return ledger.toJson();
}

PurchaseLedger PurchaseLedger::fromJson(const json& stored, int* dropped) {
    PurchaseLedger ledger;
    // The result of entryOf can be dereferenced unchecked because cleanEntries returns only
    // entries that entryOf has accepted.
    for (const auto& e : cleanEntries(stored, dropped)) ledger.entries_.push_back(*entryOf(e));
    ledger.trim();
    return ledger;
}

CarriedPurchases carryPurchases(json& into, const json& from) {
    CarriedPurchases carried;
    if (!into.is_object() || !from.is_object()) return carried;
    auto theirs = from.find(kCreditedPurchasesKey);
    if (theirs == from.end()) return carried;
    auto mine = into.find(kCreditedPurchasesKey);
    PurchaseLedger ledger = PurchaseLedger::fromJson(mine == into.end() ? json() : *mine);
    // Loaded before the comparison, so purchases this record has already let go of are recognised
    // too.
    if (auto letGo = into.find(kLetGoPurchasesKey); letGo != into.end()) ledger.addLetGo(*letGo);
    // Matched by transaction id against all that `into` ever credited: however far the two
    // parted, what they share is never carried.
    const PurchaseLedger offered = PurchaseLedger::fromJson(*theirs);
    for (const CreditedPurchase& p : offered.entries()) {
        // Checked here because add ignores a known id silently, and the totals below would then
        // count it anyway.
        if (ledger.credited(p.id)) continue;
        ledger.add(p);
        ++carried.purchases;
        carried.diamonds += p.diamonds;
    }
    // With nothing new, `into` is left exactly as it was.
    if (carried.purchases == 0) return carried;
    into[kCreditedPurchasesKey] = ledger.toJson();
    into[kLetGoPurchasesKey] = ledger.letGoJson();
    // Only newly carried diamonds are added: with 50 held and one missing purchase of 200, the
    // balance becomes 250. A missing or non-numeric balance counts as 0.
    into["globalcurrency"] = numberAt(into, "globalcurrency") + carried.diamonds;
    into["globalcurrencybought"] = numberAt(into, "globalcurrencybought") + carried.diamonds;
    return carried;
}

}  // namespace orv
