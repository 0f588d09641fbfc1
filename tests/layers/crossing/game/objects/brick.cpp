// A block that reaches up into the play field.
#include "game/screens/play/InGame.h"
