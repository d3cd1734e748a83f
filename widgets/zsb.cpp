/*
 * Draws a 24-hour time bar of up to four switching phases: the diagnosis version marks the phase
 * that holds the current time of day, and the time-program axis inverts one chosen phase instead.
 * Both draw used phases dotted, then the base line, then the hour scale via scale().
 */
#include "widgets/zsb.h"

#include "display/fonts.h"
#include "gfx/gfx.h"
#include "kernel/dtm.h"
#include "widgets/fmt.h"

namespace {

// LEFT and RIGHT are hour 0 and hour 24: 24 tick gaps of 9 pixels span 216 pixels, matching ZSB_X,
// so t = 144 lands on 226.
constexpr int16_t LEFT = 10, RIGHT = 226;
constexpr uint8_t PHASES = 4;
constexpr uint8_t TICKS = 25;
constexpr int16_t TICK_SPACING = 9;

// Sets every pixel in the inclusive rectangle whose x + y is even, a checkerboard that marks a
// phase without filling it.
void dotted(int16_t x0, int16_t x1, int16_t y0, int16_t y1)
{
    for (int16_t y = y0; y <= y1; ++y)
        for (int16_t x = x0; x <= x1; ++x)
            if ((x + y) % 2 == 0) GFX_DrawPixel(x, y);
}

// A phase counts only with both edges set and no wrap past midnight; start == end counts and draws
// one column.
bool used(uint8_t start, uint8_t end)
{
    return start != ZSB_UNUSED && end != ZSB_UNUSED && start <= end;
}

// Hour ticks and the labels of the even hours in the small font, the two-digit ones moved 3
// pixels left.
void scale(int16_t tickTop, int16_t evenBottom, int16_t oddBottom, int16_t labelY)
{
    // The caller's font is saved here and restored at the end.
    const GFX_Font* font = FNT_SetSmall();
    for (uint8_t i = 0; i < TICKS; ++i) {
        const int16_t x = static_cast<int16_t>(LEFT + TICK_SPACING * i);
        const bool even = i % 2 == 0;
        GFX_DrawVLine(x, tickTop, even ? evenBottom : oddBottom);
        if (!even) continue;
        char label[4];
        FMT_Uint(i, label);
        // Hour 12, for example, is labelled at 8 + 108 - 3 = 113, near its tick at 118.
        const int16_t labelX = static_cast<int16_t>(8 + TICK_SPACING * i - (i >= 10 ? 3 : 0));
        GFX_TextAt(label, labelX, labelY);
    }
    GFX_SetFont(font);
}

// The time-program screens' axis.
constexpr int16_t AXIS_BAR_TOP = 46, AXIS_DOTS_BOTTOM = 53, AXIS_BASE = 54;
constexpr int16_t AXIS_TICK_TOP = 55, AXIS_EVEN_BOTTOM = 64, AXIS_ODD_BOTTOM = 60;
constexpr int16_t AXIS_LABEL_Y = 69;

} // namespace

void ZSB_Draw(int16_t top, const ZSB_Phases& phases)
{
    const int16_t barTop = static_cast<int16_t>(top + 16),
                  barBottom = static_cast<int16_t>(top + 23);
    const int16_t base = static_cast<int16_t>(top + 24);
    GFX_ClearRect(LEFT, barTop, RIGHT, base);

    const DateTime now = DTM_GetDateTime();
    const int minutes = now.hour * 60 + now.minute;
    // Among overlapping phases that hold the time, the one with the latest start wins, and a tie
    // goes to the later index.
    int current = -1;
    for (uint8_t p = 0; p < PHASES; ++p) {
        const uint8_t start = phases[p], end = phases[PHASES + p];
        if (!used(start, end)) continue;
        dotted(ZSB_X(start), ZSB_X(end), barTop, barBottom);
        // Both ends are inclusive, so a phase ending at 72 still holds 12:00.
        if (start * 10 <= minutes && minutes <= end * 10 &&
            (current < 0 || start >= phases[current]))
            current = p;
    }
    if (current >= 0)
        GFX_FillRect(ZSB_X(phases[current]), barTop, ZSB_X(phases[PHASES + current]), barBottom);
    GFX_DrawHLine(base, LEFT, RIGHT);

    scale(static_cast<int16_t>(top + 25), static_cast<int16_t>(top + 32),
          static_cast<int16_t>(top + 28), static_cast<int16_t>(top + 36));
}

void ZSB_DrawProgramAxis(const ZSB_Phases& phases, uint8_t highlighted)
{
    GFX_ClearRect(LEFT, AXIS_BAR_TOP, RIGHT, AXIS_BASE);
    for (uint8_t p = 0; p < PHASES; ++p) {
        const uint8_t start = phases[p], end = phases[PHASES + p];
        if (p != highlighted && used(start, end))
            dotted(ZSB_X(start), ZSB_X(end), AXIS_BAR_TOP, AXIS_DOTS_BOTTOM);
    }
    // The highlighted phase was skipped above, so its inverted bar carries no dots.
    if (highlighted < PHASES && used(phases[highlighted], phases[PHASES + highlighted]))
        GFX_InvertRect(ZSB_X(phases[highlighted]), AXIS_BAR_TOP,
                       ZSB_X(phases[PHASES + highlighted]), AXIS_BASE);
    GFX_DrawHLine(AXIS_BASE, LEFT, RIGHT);
    scale(AXIS_TICK_TOP, AXIS_EVEN_BOTTOM, AXIS_ODD_BOTTOM, AXIS_LABEL_Y);
}
