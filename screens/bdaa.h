// The general diagnosis ("Allgemein"): outside and boiler temperatures, burner, counters,
// coding plug, pumps and outputs, the external connection, clock and radio-clock signal; three
// of its lines open a show menu with their group of values.
#pragma once

#include "kernel/hsm.h"

extern const State BDAA_DiagnoseAllgemeinMenue;
extern const State BDAA_DiagnoseShowMenue;

// At every panel start: the saved position is forgotten.
void BDAA_Reset();
