// Time and date: the menu with both values, the time and the date editors and their feedback.
// The editors are also opened on their own: from the settings menu (PAR_SETTINGS), from the clock
// message (PAR_CLOCK_MESSAGE) and by the commissioning assistant (PAR_ASSISTANT); each caller
// gets the time editor, then the date editor, then its own screen again.
#pragma once

#include "kernel/hsm.h"

extern const State BUD_DatumUhrzeitMenue;
extern const State BUD_UhrzeitDialog;
extern const State BUD_DatumDialog;
extern const State BUD_Feedback;

// At every panel start: the caller, the working copy and the list position are forgotten.
void BUD_Reset();
