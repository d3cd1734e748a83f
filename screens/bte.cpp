/*
 * Offers a two-row menu of temperature units and a confirmation screen. Each row shows the unit
 * sign and an option mark set on the unit the data pool reports as active. OK sends the chosen
 * unit to the controller as a test function and opens the feedback. The feedback compares the unit
 * reported then with `fahrenheitBefore`, which is noted when the menu is entered with
 * PAR_NAVIGATE, to choose between the "taken" and the "is set" hints.
 */
#include "screens/bte.h"

#include <array>

#include "data/datapool.h"
#include "display/lcd.h"
#include "link/dis.h"
#include "screens/bem.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"
#include "widgets/fus.h"
#include "widgets/kop.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

// For example, a row ending at x 230 has its unit sign end at x 200, which leaves room for the
// option mark.
constexpr int16_t SIGN_BEFORE_END = 30; // the unit sign ends this far before the row's end
constexpr GFX_Rect WORD_AREA{0, 28, 239, 131};
constexpr uint8_t ROW_CELSIUS = 0, ROW_FAHRENHEIT = 1;

// Row 1 is Fahrenheit and row 0 is Celsius, so the active row comes straight from the data pool
// flag.
uint8_t activeRow() { return DAT_GetTempUnitFahrenheit() ? ROW_FAHRENHEIT : ROW_CELSIUS; }

void unitSign(uint8_t row, const GFX_Rect& r)
{
    GFX_TextInRect(TXT_Get(row == ROW_FAHRENHEIT ? TXT_GRAD_F : TXT_GRAD_C),
                   {r.x0, r.y0, static_cast<int16_t>(r.x1 - SIGN_BEFORE_END), r.y1},
                   GFX_ALIGN_RIGHT_CENTER);
    // Only the row of the unit currently reported gets the marked option.
    MEN_DrawOption(r, row == activeRow());
}

constexpr std::array<MEN_Row, 2> ROWS{{
    {.text = TXT_GRAD_CELSIUS, .help = HLP_BEM_TEMPERATUREINHEIT, .draw = unitSign},
    {.text = TXT_GRAD_FAHRENHEIT, .help = HLP_BEM_TEMPERATUREINHEIT, .draw = unitSign},
}};

MEN_Memory memory;
// The unit as it was when the menu was last entered with PAR_NAVIGATE; the feedback compares
// against it.
bool fahrenheitBefore = false;

constexpr MEN_Screen MENU{
    .self = &BTE_TemperatureinheitEinstellen,
    .rows = ROWS,
    .memory = &memory,
    .title = TXT_TEMPERATUREINHEIT,
    .geometry = {MEN_STD_LEFT, MEN_STD_RIGHT, MEN_STD_TOP, MEN_STD_HEIGHT, MEN_STD_GAP, 3},
    .back = &BEM_EinstellungenMenue,
    .backReason = PAR_BACK};

// Reason 3 starts on the active unit and notes it for the confirmation; the 5-second redraw keeps
// position and hint; any other reason comes back to the saved position.
void init(uint32_t reason)
{
    if (reason != PAR_REDRAW) {
        if (reason == PAR_NAVIGATE) {
            fahrenheitBefore = DAT_GetTempUnitFahrenheit();
            MEN_SetPosition(0, activeRow());
        } else {
            MEN_RestorePosition(MENU);
        }
        memory.hint = FUS_HINT_SELECT;
    }
    MEN_ScreenDraw(MENU);
}

// The panel's unit changes with the command.
void choose(Hsm& me)
{
    const bool fahrenheit = MEN_GetCursor() == ROW_FAHRENHEIT;
    // The command is sent even when the chosen unit is already active; the feedback hint then
    // tells which case it was.
    DIS_SendTestFunction(fahrenheit ? FN_FAHRENHEIT : FN_CELSIUS, true);
    UI_Continue(me, &BTE_TemperatureinheitFeedback);
}

StateHandler temperatureinheitEinstellen(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT: init(e.par); return nullptr;
    case SIG_KEY_OK: choose(me); return nullptr;
    }
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- the confirmation ------------------------------------------------------------------------

void drawFeedback()
{
    const bool fahrenheit = DAT_GetTempUnitFahrenheit();
    GFX_Clear();
    KOP_DrawLeft(TXT_TEMPERATUREINHEIT);
    KOP_DrawLine();
    ABF_DrawStatement(fahrenheit ? TXT_GRAD_FAHRENHEIT : TXT_GRAD_CELSIUS, WORD_AREA);
    // Reads the unit again at drawing time: a changed unit shows FUS_HINT_TAKEN, and an unchanged
    // one shows FUS_HINT_IS_SET.
    FUS_DrawHint(fahrenheit != fahrenheitBefore ? FUS_HINT_TAKEN : FUS_HINT_IS_SET);
    lcd_refresh();
}

StateHandler temperatureinheitFeedback(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: return nullptr;
    case SIG_INIT:
        drawFeedback();
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_KEY_OK:
    case SIG_KEY_BACK:
    case UI_SCREEN_TIMEOUT:
        // Every way out returns with PAR_NAVIGATE, so init notes the unit again and puts the
        // cursor on the active row.
        UI_Back(me, &BTE_TemperatureinheitEinstellen, PAR_NAVIGATE);
        return nullptr;
    }
    // Every signal not handled above goes to BMM_Menuemonitor, unlike the menu, which lets
    // MEN_Handle try first.
    return &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BTE_TemperatureinheitEinstellen, temperatureinheitEinstellen);
HSM_STATE(BTE_TemperatureinheitFeedback, temperatureinheitFeedback);

void BTE_Reset()
{
    MEN_ResetMemory(memory);
    fahrenheitBefore = false;
}
