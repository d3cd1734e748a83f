// The settings menu ("Einstellungen"): the panel's own settings, the circuit labels and the
// reset of a heating circuit to its basic setting.
#pragma once

#include "kernel/hsm.h"

extern const State BEM_EinstellungenMenue;

// At every panel start: the saved list position is forgotten.
void BEM_Reset();
