// The brightness of the backlight during operation and of the screen saver: a bar within the
// limits of the flash image, with the backlight following every step at once.
#pragma once

#include "kernel/hsm.h"

extern const State BEH_HelligkeitBedienung;
extern const State BEH_HelligkeitRuheanimation;

// At every panel start: the value being set and the hint are forgotten.
void BEH_Reset();
