// The diagnosis menu of the service level ("Diagnose"): the general values, each heating
// circuit, hot water, solar, the short query and the counter reset.
#pragma once

#include "kernel/hsm.h"

extern const State BDM_DiagnoseMenue;

// At every panel start: the saved position is forgotten.
void BDM_Reset();
