// autoplay: the test autopilot as a level designer's tool. Plays each level of a range in a fresh
// game (the progress of a player who has just finished the level before), trying the seeds in
// turn until one wins, and prints one line per level:
//
//     level 12: won, 3 stars, 78.4 s of play (seed 1)
//     level 13: not won: every ball lost (3 in this play)
//
// A level that cannot be won because of the level (its counters wait for blocks the field does not
// have, or its file has no way to the win) is reported as such after its first seed, naming what
// is left on the field:
//
//     level 14: not won: the level cannot be won: it waits for 1 more diamond block(s) and the
//     field has none; left on the field: nothing but greys and skulls (nothing broken, …) (seed 1)
//
// Usage: autoplay [--levels A-B] [--seeds A-B] [--keys] [--every-seed] [--verbose]
// --keys steers by the arrow keys instead of a finger; --every-seed plays every seed of the range
// even after a win and counts the seeds that won (`level 51: won on 6 of 6 seeds, …`); --verbose
// prints every seed's play. The exit status is 0 when every level was won, 1 when one was not, 2
// for a bad command line.

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "game/levels/LevelDefinition.h"
#include "tests/support/Autopilot.h"

namespace {

// "A-B" or "A" within [lo, hi].
std::optional<std::pair<int, int>> range(const std::string& text, int lo, int hi) {
    const auto dash = text.find('-');
    char* end = nullptr;
    const long a = std::strtol(text.c_str(), &end, 10);
    long b = a;
    if (dash != std::string::npos) {
        if (end != text.c_str() + dash) return std::nullopt;
        b = std::strtol(text.c_str() + dash + 1, &end, 10);
    }
    if (*end != '\0' || a < lo || b > hi || a > b) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(a), static_cast<int>(b)};
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "autoplay: %s\nusage: autoplay [--levels A-B] [--seeds A-B] [--keys] [--every-seed] [--verbose]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::pair<int, int> levels{1, orv::kLevelCount}, seeds{1, 6};
    bool keys = false, verbose = false, every = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--levels" || a == "--seeds") && i + 1 < argc) {
            const auto r = range(argv[++i], a == "--levels" ? 1 : 1, a == "--levels" ? orv::kLevelCount : 1000000);
            if (!r) return usage(("bad range for " + a + ": " + argv[i]).c_str());
            (a == "--levels" ? levels : seeds) = *r;
        } else if (a == "--keys") {
            keys = true;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--every-seed") {
            every = true;
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    spdlog::set_level(spdlog::level::err);  // the game's own log stays quiet
    int failed = 0;
    for (int n = levels.first; n <= levels.second; ++n) {
        std::string reason, lost, first;
        int tried = 0, wins = 0;
        for (int seed = seeds.first; seed <= seeds.second && (every || wins == 0); ++seed) {
            orv::test::AutopilotOptions o;
            o.seed = static_cast<std::uint32_t>(seed);
            o.steering = keys ? orv::test::Steering::Keys : orv::test::Steering::Touch;
            const orv::test::LevelPlay run = orv::test::playInFreshGame(n, o);
            const orv::test::PlayOutcome& out = run.out;
            ++tried;
            if (verbose)
                std::printf("  level %d seed %d: %s, %.1f s of play, %d ball(s) lost, %d frame(s) off the plan\n", n,
                            seed, out.won ? "won" : out.reason.c_str(), out.playFrames / 30.0, out.ballsLost,
                            out.offPlan);
            if (out.won) {
                if (wins++ == 0) {
                    char line[96];
                    std::snprintf(line, sizeof line, "%d stars, %.1f s of play (seed %d)", out.stars,
                                  out.playFrames / 30.0, seed);
                    first = line;
                }
            } else {
                if (reason.empty()) reason = out.reason + " (seed " + std::to_string(seed) + ")";
                lost += (lost.empty() ? "" : " ") + std::to_string(seed);
                if (out.levelFault) break;  // no other seed does better: the level itself stops the play
            }
        }
        if (wins > 0 && !every) {
            std::printf("level %d: won, %s\n", n, first.c_str());
        } else if (wins > 0) {
            std::printf("level %d: won on %d of %d seeds, %s%s%s\n", n, wins, tried, first.c_str(),
                        lost.empty() ? "" : "; lost on seeds ", lost.empty() ? "" : (lost + ": " + reason).c_str());
        } else {
            if (tried > 1) reason += ", nor with seeds up to " + std::to_string(seeds.first + tried - 1);
            std::printf("level %d: not won: %s\n", n, reason.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
