// The fault history ("Fehlerhistorie") of the service menu: the last ten faults fetched from
// the controller, each record's details in the help display, and the deletion of the history.
#pragma once

#include "kernel/hsm.h"

extern const State BFH_Wahlmenue; // "Anzeigen?" or "Löschen?", the service menu opens it
extern const State BFH_FehlerhistorieDialog;
extern const State BFH_AufFehlerdatenWarten;
extern const State BFH_FehlerdatenMenue;
extern const State BFH_KeineFehlerdaten;
extern const State BFH_LoeschenAbfrage;
extern const State BFH_LoeschenFeedback;

// At every panel start: the list positions are forgotten.
void BFH_Reset();
