// The menu taking the economy's own places.
#include "game/screens/economy/EconomyLayout.h"
