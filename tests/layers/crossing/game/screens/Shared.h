// The screens' shared root reaching into a screen folder.
#include "game/screens/shell/closebtn.h"
