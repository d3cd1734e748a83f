// The temperature unit: the choice of degrees Celsius or Fahrenheit and its confirmation. Every
// temperature of the panel is shown and entered in the unit chosen.
#pragma once

#include "kernel/hsm.h"

extern const State BTE_TemperatureinheitEinstellen;
extern const State BTE_TemperatureinheitFeedback;

// At every panel start: the list position is forgotten.
void BTE_Reset();
