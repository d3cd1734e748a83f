// The hot water of the expert information ("Warmwasser"): today's hot-water and circulation
// time programs in show menus, the actual hot-water temperature, the pumps and the flow switch.
#pragma once

#include "kernel/hsm.h"

extern const State BEIW_ExpertInfoWarmwasserMenue;
extern const State BEIW_ExpertInfoShowMenue;

// At every panel start: the saved position is forgotten.
void BEIW_Reset();
