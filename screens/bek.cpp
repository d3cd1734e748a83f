/*
 * Shows the display contrast as a bar. Each key step sends SIG_CONTRAST_INC or SIG_CONTRAST_DEC to
 * the state machine, and the bar is redrawn when SIG_CONTRAST_CHANGED comes back. OK takes the
 * value over, and a second OK or the hint's time-out then leaves for the settings. Back without
 * taking over sets the contrast noted at entry again. hint doubles as the mode: FUS_HINT_TAKEN
 * means the value was taken over.
 */
#include "screens/bek.h"

#include <algorithm>

#include "data/datapool.h"
#include "display/lcd.h"
#include "kernel/evt.h"
#include "screens/bem.h"
#include "spine/ui_spine.h"
#include "widgets/fus.h"
#include "widgets/help_codes.h"
#include "widgets/kop.h"
#include "widgets/screen.h"

namespace {

// The frame spans columns 20..219; the quarter ticks sit at its ends and about a quarter in from
// each, with the long tick at 120 in the middle.
constexpr int16_t BAR_LEFT = 20, BAR_RIGHT = 219, BAR_TOP = 71, BAR_BOTTOM = 86;
constexpr int16_t TICK_TOP = 87, SHORT_TICK_END = 90, LONG_TICK_END = 94;
constexpr int16_t QUARTER_TICKS[] = {20, 70, 169, 219};
constexpr int16_t MIDDLE_TICK = 120;
constexpr GFX_Rect AREA{0, 60, 239, 120};
constexpr GFX_Rect MINUS_RECT{10, 95, 30, 115};
constexpr GFX_Rect PLUS_RECT{209, 95, 229, 115};
constexpr uint8_t KEY_ACCEL = 14;

// Noted on navigation entry and again at each take-over.
uint8_t contrastToRestore = 0; // what Back goes back to
uint8_t hint = FUS_HINT_CHANGE_LEFT_RIGHT;

uint8_t contrast() { return DAT_GetDisplayContrast(); }

void drawBar()
{
    BEK_DrawBar(contrast(), 0, LCD_MAX_CONTRAST);
    lcd_refreshRect(AREA);
}

void showHint(uint8_t h)
{
    hint = h;
    FUS_DrawHint(h);
    FUS_Refresh();
}

void draw()
{
    GFX_Clear();
    KOP_DrawLeft(TXT_KONTRAST);
    KOP_DrawLine();
    BEK_DrawBar(contrast(), 0, LCD_MAX_CONTRAST);
    FUS_DrawHint(hint);
    lcd_refresh();
}

// Each step is the contrast state's; it answers with SIG_CONTRAST_CHANGED, which redraws.
void change(Hsm& me, bool up)
{
    showHint(FUS_HINT_TAKE_OK);
    UI_StartScreenTimer(FUS_HINT_TICKS);
    // Steps are sent only within 0..LCD_MAX_CONTRAST, so a key at either end only shows the hint
    // and restarts its timer.
    if (up && contrast() < LCD_MAX_CONTRAST) EVT_Send(&me, SIG_CONTRAST_INC);
    if (!up && contrast() > 0) EVT_Send(&me, SIG_CONTRAST_DEC);
}

void takeOver(Hsm& me)
{
    contrastToRestore = contrast();
    EVT_Send(&me, SIG_CONTRAST_SET, contrast());
    showHint(FUS_HINT_TAKEN);
    UI_StartScreenTimer(FUS_HINT_TICKS);
}

void leave(Hsm& me) { UI_Back(me, &BEM_EinstellungenMenue, PAR_BACK); }

// Every step has already reached the pool and the controller: going back without taking the
// value over sets the contrast of entry again for both, not only for the display.
void back(Hsm& me)
{
    // Nothing is sent when the value was taken over or never moved; either way the screen is left.
    if (hint != FUS_HINT_TAKEN && contrast() != contrastToRestore)
        EVT_Send(&me, SIG_CONTRAST_SET, contrastToRestore);
    leave(me);
}

StateHandler einstellungKontrast(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: EVT_Post(PRIO_KEYS, SIG_KEY_ACCEL, KEY_ACCEL); return nullptr;
    case SIG_INIT:
        // Only a navigation entry notes the contrast; other inits keep the noted value. A redraw
        // also keeps the hint, so the mode survives it.
        if (e.par == PAR_NAVIGATE) contrastToRestore = contrast();
        if (e.par != PAR_REDRAW) hint = FUS_HINT_CHANGE_LEFT_RIGHT;
        draw();
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_KEY_UP:
    case SIG_KEY_RIGHT: change(me, true); return nullptr;
    case SIG_KEY_DOWN:
    case SIG_KEY_LEFT: change(me, false); return nullptr;
    case SIG_CONTRAST_CHANGED: drawBar(); return nullptr;
    case SIG_KEY_OK:
        if (hint == FUS_HINT_TAKEN)
            leave(me);
        else
            takeOver(me);
        return nullptr;
    case SIG_KEY_BACK: back(me); return nullptr;
    // After a take-over the hint's end leaves the screen; otherwise the change hint comes back.
    case UI_SCREEN_TIMEOUT:
        if (hint == FUS_HINT_TAKEN)
            leave(me);
        else
            showHint(FUS_HINT_CHANGE_LEFT_RIGHT);
        return nullptr;
    case SIG_HELP_REQUEST: UI_OpenHelp(me, HLP_BEM_KONTRAST); return nullptr;
    }
    return &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BEK_EinstellungKontrast, einstellungKontrast);

void BEK_DrawBar(int16_t value, int16_t min, int16_t max)
{
    // The linear map of min..max onto the frame's columns.
    const int32_t span = max > min ? max - min : 1;
    // This equals BAR_LEFT + (value-min)*199/span: value=min gives 20, value=max gives 219. With
    // min 0, max 10 and value 5, (995+200)/10 = 119. The span of 1 avoids a zero divisor when max
    // <= min, and the clamp keeps out-of-range values inside the frame.
    const int32_t x = (int32_t{value} * (BAR_RIGHT - BAR_LEFT) + int32_t{max} * BAR_LEFT -
                       int32_t{min} * BAR_RIGHT) /
                      span;
    GFX_ClearRect(AREA);
    GFX_DrawFrame(BAR_LEFT, BAR_TOP, BAR_RIGHT, BAR_BOTTOM);
    GFX_FillRect(BAR_LEFT, BAR_TOP,
                 static_cast<int16_t>(std::clamp<int32_t>(x, BAR_LEFT, BAR_RIGHT)), BAR_BOTTOM);
    for (int16_t tick : QUARTER_TICKS)
        GFX_DrawVLine(tick, TICK_TOP, SHORT_TICK_END);
    GFX_DrawVLine(MIDDLE_TICK, TICK_TOP, LONG_TICK_END);
    GFX_TextInRect("-", MINUS_RECT, GFX_ALIGN_CENTER);
    GFX_TextInRect("+", PLUS_RECT, GFX_ALIGN_CENTER);
}

GFX_Rect BEK_BarArea() { return AREA; }

void BEK_Reset()
{
    contrastToRestore = 0;
    hint = FUS_HINT_CHANGE_LEFT_RIGHT;
}
