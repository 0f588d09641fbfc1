// The loading screen reaching up into the menu it hands over to.
#include "game/screens/menu/mainMenu.h"
