// The time bar: 24 hours on 216 pixels with the switching phases, as the diagnosis shows the
// program of the day, and the time axis of the time-program screens, which have a geometry of
// their own and highlight the phase being chosen instead of the current one.
#pragma once

#include <array>
#include <cstdint>

// Starts of phases 1-4, then their ends, in 10-minute units from midnight (0..144).
using ZSB_Phases = std::array<uint8_t, 8>;
inline constexpr uint8_t ZSB_UNUSED = 255;

// Bar 16 pixels below top, scale and hour labels in the small font below it. Used phases are
// dotted; the phase that contains the time of day is solid.
void ZSB_Draw(int16_t top, const ZSB_Phases& phases);
// x of a time in 10-minute units.
constexpr int16_t ZSB_X(uint8_t t) { return static_cast<int16_t>(10 + t * 216 / 144); }

// The time axis of the time-program screens: bars in y 46..54, the base line at y 54, hour
// ticks from y 55 (to 64 at even hours, 60 at odd ones) and the even hours labelled at y 69.
// Used phases are dotted, except the highlighted one (0..3; any other value highlights none),
// whose bar is inverted.
inline constexpr uint8_t ZSB_NONE_HIGHLIGHTED = 0xFF;
void ZSB_DrawProgramAxis(const ZSB_Phases& phases, uint8_t highlighted);
