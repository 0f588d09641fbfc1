#pragma once
// The route table of the navigation ids: which (screen, method) calls each id makes, in order,
// on the first and the second switch.

#include <string>
#include <vector>

#include "game/Router.h"

namespace orv {

// Adds every route of the first switch (listening from Game's start-up).
void installFirstSwitch(Router& r);
// Adds every route of the second switch (delivered once it listens, from "addothers7" on).
void installSecondSwitch(Router& r);
// Both.
void installRoutes(Router& r);

// The methods the table calls on one screen (by its class name), each once, sorted.
std::vector<std::string> routedMethodsOf(const std::string& screen);
// Every screen the table names.
std::vector<std::string> routedScreens();

}  // namespace orv
