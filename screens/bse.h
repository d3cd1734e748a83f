// The solar energy chart ("Solarenergie"): the yields of today and the seven days before as
// bars, the selected day's date and yield below them. It only reads the data pool.
#pragma once

#include <cstdint>

#include "kernel/hsm.h"

extern const State BSE_Solarenergie;

// A yield in watt-hours as the chart shows it: tenths of kWh, rounded.
uint32_t BSE_YieldTenths(uint32_t wattHours);
// Tenths of kWh with one decimal place and the language's decimal separator ("12,3",
// "0,5"); the buffer holds at least 16 bytes. Returns the length.
uint8_t BSE_FormatTenths(uint32_t tenths, char* buffer);

// At every panel start: the selected day is today again and the marker's phase on.
void BSE_Reset();
