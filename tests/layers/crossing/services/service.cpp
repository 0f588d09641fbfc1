// A service that knows the game: the layer check must refuse it.
#include "game/Savegame.h"
