// The diagnosis of heating circuit 1 (its label, else "Heizkreis 1"): entering it selects
// circuit 1, so every line shows circuit 1's values. Its submenu lines open a show menu with
// the operating programme, the operating state, today's time program or the holiday dates.
#pragma once

#include "kernel/hsm.h"

extern const State BDA1_DiagnoseHeizkreis1Menue;
extern const State BDA1_DiagnoseShowMenue;

// At every panel start: the saved position is forgotten.
void BDA1_Reset();
