/*
 * Sets the backlight brightness for operation or for the screen saver, with one handler driven by
 * a Brightness description per state. Entering holds the light mode. Each key step changes value
 * within the limits, posts it to the backlight and redraws only the bar; OK sends it to the
 * controller, and a second OK or the hint timeout returns to BHM_HelligkeitMenue. Leaving restores
 * full light and the idle mode, and value and hint are shared by both states.
 */
#include "screens/beh.h"

#include <algorithm>

#include "data/datapool.h"
#include "display/flash.h"
#include "display/lcd.h"
#include "kernel/evt.h"
#include "link/dis.h"
#include "screens/bek.h"
#include "screens/bhm.h"
#include "spine/ui_spine.h"
#include "widgets/fus.h"
#include "widgets/help_codes.h"
#include "widgets/kop.h"
#include "widgets/screen.h"

namespace {

constexpr GFX_Rect LABEL_RECT{1, 29, 238, 52};
constexpr uint8_t KEY_ACCEL = 14;

struct Limits {
    int16_t min, max;
};

struct Brightness {
    TextId label;
    BrightnessKind kind;
    // Saved level that an entry with PAR_NAVIGATE starts from.
    uint8_t (*stored)();
    uint8_t (*lowest)();  // from the flash image, or its default
    uint8_t (*highest)(); // from the flash image, or its default
    // Used when the flash limits leave no range; a lowest and highest of 100 and 100, for example,
    // give 48..216 for operation.
    Limits defaults;
};

constexpr Brightness OPERATION{TXT_BEDIENUNG,
                               BrightnessKind::Operation,
                               DAT_GetBrightnessOperation,
                               FLS_GetMinOperatingBacklight,
                               FLS_GetMaxOperatingBacklight,
                               {48, 216}};
constexpr Brightness SCREEN_SAVER{TXT_DISPLAYSCHONER,      BrightnessKind::Idle,
                                  DAT_GetBrightnessIdle,   FLS_GetMinIdleBacklight,
                                  FLS_GetMaxIdleBacklight, {1, 36}};

// Shared by both states, so a re-entry that is not PAR_NAVIGATE keeps the value set before.
int16_t value = 0;
uint8_t hint = FUS_HINT_CHANGE_LEFT_RIGHT;

// The factory writes the limits; a pair that leaves no range (the highest not above the lowest)
// would divide the bar by zero or less and lock the value, so the defaults apply then.
Limits limits(const Brightness& b)
{
    const Limits l{b.lowest(), b.highest()};
    return l.max > l.min ? l : b.defaults;
}

void showHint(uint8_t h)
{
    hint = h;
    FUS_DrawHint(h);
    FUS_Refresh();
}

void drawBar(const Brightness& b)
{
    const Limits l = limits(b);
    BEK_DrawBar(value, l.min, l.max);
}

void draw(const Brightness& b)
{
    GFX_Clear();
    KOP_DrawLeft(TXT_HELLIGKEIT);
    KOP_DrawLine();
    GFX_TextInRect(TXT_Get(b.label), LABEL_RECT, GFX_ALIGN_LEFT_CENTER);
    drawBar(b);
    FUS_DrawHint(hint);
    lcd_refresh();
}

// The backlight shows the value at once.
void show() { EVT_Post(PRIO_LIGHT, SIG_LIGHT_SET, static_cast<uint32_t>(value)); }

void init(const Brightness& b, uint32_t reason)
{
    const Limits l = limits(b);
    // Only a fresh navigation reloads the stored level; any other reason keeps the current value,
    // and the clamp then pulls it into range, so 40 becomes 48 for operation with the default
    // limits.
    if (reason == PAR_NAVIGATE) value = b.stored();
    value = std::clamp(value, l.min, l.max);
    // A redraw keeps the hint already on screen, such as the taken hint.
    if (reason != PAR_REDRAW) hint = FUS_HINT_CHANGE_LEFT_RIGHT;
    EVT_Post(PRIO_KEYS, SIG_KEY_ACCEL, KEY_ACCEL);
    show();
    draw(b);
}

void change(const Brightness& b, int16_t delta)
{
    const Limits l = limits(b);
    // The value is clamped on init, so steps of one unit never pass the limits.
    if ((delta > 0 && value < l.max) || (delta < 0 && value > l.min))
        value = static_cast<int16_t>(value + delta);
    show();
    drawBar(b);
    lcd_refreshRect(BEK_BarArea());
    showHint(FUS_HINT_TAKE_OK);
    UI_StartScreenTimer(FUS_HINT_TICKS);
}

void leave(Hsm& me) { UI_Back(me, &BHM_HelligkeitMenue, PAR_BACK); }

void takeOver(const Brightness& b)
{
    DIS_SendBrightness(b.kind, static_cast<uint8_t>(value));
    showHint(FUS_HINT_TAKEN);
    UI_StartScreenTimer(FUS_HINT_TICKS);
}

StateHandler brightness(const Brightness& b, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: EVT_Post(PRIO_LIGHT, SIG_LIGHT_MODE_HOLD); return nullptr;
    case SIG_INIT: init(b, e.par); return nullptr;
    case SIG_EXIT:
        // The backlight goes back to the stored level of operation.
        EVT_Post(PRIO_LIGHT, SIG_LIGHT_FULL);
        EVT_Post(PRIO_LIGHT, SIG_LIGHT_MODE_IDLE);
        UI_ScreenExit();
        return nullptr;
    case SIG_KEY_UP:
    case SIG_KEY_RIGHT: change(b, 1); return nullptr;
    case SIG_KEY_DOWN:
    case SIG_KEY_LEFT: change(b, -1); return nullptr;
    case SIG_KEY_OK:
        // The first OK sends the value and shows the taken hint; a second OK while that hint
        // stands leaves.
        if (hint == FUS_HINT_TAKEN)
            leave(me);
        else
            takeOver(b);
        return nullptr;
    case SIG_KEY_BACK: leave(me); return nullptr;
    // After a take-over the timer leaves; after a change it only puts the change hint back.
    case UI_SCREEN_TIMEOUT:
        if (hint == FUS_HINT_TAKEN)
            leave(me);
        else
            showHint(FUS_HINT_CHANGE_LEFT_RIGHT);
        return nullptr;
    case SIG_HELP_REQUEST:
        UI_OpenHelp(me, b.kind == BrightnessKind::Operation ? HLP_BHM_BEDIENUNG
                                                            : HLP_BHM_DISPLAYSCHONER);
        return nullptr;
    }
    return &BMM_Menuemonitor;
}

StateHandler helligkeitBedienung(Hsm& me, const Event& e) { return brightness(OPERATION, me, e); }
StateHandler helligkeitRuheanimation(Hsm& me, const Event& e)
{
    return brightness(SCREEN_SAVER, me, e);
}

} // namespace

HSM_STATE(BEH_HelligkeitBedienung, helligkeitBedienung);
HSM_STATE(BEH_HelligkeitRuheanimation, helligkeitRuheanimation);

void BEH_Reset()
{
    value = 0;
    hint = FUS_HINT_CHANGE_LEFT_RIGHT;
}
