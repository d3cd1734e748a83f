// The display contrast: a bar that follows every step at once. The contrast itself is changed by
// the contrast state of the spine, which this screen asks for each step.
#pragma once

#include <cstdint>

#include "gfx/gfx.h"
#include "kernel/hsm.h"

extern const State BEK_EinstellungKontrast;

// The bar of the contrast and the brightness screens: frame, fill for value within min..max
// (min < max) and the scale with "-" and "+" below it. Drawn, not refreshed.
void BEK_DrawBar(int16_t value, int16_t min, int16_t max);
// The rectangle the bar and its scale occupy, for the refresh.
GFX_Rect BEK_BarArea();

// At every panel start: the contrast noted at entry and the hint are forgotten.
void BEK_Reset();
