// The language of the panel: the list of the 19 languages, each named in its own language, and
// the confirmation in the language chosen. The commissioning assistant opens the list with
// PAR_ASSISTANT for the first start.
#pragma once

#include "kernel/hsm.h"

extern const State BES_EinstellungSprache;
extern const State BES_EinstellungSpracheFeedback;

// At every panel start: the list position and the first-start mode are forgotten.
void BES_Reset();
