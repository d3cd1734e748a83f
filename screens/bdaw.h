// The hot-water diagnosis ("Warmwasser"): today's hot-water and circulation time programs,
// the set and actual hot-water temperatures in show menus, the pumps and the flow switch.
#pragma once

#include "kernel/hsm.h"

extern const State BDAW_DiagnoseWarmwasserMenue;
extern const State BDAW_DiagnoseShowMenue;

// At every panel start: the saved position is forgotten.
void BDAW_Reset();
