// The hot-water time program: "Automatik" follows the heating program, "Individuell" has its own
// phases, chosen by day or day group and edited by their on and off times.
#pragma once

#include "kernel/hsm.h"

extern const State BWWS_WWSchaltuhr;
extern const State BWWS_AutomatikMenue;
extern const State BWWS_AutomatikMenueFeedback;
extern const State BWWS_ZeitraumMenue;
extern const State BWWS_SchaltintervallMenue;
extern const State BWWS_EditEinschaltzeit;
extern const State BWWS_EditAusschaltzeit;
extern const State BWWS_SchaltintervallFeedback;

// At every panel start: the list positions are forgotten.
void BWWS_Reset();
