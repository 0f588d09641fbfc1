/*
 * Keeps scheduled notifications as rows of a SQLite table and logs the calls the game makes.
 * Changes are queued on the storage writer, and reading the list runs on that same writer, so a
 * read sees the inserts and deletes posted before it. Nothing here watches the clock: a
 * notification reaches the game only when deliver() is called with its number, and its handler
 * runs later through later_.
 */
#include "engine/runtime/Log.h"
#include "engine/runtime/StorageWriter.h"
#include "services/LocalServices.h"

namespace svc {

namespace {
constexpr const char* kService = "mobilecore";
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS notifications (n INTEGER PRIMARY KEY AUTOINCREMENT, number INTEGER NOT NULL,
    seconds_ahead REAL NOT NULL, due_at INTEGER NOT NULL, title TEXT NOT NULL, message TEXT NOT NULL,
    action TEXT NOT NULL);
)";
std::string num(double v) { return fmt::format("{}", v); }
}  // namespace

LocalMobileCore::LocalMobileCore(bool supported, const std::string& dataDir, std::string deviceName, CallLog& log)
    : supported_(supported), db_(std::make_shared<Sqlite>()), deviceName_(std::move(deviceName)), log_(log) {
    db_->open((std::filesystem::path(dataDir) / "services-local.sqlite").string(), kSchema);
}

// The notifications' file is written on the storage writer (the app's sent-away step schedules
// them: no frame waits on the disk, and neither does a quit).
void LocalMobileCore::write(std::string sql, std::vector<SqlValue> values) {
    // The queued job holds its own share of the database and no pointer to this object, so a write
    // still waiting when the client is destroyed can run.
    eng::StorageWriter::instance().post(
        [db = db_, sql = std::move(sql), values = std::move(values)] { db->exec(sql, values); });
}

void LocalMobileCore::registerForNotifications() {
    log_.record(kService, "registerForNotifications");
    registered_ = supported_;
}

void LocalMobileCore::scheduleNotification(int number, double secondsAhead, const std::string& title,
                                           const std::string& message, const std::string& action) {
    log_.record(kService, "scheduleNotification", {std::to_string(number), num(secondsAhead), title, message, action});
    if (!supported_) return;
    // due_at is now plus whole seconds, while seconds_ahead keeps the fraction: 90.7 stores 90.7
    // and now + 90. The number is not unique in the table, so scheduling 3 twice leaves two rows,
    // and cancelling 3 removes both.
    write(
        "INSERT INTO notifications (number, seconds_ahead, due_at, title, message, action) "
        "VALUES (?, ?, CAST(strftime('%s','now') AS INTEGER) + ?, ?, ?, ?)",
        {std::int64_t{number}, secondsAhead, static_cast<std::int64_t>(secondsAhead), title, message, action});
}

void LocalMobileCore::cancelNotification(int number) {
    log_.record(kService, "cancelNotification", {std::to_string(number)});
    if (!supported_) return;
    write("DELETE FROM notifications WHERE number = ?", {std::int64_t{number}});
}

std::vector<LocalNotification> LocalMobileCore::pendingNotifications() {
    std::vector<LocalNotification> out;
    // The job fills a local by reference, so it has to be finished before the return. If the query
    // fails, the list stays empty.
    eng::StorageWriter::instance().call([&] {  // after the writes handed over before
        if (auto rows =
                db_->query("SELECT number, seconds_ahead, title, message, action FROM notifications ORDER BY n"))
            for (auto& r : *rows)
                out.push_back({static_cast<int>(asInt(r[0])),
                               std::holds_alternative<double>(r[1]) ? std::get<double>(r[1]) : double(asInt(r[1])),
                               asText(r[2]), asText(r[3]), asText(r[4])});
    });
    return out;
}

void LocalMobileCore::deliver(int number, bool resumed) {
    for (const auto& n : pendingNotifications()) {
        if (n.number != number) continue;
        write("DELETE FROM notifications WHERE number = ?", {std::int64_t{number}});
        // The notification is captured by value because the list it comes from is gone when the
        // handler runs.
        later_.next([this, n, resumed] {
            auto& fn = resumed ? events.resumedFromNotification : events.notificationReceived;
            if (fn) fn(n);
        });
        return;
    }
}

void LocalMobileCore::vibrate(double seconds) {
    log_.record(kService, "vibrate", {num(seconds)});
    if (!supported_) return;
    // A missing vibrator and one that returns false end the same way, in a log line.
    if (!vibrator || !vibrator(seconds))
        eng::log::info("[mobilecore] no haptics: vibration of {} s only logged", seconds);
}

}  // namespace svc
