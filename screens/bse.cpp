#include "screens/bse.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/datapool.h"
#include "display/fonts.h"
#include "display/lcd.h"
#include "kernel/dtm.h"
#include "kernel/evt.h"
#include "screens/bga.h"
#include "spine/ui_spine.h"
#include "widgets/fmt.h"
#include "widgets/fus.h"
#include "widgets/help_codes.h"
#include "widgets/kop.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

constexpr uint8_t DAYS = 8; // today and the seven days before

constexpr GFX_Rect CHART{0, 28, 239, 106};
constexpr GFX_Rect UNIT_LABEL{0, 107, 42, 130};
// The one-row list of the selected day: its date left, its yield right.
constexpr uint8_t LIST_LEFT = 42, LIST_RIGHT = 234, LIST_TOP = 107, LIST_HEIGHT = 24;

// The scale: bars grow from the base line up to the top line; the scale maximum and "0" stand
// left of the axis.
constexpr int16_t AXIS_X = 42, TICK_X0 = 38;
constexpr int16_t SCALE_TOP = 36, SCALE_MIDDLE = 58, SCALE_BASE = 80;
constexpr float SCALE_HEIGHT = SCALE_BASE - SCALE_TOP; // 44
constexpr GFX_Rect SCALE_LABELS{0, SCALE_TOP, 35, SCALE_BASE};

// Today's bar at the right, every earlier day one pitch further left; each bar 19 pixels wide.
constexpr int16_t TODAY_X0 = 216, BAR_WIDTH = 19, BAR_PITCH = 24;
constexpr int16_t LABEL_Y0 = 84, LABEL_Y1 = 103;
constexpr int16_t MARKER_GAP = 2; // today's marker above its bar

// The marker shows for 0.8 s and hides for 0.4 s.
constexpr uint32_t MARKER_ON_TICKS = 8, MARKER_OFF_TICKS = 4;

uint8_t savedCursor = 0;
bool markerOn = true;

int16_t barLeft(uint8_t day) { return static_cast<int16_t>(TODAY_X0 - day * BAR_PITCH); }
int16_t barRight(uint8_t day) { return static_cast<int16_t>(barLeft(day) + BAR_WIDTH - 1); }

uint8_t selectedDay() { return MEN_GetCursor(); }

DateTime dateOf(uint8_t day)
{
    DateTime date = DTM_GetDateTime();
    DTM_DaysToDate(DTM_DateToDays(date) - day, date);
    return date;
}

uint32_t scaleMaximum()
{
    uint32_t m = 1; // all days without yield still give a scale
    for (uint8_t day = 0; day < DAYS; ++day)
        m = std::max(m, BSE_YieldTenths(DAT_GetDailySolarYield(day)));
    return m;
}

int16_t barTop(uint32_t tenths, float factor)
{
    const float height = std::trunc(static_cast<float>(tenths) / factor);
    return static_cast<int16_t>(SCALE_BASE - std::min(height, SCALE_HEIGHT));
}

// Unselected bars are hatched: alternating pixels, shifted by one on every other row.
void drawHatched(int16_t x0, int16_t top)
{
    for (int16_t y = SCALE_BASE; y >= top; --y)
        for (int16_t x = static_cast<int16_t>(x0 + (SCALE_BASE - y) % 2); x < x0 + BAR_WIDTH;
             x = static_cast<int16_t>(x + 2))
            GFX_DrawPixel(x, y);
}

void drawScale(uint32_t maximum)
{
    GFX_DrawVLine(AXIS_X, SCALE_TOP, SCALE_BASE);
    for (int16_t y : {SCALE_TOP, SCALE_MIDDLE, SCALE_BASE})
        GFX_DrawHLine(y, TICK_X0, AXIS_X);
    char text[16];
    BSE_FormatTenths(maximum, text);
    GFX_TextInRect(text, SCALE_LABELS, GFX_ALIGN_RIGHT | GFX_ALIGN_TOP);
    GFX_TextInRect("0", SCALE_LABELS, GFX_ALIGN_RIGHT | GFX_ALIGN_BOTTOM);
}

void drawDayLabel(uint8_t day, uint8_t weekday)
{
    const GFX_Rect r{barLeft(day), LABEL_Y0, barRight(day), LABEL_Y1};
    char text[16];
    FMT_Weekday(weekday, text, sizeof text);
    GFX_TextInRect(text, r, GFX_ALIGN_CENTER);
    if (day == selectedDay()) GFX_DrawFrame(r);
}

void drawChart()
{
    GFX_ClearRect(CHART);
    const GFX_Font* font = FNT_SetSmall();
    const uint32_t maximum = scaleMaximum();
    drawScale(maximum);
    const float factor = static_cast<float>(maximum) / SCALE_HEIGHT;
    uint8_t weekday = DTM_GetDateTime().weekday;
    for (uint8_t day = 0; day < DAYS; ++day) {
        const int16_t top = barTop(BSE_YieldTenths(DAT_GetDailySolarYield(day)), factor);
        if (day == selectedDay())
            GFX_FillRect(barLeft(day), top, barRight(day), SCALE_BASE);
        else
            drawHatched(barLeft(day), top);
        if (day == 0 && selectedDay() == 0 && markerOn)
            GFX_DrawHLine(static_cast<int16_t>(top - MARKER_GAP), barLeft(day), barRight(day));
        drawDayLabel(day, weekday);
        weekday = weekday > 1 ? static_cast<uint8_t>(weekday - 1) : 7; // before Monday, Sunday
    }
    GFX_SetFont(font);
}

void drawDay(uint8_t day, const GFX_Rect& r)
{
    char text[24];
    FMT_DateTime(dateOf(day), FmtDateTime::WeekdayDateShortYear, text, sizeof text);
    GFX_TextInRect(text, r, GFX_ALIGN_LEFT_CENTER);
    BSE_FormatTenths(BSE_YieldTenths(DAT_GetDailySolarYield(day)), text);
    GFX_TextInRect(text, r, GFX_ALIGN_RIGHT_CENTER);
}

void drawList()
{
    GFX_ClearRect(UNIT_LABEL);
    GFX_TextInRect(TXT_Get(TXT_EINHEIT_KWH), UNIT_LABEL, GFX_ALIGN_CENTER);
    MEN_Draw();
}

// While today is selected its marker blinks; on an earlier day it rests, ready to show.
void updateBlinking()
{
    if (selectedDay() != 0) {
        UI_StopTimers(UI_TIMER_WAIT);
        markerOn = true;
        return;
    }
    EVT_Post(PRIO_TIMER, SIG_TMR_WAIT, markerOn ? MARKER_ON_TICKS : MARKER_OFF_TICKS);
}

void hint(uint8_t h)
{
    FUS_DrawHint(h);
    FUS_Refresh();
}

// Up and Right go towards today, Down and Left back in time; at either end nothing happens.
void move(bool later)
{
    if (!(later ? MEN_Up() : MEN_Down())) return;
    UI_StartScreenTimer(FUS_HINT_TICKS);
    updateBlinking();
    drawChart();
    FUS_DrawHint(FUS_HINT_END_OK);
    lcd_refresh();
}

StateHandler solarenergie(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        MEN_SetCount(DAYS);
        for (uint8_t day = 0; day < DAYS; ++day)
            MEN_SetRow(day, drawDay);
        MEN_Init(LIST_LEFT, LIST_RIGHT, LIST_TOP, LIST_HEIGHT, 0, 1);
        return nullptr;
    case SIG_INIT: {
        markerOn = true;
        const uint8_t day = e.par == PAR_NAVIGATE ? 0 : savedCursor;
        MEN_SetPosition(day, day);
        GFX_Clear();
        KOP_DrawLeft(TXT_SOLARENERGIE);
        KOP_DrawLine();
        drawChart();
        drawList();
        updateBlinking();
        FUS_DrawHint(FUS_HINT_SELECT_LEFT_RIGHT);
        lcd_refresh();
        return nullptr;
    }
    case SIG_EXIT:
        savedCursor = selectedDay();
        markerOn = true;
        UI_ScreenExit(UI_TIMER_WAIT);
        return nullptr;
    case SIG_KEY_UP:
    case SIG_KEY_RIGHT: move(true); return nullptr;
    case SIG_KEY_DOWN:
    case SIG_KEY_LEFT: move(false); return nullptr;
    case SIG_WAIT_TIMEOUT:
        markerOn = !markerOn;
        drawChart();
        drawList();
        updateBlinking();
        lcd_refresh();
        return nullptr;
    case UI_SCREEN_TIMEOUT: hint(FUS_HINT_SELECT_LEFT_RIGHT); return nullptr;
    case SIG_TICK_5S:
    case SIG_RX_MSG17:
    case SIG_RX_MSG24:
        drawChart();
        drawList();
        lcd_refresh();
        return nullptr;
    case SIG_KEY_OK:
    case SIG_KEY_BACK: UI_Back(me, &BGA_Grundanzeige, PAR_BACK); return nullptr;
    case SIG_HELP_REQUEST: UI_OpenHelp(me, HLP_BGA_SOLARENERGIE); return nullptr;
    }
    return &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BSE_Solarenergie, solarenergie);

uint32_t BSE_YieldTenths(uint32_t wattHours)
{
    // Wide enough for the largest count the controller can send.
    return static_cast<uint32_t>((static_cast<uint64_t>(wattHours) + 50) / 100);
}

uint8_t BSE_FormatTenths(uint32_t tenths, char* buffer)
{
    uint8_t n = FMT_Uint(tenths / 10, buffer);
    buffer[n++] = TXT_GetDecimalSeparator();
    buffer[n++] = static_cast<char>('0' + tenths % 10);
    buffer[n] = '\0';
    return n;
}

void BSE_Reset()
{
    savedCursor = 0;
    markerOn = true;
}
