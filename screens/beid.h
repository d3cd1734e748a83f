// The expert information's data reset ("Daten zurücksetzen"): the end user's part of the
// counter reset, the burner's counters, the solar pump hours and energy, or all of them.
#pragma once

#include "kernel/hsm.h"

// Opened from the expert information menu (UI_Open, reason 3); Back goes back there with
// reason 4.
extern const State BEID_ExpertInfoDatenResetMenue;
extern const State BEID_LoeschenDialog;
extern const State BEID_Feedback;

// At every panel start: position, item and the way back are forgotten.
void BEID_Reset();
