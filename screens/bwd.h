// The maintenance dialog ("Wartung"): why maintenance is due, its acknowledgement, and the
// maintenance reset of the commissioning menu.
#pragma once

#include "kernel/hsm.h"

// Opened by the maintenance message, the basic display and the main menu; returns to where
// the user came from.
extern const State BWD_WartungsDialog;
extern const State BWD_WartungsdatenMenue;
extern const State BWD_QuittierungsAbfrage;
extern const State BWD_QuittierungsFeedback;
// "Zurücksetzen?": opened from the commissioning menu (UI_Open, reason 3), it goes back there
// with reason 4.
extern const State BWD_WartungsReset;
extern const State BWD_ResetFeedback;

// At every panel start: return states and list position are forgotten.
void BWD_Reset();
