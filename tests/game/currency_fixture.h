#pragma once
// A booted game with the currency screens built and the loading ended, and small helpers to
// press their buttons and read their texts.

#include <gtest/gtest.h>

#include <string>

#include "engine/display/Button.h"
#include "engine/display/Event.h"
#include "engine/runtime/DeviceClock.h"
#include "game/Game.h"
#include "game/Savegame.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/SavedGame.h"
#include "game/screens/shell/closebtn.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {

// What a tap on a button sends up the tree.
inline void press(eng::Button* b) {
    ASSERT_NE(b, nullptr);
    b->dispatchEventWith(eng::EventType::Triggered, true);
}

class CurrencyGame : public ::testing::Test {
protected:
    explicit CurrencyGame(HarnessOptions o = {}) : h(std::move(o)) {}
    void SetUp() override {
        ASSERT_TRUE(h.runUntilLoaded());
        h.seconds(1);  // the catch-up after loading has run
        ASSERT_NE(h.game().screencurrency, nullptr);
    }
    currencyscreens& cs() { return *h.game().screencurrency; }
    static currencyscreens::Fields& st() { return currencyscreens::state; }
    static Savegame& rec() { return SavedGame::so(); }
    std::string shown() { return cs().currencytext->text(); }
    // The ids sent from message index `from` on.
    std::vector<std::string> idsFrom(std::size_t from) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < h.messages().size(); ++i) out.push_back(h.messages()[i].id);
        return out;
    }
    bool sentFrom(std::size_t from, const std::string& id) const {
        for (const auto& s : idsFrom(from))
            if (s == id) return true;
        return false;
    }
    GameHarness h;
};

}  // namespace orv::test
