// The walker lists and their start values.
#pragma once

#include <vector>

#include "dudes/cDude.h"
#include "dudes/cDudeType.h"

namespace mGameSetup {

extern std::vector<cDudeType> DudeTypes;  // type 0 is the player's
extern std::vector<cDude> Dudes;          // walker 0 is the player

void SetupGame();
void SetupDudeTypes();
void SetupPlayer();

}  // namespace mGameSetup
