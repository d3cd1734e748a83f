// The diagnosis of heating circuit 2 (its label, else "Heizkreis 2"): entering it selects
// circuit 2, so every line shows circuit 2's values. Its submenu lines open a show menu with
// the operating programme, the operating state, today's time program, the flow and return
// temperatures or the holiday dates.
#pragma once

#include "kernel/hsm.h"

extern const State BDA2_DiagnoseHeizkreis2Menue;
extern const State BDA2_DiagnoseShowMenue;

// At every panel start: the saved position is forgotten.
void BDA2_Reset();
