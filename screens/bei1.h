// The expert information of heating circuit 1 (its label, else "Heizkreis 1"): the
// circuit's diagnosis lines for the end user. Entering it selects circuit 1, so every line
// shows circuit 1's values.
#pragma once

#include "kernel/hsm.h"

extern const State BEI1_ExpertInfoHeizkreis1Menue;
extern const State BEI1_ExpertInfoShowMenue;

// At every panel start: the saved position is forgotten.
void BEI1_Reset();
