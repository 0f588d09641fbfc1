/*
 * Settles the local player id and the backend guest id from up to three copies of each: one in
 * each of two SQLite files and one in the local store when it lives in the same folder. Reading
 * yields Copy records, settle() picks the id most copies agree on, and every differing copy that
 * could be read is set right. Changes for the SQLite files wait in their MetaFile until commit(),
 * so the commits must come after both ids are settled. If no copy gives an id and at least one was
 * unreadable, the run gets an id that is stored nowhere.
 */
#include "services/Identity.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <random>
#include <system_error>

#include "engine/runtime/LocalStore.h"
#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/Log.h"
#include "services/Sqlite.h"

namespace svc {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMetaSchema = "CREATE TABLE IF NOT EXISTS meta (k TEXT PRIMARY KEY, v TEXT NOT NULL);";

// The split that matters is Unreadable against the rest. Absent and Damaged copies may be
// overwritten, but an Unreadable one may still hold a good id, so it is left alone.
enum class State { Value, Absent, Damaged, Unreadable };

// One place that keeps an id.
struct Copy {
    std::string where;
    State state = State::Absent;
    std::string value;
    std::string why;                                // what was wrong with it, for the log
    std::function<void(const std::string&)> write;  // queued; written with its file's others
};

// What an id looks like: short, of letters, digits and a few marks.
bool plausible(const std::string& v) {
    if (v.empty() || v.size() > 128) return false;
    // The unsigned type is needed because isalnum is undefined for negative values, which a plain
    // char can give for bytes above 127.
    for (unsigned char c : v)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':')) return false;
    return true;
}

// One of the two SQLite files that keep copies, opened for the length of the settling.
class MetaFile {
public:
    explicit MetaFile(const fs::path& path) : name_(path.filename().string()) {
        if (!db_.open(path.string(), kMetaSchema)) {
            state_ = db_.foundDamaged() ? State::Damaged : State::Unreadable;
            why_ =
                db_.foundDamaged() ? "damaged, and it could not be moved aside" : "unreadable (" + db_.problem() + ")";
        } else if (db_.foundDamaged()) {
            // The open itself succeeded, so this file can take new values. It is still marked
            // Damaged so that the log tells why its copy is gone.
            state_ = State::Damaged;
            why_ = "damaged (kept aside as " + fs::path(db_.keptAside().value_or("?")).filename().string() + ")";
        }
    }

    Copy copy(const std::string& key) {
        // The write function holds a pointer to this object and only queues the pair. The MetaFile
        // must therefore stay alive and in place for as long as its copies are used.
        Copy c{name_, state_, {}, why_, [this, key](const std::string& v) { pending_.emplace_back(key, v); }};
        if (state_ != State::Absent) return c;  // the file's own trouble says it all
        auto rows = db_.query("SELECT v FROM meta WHERE k = ?", {key});
        if (!rows) {
            // An error that isPassing accepts makes the copy Unreadable, so settle() will not
            // write over it. Any other error counts as Absent, which lets settle() fill the copy
            // in.
            c.state = eng::storefile::isPassing(db_.lastErrorCode()) ? State::Unreadable : State::Absent;
            c.why = "unreadable (" + db_.lastError() + ")";
        } else if (rows->empty()) {
            c.why = "missing";
        } else if (const std::string v = asText(rows->front()[0]); plausible(v)) {
            c.state = State::Value;
            c.value = v;
        } else {
            c.state = State::Damaged;
            c.why = "damaged (not an id)";
        }
        return c;
    }

    // Writes the queued copies in one transaction; false (logged) when they could not be.
    bool commit() {
        if (pending_.empty()) return true;
        // Each step runs only if those before it succeeded, and retryWriting() is tried only when
        // the file is not writable. The first failing insert skips the rest and the commit, so a
        // file gets all of its queued ids or none.
        bool ok = db_.isOpen() && (db_.writable() || db_.retryWriting()) && db_.begin();
        for (const auto& [key, v] : pending_)
            ok = ok && db_.exec("INSERT INTO meta (k, v) VALUES (?, ?) ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                                {key, v});
        ok = ok && db_.commit();
        if (!ok) {
            db_.rollback();
            eng::log::warn("identity: the ids could not be written to {} ({}); the next start sets them right", name_,
                           db_.writable() ? db_.lastError() : db_.problem());
        }
        // Cleared after a failure too, so each queued value is tried once per run.
        pending_.clear();
        return ok;
    }

private:
    Sqlite db_;
    std::vector<std::pair<std::string, std::string>> pending_;
    std::string name_;
    State state_ = State::Absent;
    std::string why_;
};

// Compares the folders themselves, so two spellings of one path match. An error, such as a folder
// that does not exist, counts as not the same.
bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// The local store's copy, where the store lives in the same folder.
std::optional<Copy> storeCopy(const std::string& dataDir, const char* record) {
    const auto storeDir = eng::LocalStore::directory();
    if (!storeDir || !sameFolder(*storeDir, dataDir)) return std::nullopt;
    // This write function stores the id at once, unlike those of a MetaFile, which wait for
    // commit().
    Copy c{"the local store", State::Absent, {}, "missing", [record](const std::string& v) {
               if (!eng::LocalStore::open(record).writeText(v))
                   eng::log::warn(
                       "identity: the id could not be written to the local store; the next start sets it "
                       "right");
           }};
    // Tested before reading: otherwise a store that cannot be read would pass for one without an
    // id, and settle() would write over it.
    if (!eng::LocalStore::fileReadable()) {
        c.state = State::Unreadable;
        c.why = "unreadable";
        return c;
    }
    if (auto v = eng::LocalStore::open(record).text()) {
        c.state = plausible(*v) ? State::Value : State::Damaged;
        c.value = *v;
        if (c.state == State::Damaged) c.why = "damaged (not an id)";
    }
    return c;
}

std::string listOf(const std::vector<std::string>& items) {
    std::string out;
    // Joins for the log: one item stands alone, two give "a and b", three give "a, b and c".
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

struct Settled {
    std::string value;
    bool made = false;     // no copy held one: a new id
    bool passing = false;  // no copy could be read: an id for this run only
};

// copies[0] is the file that uses the id; the others keep copies of it.
Settled settle(const char* what, std::vector<Copy>& copies, const std::function<std::string()>& make,
               const std::vector<std::string>& unusedFiles) {
    // Most copies win; between equal counts the copies outside the user's file come first (that
    // file is the one written all the time, and the one most likely to be hurt).
    std::vector<std::size_t> order;
    // With three copies the order is 1, 2, 0, which puts the file that uses the id last.
    for (std::size_t i = 1; i < copies.size(); ++i) order.push_back(i);
    order.push_back(0);
    const Copy* best = nullptr;
    int bestCount = 0;
    for (std::size_t i : order) {
        const Copy& c = copies[i];
        if (c.state != State::Value) continue;
        int count = 0;
        for (const Copy& other : copies) count += other.state == State::Value && other.value == c.value;
        // Only a strictly higher count replaces the leader, so a tie goes to the copy visited
        // first. With A in copies[0], B in copies[1] and the third missing, B leads with 1 and A
        // cannot pass it; with A, B, A the count of 2 makes A win.
        if (count > bestCount) best = &c, bestCount = count;
    }

    Settled out;
    std::vector<std::string> holders, faults;
    if (best) {
        out.value = best->value;
        for (const Copy& c : copies)
            if (c.state == State::Value && c.value == out.value) holders.push_back(c.where);
    } else {
        bool anyUnreadable = false;
        for (const Copy& c : copies) {
            anyUnreadable = anyUnreadable || c.state == State::Unreadable;
            faults.push_back(c.where + ": " + c.why);
        }
        out.value = make();
        // One unreadable copy is enough to store nothing. If the new id were written to two
        // missing copies, it would outvote the old one by 2 to 1 once the third could be read
        // again.
        if (anyUnreadable) {
            out.passing = true;
            eng::log::error(
                "identity: no copy of the {} can be read now ({}); this run uses one of its own that is "
                "stored nowhere, and the next start reads the copies again",
                what, listOf(faults));
            return out;
        }
        out.made = true;
        bool hadOne = !unusedFiles.empty();
        // A damaged copy or a file kept aside suggests the device had an id before, so the loss is
        // logged as a warning and not as an ordinary first start.
        for (const Copy& c : copies) hadOne = hadOne || c.state == State::Damaged;
        if (hadOne)
            eng::log::warn(
                "identity: no copy of the {} was found ({}); a new one is made. Older files that could "
                "not be used: {}",
                what, listOf(faults), unusedFiles.empty() ? std::string("none") : listOf(unusedFiles));
        else eng::log::info("identity: a new {} is made (none was kept on this device)", what);
    }

    // Every copy that is not the settled one is set right where it can be written.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Copy& c = copies[i];
        if (c.state == State::Value && c.value == out.value) continue;
        if (c.state == State::Unreadable) continue;
        c.write(out.value);
        // A new id has already been logged above; the messages below are about copies brought in
        // line with an existing one.
        if (out.made) continue;
        const std::string was = c.state == State::Value ? "a different one" : c.why;
        if (i == 0)
            eng::log::warn("identity: the {} in {} was {}; recovered from {}", what, c.where, was, listOf(holders));
        else if (c.state == State::Absent) eng::log::info("identity: the {} is now kept also in {}", what, c.where);
        else
            eng::log::warn("identity: the copy of the {} in {} was {}; set right from {}", what, c.where, was,
                           listOf(holders));
    }
    return out;
}

// The length leaves out the prefix: "g" with 20 makes 21 characters. Whatever the alphabet and
// prefix, the result has to pass plausible(), or the next start would take it for damaged.
std::string randomText(const char* prefix, const char* alphabet, int length) {
    std::mt19937_64 rng(std::random_device{}());
    const std::string letters = alphabet;
    std::string s = prefix;
    for (int i = 0; i < length; ++i) s += letters[rng() % letters.size()];
    return s;
}

std::vector<std::string> filesKeptAside(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos)
            out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so sorting keeps the list the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

Identity settleIdentity(const std::string& dataDir) {
    const fs::path dir(dataDir);
    Identity id;
    MetaFile services(dir / "services-local.sqlite");
    MetaFile client(dir / "backend-client.sqlite");
    // Listed after both files are opened, so that a file moved aside by this very start is
    // included.
    id.unusedFiles = filesKeptAside(dir);

    // The first entry must be the file that uses the id, as settle() ranks it last in a tie and
    // logs its repair differently. For the guest id below the two files change places.
    std::vector<Copy> player{services.copy(kPlayerIdKey), client.copy(kPlayerIdCopyKey)};
    if (auto c = storeCopy(dataDir, kPlayerIdRecord)) player.push_back(*c);
    const Settled p = settle(
        "local player id", player, [] { return randomText("g", "0123456789", 20); }, id.unusedFiles);
    id.playerId = p.value;
    // Stays false for an id that lasts only this run, since an existing player may still be in the
    // copy that could not be read.
    id.newPlayer = p.made;

    std::vector<Copy> guest{client.copy(kGuestIdKey), services.copy(kGuestIdCopyKey)};
    if (auto c = storeCopy(dataDir, kGuestIdRecord)) guest.push_back(*c);
    id.guestId = settle(
                     "backend guest player id", guest, [] { return randomText("guest-", "0123456789abcdef", 16); },
                     id.unusedFiles)
                     .value;
    // Both ids are queued by now, so each file takes its changes in one transaction. The results
    // are not used: a failure is logged in commit(), and the ids returned stay the same.
    services.commit();
    client.commit();
    return id;
}

}  // namespace svc
