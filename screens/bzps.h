// The circulation time program: "Automatik" follows the heating program, "Individuell" has its own
// phases, chosen by day or day group and edited by their on and off times.
#pragma once

#include "kernel/hsm.h"

extern const State BZPS_ZPSchaltuhr;
extern const State BZPS_AutomatikMenue;
extern const State BZPS_AutomatikMenueFeedback;
extern const State BZPS_ZeitraumMenue;
extern const State BZPS_SchaltintervallMenue;
extern const State BZPS_EditEinschaltzeit;
extern const State BZPS_EditAusschaltzeit;
extern const State BZPS_SchaltintervallFeedback;

// At every panel start: the list positions are forgotten.
void BZPS_Reset();
