/*
 * Builds the actions that run when the close button is tapped, and opens the shop on top of a
 * panel with the matching way back. The actions mostly send named events, and they test the game's
 * state at the tap rather than when they are built. They hold references to the close button and
 * the field, so both must outlive them.
 */
#include "game/screens/economy/Closing.h"

#include "game/screens/Overlay.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/shell/closebtn.h"

namespace orv::closing {

Action boosterCard(CloseButton& close) {
    return [&close] {
        close.plusLeadsTo(PlusFlow::LevelStart);
        close.send("animationin1");
    };
}

Action boosterMenu(CloseButton& close) {
    return [&close] {
        close.send("closeout");
        close.send("Resume");
    };
}

Action shop(PlayField& field, CloseButton& close) {
    return [&field, &close] {
        // Read at the tap, so a level won after the shop opened still brings its button back.
        if (field.nextLevelReady()) {
            field.onOverlay(&Overlay::showNextLevelButton);
            close.send("closeout");
        }
        close.send("anend1");
        close.send("anstart");
    };
}

Action shopOverOffer(CloseButton& close) {
    return [&close] {
        const auto& c = currencyscreens::state;
        // openBox1 sets at most one of these flags, so the shop returns to the offer it was opened
        // from; with none set, it just closes.
        if (c.gameovernum == 1) close.send("gameover");
        else if (c.watchvidnum == 1) close.send("videoavailable");
        else if (c.purchaselifenum == 1) close.send("Purchaselife");
        close.send("closeout");
        close.send("anend1");
        close.send("anstart");
    };
}

namespace {

// The shop's way back to a panel: the panel comes back with its booster card.
void panelBack(CloseButton& close) {
    close.send("anstart");
    close.send("animationpurchase");
    close.send("levelstartandboosttrue");
}

}  // namespace

void openShopOverBoosterCard(CloseButton& close) {
    openOver(close, ClosePanel::BoosterCard, boosterCard(close), ClosePanel::ShopOverBoosterCard, [&close] {
        close.closeAfter(ClosePanel::ShopOverBoosterCard, 0.1);
        panelBack(close);
    });
}

void openShopOverLevelStart(CloseButton& close) {
    // Drops whatever the stack held first, so the shop's own entry lies directly on the base.
    close.toBase();
    close.open(ClosePanel::ShopOverLevelStart, [&close] {
        close.closeAfter(ClosePanel::ShopOverLevelStart, 0.1, true);
        panelBack(close);
    });
}

void openShopOverBoosterMenu(CloseButton& close) {
    openOver(close, ClosePanel::BoosterMenu, boosterMenu(close), ClosePanel::ShopOverBoosterMenu, [&close] {
        close.closeAfter(ClosePanel::ShopOverBoosterMenu, 0.1);
        close.slideTo(closebtn::kBesidePanel.x, closebtn::kBesidePanel.y);
        close.send("anend1");
        close.send("anstart");
    });
}

}  // namespace orv::closing
