// The diamond shop's five packs, each bought by a tap on its button in the shop, on Google Play
// and on the App Store: the balance and the bought statistic rise by exactly the pack's
// diamonds, and the result names them.

#include <gtest/gtest.h>

#include <string>

#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "game/Savegame.h"
#include "game/screens/economy/currencyscreens.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

struct Pack {
    svc::PlatformFamily family;
    int pack;
    double diamonds;
};

// GoogleTest finds this through Pack's own namespace, so a failure reads "App Store pack 3"
// instead of the struct's raw bytes.
void PrintTo(const Pack& p, std::ostream* os) {
    *os << (p.family == svc::PlatformFamily::Ios ? "App Store" : "Google Play") << " pack " << p.pack;
}

class StorePacks : public ::testing::TestWithParam<Pack> {
protected:
    // GetParam() is already set when the fixture is constructed, and options() is static, so it
    // can run before h exists.
    StorePacks() : h(options()) {}
    static HarnessOptions options() {
        HarnessOptions o;
        o.family = GetParam().family;
        o.collect = false;
        return o;
    }
    GameHarness h;
};

TEST_P(StorePacks, APackCreditsExactlyItsDiamonds) {
    const Pack p = GetParam();
    ASSERT_TRUE(h.runUntilLoaded());
    h.seconds(1);
    Savegame so;
    // A known starting balance makes the expected sum exact: pack 2 must end at 10 + 230 = 240.
    so.set_globalcurrency(10);
    // The statistic is read, not set, so its check below compares the rise and holds for any
    // starting value.
    const double bought = so.globalcurrencybought();
    currencyscreens& cs = *h.game().screencurrency;
    h.send("ppurchasescreen");
    h.seconds(1.1);
    // Packs count from 1 and the buttons from 0, so pack 5 is buyBtn[4].
    ASSERT_TRUE(road::tapOn(h, cs.buyBtn[p.pack - 1].get()));
    // The purchase completes over later steps, so the balances may only be read once this wait has
    // ended.
    ASSERT_TRUE(h.stepUntil([&] { return cs.videonum == 7; }, 60)) << "no purchase result";
    EXPECT_EQ(so.globalcurrency(), 10 + p.diamonds);
    EXPECT_EQ(so.globalcurrencybought(), bought + p.diamonds);
    // The cast drops the decimals, since std::to_string(50.0) would give "50.000000".
    EXPECT_EQ(cs.errormessage1->text(),
              "You have bought " + std::to_string(static_cast<int>(p.diamonds)) + " Diamonds!");
}

INSTANTIATE_TEST_SUITE_P(
    Packs, StorePacks,
    ::testing::Values(Pack{svc::PlatformFamily::Android, 1, 50}, Pack{svc::PlatformFamily::Android, 2, 230},
                      Pack{svc::PlatformFamily::Android, 3, 470}, Pack{svc::PlatformFamily::Android, 4, 1010},
                      Pack{svc::PlatformFamily::Android, 5, 2050}, Pack{svc::PlatformFamily::Ios, 1, 50},
                      Pack{svc::PlatformFamily::Ios, 2, 230}, Pack{svc::PlatformFamily::Ios, 3, 470},
                      Pack{svc::PlatformFamily::Ios, 4, 1010}, Pack{svc::PlatformFamily::Ios, 5, 2050}),
    [](const ::testing::TestParamInfo<Pack>& p) {
        // GoogleTest allows no spaces in these names and needs them unique, hence
        // "GooglePlayPack1" rather than PrintTo's text.
        return std::string(p.param.family == svc::PlatformFamily::Ios ? "AppStore" : "GooglePlay") + "Pack" +
               std::to_string(p.param.pack);
    });

}  // namespace
}  // namespace orv::test
