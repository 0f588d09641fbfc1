#include "game/ClassState.h"

#include "game/screens/InGame.h"
#include "game/screens/currencyscreens.h"
#include "game/screens/ingamemenuscreens.h"
#include "game/screens/mainMenu.h"

namespace orv {

void resetClassState() {
    mainMenu::state = {};
    InGame::state = {};
    currencyscreens::state = {};
    ingamemenuscreens::state = {};
}

}  // namespace orv
