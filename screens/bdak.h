// The short query ("Kurzabfrage"): eight lines of six characters each, built from the plant's
// configuration and boiler bytes, for the service engineer to read off and compare with the
// controller's own display.
#pragma once

#include "kernel/hsm.h"

extern const State BDAK_DiagnoseKurzabfrageMenue;

// At every panel start: the saved position is forgotten.
void BDAK_Reset();
