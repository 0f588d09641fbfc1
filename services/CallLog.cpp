/*
 * Keeps what the services were asked to do, for the log and for later queries. record() stores a
 * call with its arguments masked, while tally() keeps just a number per operation. Secrets must be
 * added before the calls that may contain them, since stored calls are not masked again.
 */
#include "services/CallLog.h"

#include <algorithm>
#include <cstring>

#include "engine/runtime/Log.h"

namespace svc {

void CallLog::addSecret(const std::string& secret) {
    // Very short texts would mask ordinary words; the settings' secrets are long.
    if (secret.size() < 4) return;
    if (std::find(secrets_.begin(), secrets_.end(), secret) == secrets_.end()) secrets_.push_back(secret);
    eng::log::withhold(secret);  // in every line of the log, not only the calls'
}

std::string CallLog::mask(std::string text) const {
    // maskWords() works within the text's own buffer and returns the new length, to which the text
    // is cut.
    text.resize(eng::log::maskWords(text.data(), text.size(), secrets_));
    return text;
}

void CallLog::record(const std::string& service, const std::string& op, std::vector<std::string> args) {
    std::string line;
    for (auto& a : args) {
        // Masked in place, so the log line and the stored call both get the masked text.
        a = mask(std::move(a));
        if (!line.empty()) line += ", ";
        line += a;
    }
    eng::log::info("[{}] {}({})", service, op, line);
    calls_.push_back({service, op, std::move(args)});
}

void CallLog::tally(const char* service, const char* op) {
    eng::log::debug("[{}] {}", service, op);
    for (auto& t : tallies_)
        if (std::strcmp(t.service, service) == 0 && std::strcmp(t.op, op) == 0) {
            ++t.n;
            return;
        }
    // Stores the pointers, not copies, so callers must pass texts that outlive the log, such as
    // literals.
    tallies_.push_back({service, op, 1});
}

std::vector<Call> CallLog::calls(const std::string& service) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.service == service) out.push_back(c);
    return out;
}

std::vector<Call> CallLog::calls(const std::string& service, const std::string& op) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.service == service && c.op == op) out.push_back(c);
    return out;
}

// Adds both kinds: 2 recorded calls and a tally of 3 give 5, though calls() would return only the
// 2.
std::size_t CallLog::count(const std::string& service, const std::string& op) const {
    std::size_t n = static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.service == service && c.op == op; }));
    for (const auto& t : tallies_)
        if (service == t.service && op == t.op) n += t.n;
    return n;
}

}  // namespace svc
