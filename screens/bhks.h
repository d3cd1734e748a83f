// The heating time program of the current heating circuit: a day or a day group chosen, its
// phases on the time axis, each phase edited by its on and off time.
#pragma once

#include "kernel/hsm.h"

extern const State BHKS_HKSchaltuhr;
extern const State BHKS_ZeitraumMenue;
extern const State BHKS_SchaltintervallMenue;
extern const State BHKS_EditEinschaltzeit;
extern const State BHKS_EditAusschaltzeit;
extern const State BHKS_SchaltintervallFeedback;

// At every panel start: the list positions are forgotten.
void BHKS_Reset();
