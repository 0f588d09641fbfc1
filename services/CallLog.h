#pragma once
// Every call the game makes on a local service is recorded here (service, operation, arguments)
// and written to the debug log. Secrets registered with addSecret() are masked in both (and in
// every other line of the log).

#include <string>
#include <vector>

namespace svc {

struct Call {
    std::string service;
    std::string op;
    std::vector<std::string> args;
};

class CallLog {
public:
    // Records one call and writes it to the debug log.
    void record(const std::string& service, const std::string& op, std::vector<std::string> args = {});
    // Counts a call without keeping it (the calls made at every save): count() includes them,
    // calls() does not; nothing is allocated once an operation has been counted.
    void tally(const char* service, const char* op);
    // Texts that must never be seen: any occurrence in an argument is replaced by "***".
    void addSecret(const std::string& secret);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> calls(const std::string& service) const;
    // Calls of one service and operation.
    std::vector<Call> calls(const std::string& service, const std::string& op) const;
    std::size_t count(const std::string& service, const std::string& op) const;
    void clear() {
        calls_.clear();
        tallies_.clear();
    }

    std::string mask(std::string text) const;

private:
    struct Tally {
        const char* service;
        const char* op;
        std::size_t n;
    };
    std::vector<Tally> tallies_;
    std::vector<Call> calls_;
    std::vector<std::string> secrets_;
};

// The mark that stands in a call's arguments for a value that is not written down.
inline constexpr const char* kWithheld = "<withheld>";

}  // namespace svc
