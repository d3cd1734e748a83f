// The general values of the expert information ("Allgemein"): the general diagnosis's lines
// shown directly, only the external connection opening its group in a show menu.
#pragma once

#include "kernel/hsm.h"

extern const State BEIA_ExpertInfoAllgemeinMenue;
extern const State BEIA_InfoShowMenue;

// At every panel start: the saved position is forgotten.
void BEIA_Reset();
