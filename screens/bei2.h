// The expert information of heating circuit 2 (its label, else "Heizkreis 2"): the
// circuit's diagnosis lines for the end user. Entering it selects circuit 2, so every line
// shows circuit 2's values. Flow and return temperatures are shown as their actual values.
#pragma once

#include "kernel/hsm.h"

extern const State BEI2_ExpertInfoHeizkreis2Menue;
extern const State BEI2_ExpertInfoShowMenue;

// At every panel start: the saved position is forgotten.
void BEI2_Reset();
