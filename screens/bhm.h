// The choice of the brightness to set: during operation or of the screen saver.
#pragma once

#include "kernel/hsm.h"

extern const State BHM_HelligkeitMenue;

// At every panel start: the saved list position is forgotten.
void BHM_Reset();
