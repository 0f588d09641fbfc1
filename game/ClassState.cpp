#include "game/ClassState.h"

#include "game/Game.h"
#include "game/screens/InGame.h"
#include "game/screens/SavedGame.h"
#include "game/screens/backgrounds.h"
#include "game/screens/closebtn.h"
#include "game/screens/currencyscreens.h"
#include "game/screens/gameLogo.h"
#include "game/screens/ingamemenuscreens.h"
#include "game/screens/mainMenu.h"

namespace orv {

void resetClassState() {
    mainMenu::state = {};
    InGame::state = {};
    currencyscreens::state = {};
    ingamemenuscreens::state = {};
    Game::state = {};
    SavedGame::state = {};
    backgrounds::state = {};
    gameLogo::state = {};
    closebtn::state = {};
}

}  // namespace orv
