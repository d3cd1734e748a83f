// The label of the current heating circuit: an editor of 17 characters from the character set of
// the language, reached through the circuit selection BHKW_HKWahl, and its confirmation. The
// label is stored with the language it was entered in and sent to the controller.
#pragma once

#include "kernel/hsm.h"

extern const State BBHK_BeschriftungDialog;
extern const State BBHK_Feedback;

// At every panel start: the label being edited is forgotten.
void BBHK_Reset();
