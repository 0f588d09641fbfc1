/*
 * Writes each report twice: as a call in the call log, and as one JSON object per line in
 * analytics.jsonl under the data directory. A report is recorded, stamped with its kind and frame,
 * filled in and passed to append(), which alone checks for support, so an unsupported client still
 * logs its calls. Reports do not depend on start().
 */
#include <nlohmann/json.hpp>

#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "services/LocalServices.h"

namespace svc {

namespace {
constexpr const char* kService = "analytics";

// Keeps the log short: 0.99 gives "0.99", where std::to_string would give "0.990000".
std::string num(double v) { return fmt::format("{}", v); }
}  // namespace

LocalAnalytics::LocalAnalytics(bool supported, std::string dataDir, CallLog& log)
    : supported_(supported), path_(std::filesystem::path(dataDir) / "analytics.jsonl"), log_(log) {}

void LocalAnalytics::append(const std::string& line) {
    if (!supported_) return;
    std::string error;
    // Each report still tries to write, but warned_ lets only the first failure into the log.
    if (!eng::storefile::appendLine(path_, line, error) && !warned_) {
        warned_ = true;
        eng::log::warn("analytics: cannot write {} ({}); reports are only logged", path_.string(), error);
    }
}

void LocalAnalytics::start(const std::string& propertyId) {
    log_.addSecret(propertyId);
    log_.record(kService, "start", {kWithheld});
}

namespace {
nlohmann::json stamp(const char* kind) {
    nlohmann::json j;
    j["kind"] = kind;
    // Without a running loop there is no frame to read, so the key is left out.
    if (eng::Loop::exists()) j["frame"] = eng::Loop::current().frame();
    return j;
}
}  // namespace

void LocalAnalytics::screenView(const std::string& screen) {
    log_.record(kService, "screenView", {screen});
    auto j = stamp("screen");
    j["screen"] = screen;
    // dump() without an indent escapes line breaks inside strings, so a report stays on one line.
    append(j.dump());
}

void LocalAnalytics::event(const std::string& category, const std::string& action, const std::string& label,
                           double value) {
    log_.record(kService, "event", {category, action, label, num(value)});
    auto j = stamp("event");
    j["category"] = category;
    j["action"] = action;
    j["label"] = label;
    j["value"] = value;
    append(j.dump());
}

void LocalAnalytics::transaction(const std::string& transactionId, const std::string& store, double revenue) {
    log_.record(kService, "transaction", {transactionId, store, num(revenue)});
    auto j = stamp("transaction");
    j["id"] = transactionId;
    j["store"] = store;
    j["revenue"] = revenue;
    append(j.dump());
}

void LocalAnalytics::item(const std::string& transactionId, const std::string& name, const std::string& category,
                          double price, int quantity) {
    log_.record(kService, "item", {transactionId, name, category, num(price), std::to_string(quantity)});
    auto j = stamp("item");
    // Ties the item to its sale, whose line holds the transaction id under "id".
    j["transaction"] = transactionId;
    j["name"] = name;
    j["category"] = category;
    j["price"] = price;
    j["quantity"] = quantity;
    append(j.dump());
}

}  // namespace svc
