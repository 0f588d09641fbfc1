// A game file that reaches SDL itself: the layer check must refuse it.
#include <SDL.h>
