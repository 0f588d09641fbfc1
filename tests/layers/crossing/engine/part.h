// An engine file that knows the game: the layer check must refuse it.
#include "game/Game.h"
