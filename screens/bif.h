// The service functions ("Servicefunktionen"): the service menu's list of commissioning tools,
// the participant check, the LON service-pin message, the maintenance reset, filling, venting
// and the two burner limits.
#pragma once

#include "kernel/hsm.h"

extern const State BIF_InbetriebnahmeMenue;

// At every panel start: the saved position is forgotten.
void BIF_Reset();
