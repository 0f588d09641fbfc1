#pragma once
// What a tap on the close button means over the cards and shops that the economy and the floors
// over it open, and the shops as they open over the close button's stack.

#include "game/screens/CloseButton.h"
#include "game/screens/PlayField.h"

namespace orv::closing {

using Action = CloseButton::Action;

// A booster's card over the level-start panel: back to the panel.
Action boosterCard(CloseButton& close);
// The in-play booster menu: play goes on.
Action boosterMenu(CloseButton& close);
// The shop from the field or the result panel: the next-level button back once the level is won.
Action shop(PlayField& field, CloseButton& close);
// The shop from a lost level's offer: the offer again.
Action shopOverOffer(CloseButton& close);

// The shop over a booster's card; closed, the card is back.
void openShopOverBoosterCard(CloseButton& close);
// The shop over the level-start panel; closed, the panel is back.
void openShopOverLevelStart(CloseButton& close);
// The shop over the in-play booster menu; closed, the menu is back.
void openShopOverBoosterMenu(CloseButton& close);

}  // namespace orv::closing
