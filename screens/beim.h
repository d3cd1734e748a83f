// The expert information of the end-user level ("Information" in the main menu): the general
// values, each heating circuit, hot water, solar and the data reset. While any of its screens
// is shown the menu time-out is the long one (30 minutes), so a user can read the values at
// leisure; leaving them brings the normal time-out back.
#pragma once

#include "kernel/hsm.h"

extern const State BEIM_ExpertInfoMenue;

// Called first by the handler of every expert-information screen: its init selects the long
// menu time-out and its exit the normal one.
void BEIM_LongTimeout(Hsm& me, const Event& e);

// At every panel start: the saved position is forgotten.
void BEIM_Reset();
