#pragma once
// The game's page on the game services: every achievement the game reports, with the title and
// the line the players' achievement lists show, and the title of each world's board.

#include "services/GameServices.h"

namespace orv {

const svc::GameServicePage& gameServicesPage();

}  // namespace orv
