/*
 * Shows why maintenance is due and lets the user acknowledge it, and also offers the maintenance
 * reset for the commissioning menu. BWD_WartungsDialog is the parent state: it notes where to
 * return and starts the reasons list as its child. The list, the question and the feedback pass
 * what they do not handle to that parent, where OK, Back and the timer all return. The reset
 * question and its feedback stand on their own and return to the commissioning menu they noted on
 * entry.
 */
#include "screens/bwd.h"

#include <array>

#include "data/datapool.h"
#include "display/lcd.h"
#include "link/dis.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"
#include "widgets/fmt.h"
#include "widgets/fus.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

constexpr uint8_t MAINTENANCE_ACK = 85; // parameter of command 242
constexpr GFX_Rect CONTENT{0, 28, 239, 131};

// Set on every start of the dialog; each way out of the dialog returns here.
StateHandler returnState = nullptr;      // where the dialog goes back to
StateHandler resetReturnState = nullptr; // the commissioning menu that opened the reset

void goBack(Hsm& me) { UI_Return(me, returnState, PAR_NAVIGATE); }

// A number with its unit right after it, right-aligned in the line.
void drawValue(const GFX_Rect& r, uint32_t value, TextId unit)
{
    char text[32];
    // FMT_Uint reports the digit count, and the unit is written directly after it. For example,
    // 1200 fills bytes 0 to 3, and the unit starts at byte 4.
    const uint8_t n = FMT_Uint(value, text);
    TXT_GetInto(unit, text + n, static_cast<uint16_t>(sizeof text - n));
    GFX_TextInRect(text, r, GFX_ALIGN_RIGHT_CENTER);
}

// Why maintenance is due: the burner hours left, the interval in months.
constexpr std::array<MEN_Row, 2> REASONS{{
    {.text = TXT_BRENNER,
     .help = HLP_BWD_BRENNER,
     .shown = [] { return DAT_GetFlag(DatFlag::MaintenanceByHours); },
     .draw = [](uint8_t,
                const GFX_Rect& r) { drawValue(r, DAT_GetMaintenanceHours(), TXT_EINHEIT_H); }},
    {.text = TXT_ZEITINTERVALL,
     .help = HLP_BWD_ZEITINTERVALL,
     .shown = [] { return DAT_GetFlag(DatFlag::MaintenanceByInterval); },
     .draw = [](uint8_t,
                const GFX_Rect& r) { drawValue(r, DAT_GetMaintenanceInterval(), TXT_MON); }},
}};

MEN_Memory memory;
constexpr MEN_Screen LIST{
    .self = &BWD_WartungsdatenMenue, .rows = REASONS, .memory = &memory, .title = TXT_WARTUNG};

StateHandler wartungsDialog(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
    case SIG_EXIT: return nullptr;
    case SIG_INIT:
        // The return target is noted before the child starts, so it is already set when a child
        // passes a key up.
        returnState = BMM_LastMenuChild();
        // The child list starts with this dialog's entry reason as its own.
        HSM_Start(me, &BWD_WartungsdatenMenue, e.par);
        return nullptr;
    case SIG_KEY_BACK:
    case SIG_KEY_OK:
    case UI_SCREEN_TIMEOUT: goBack(me); return nullptr;
    }
    return &BMM_Menuemonitor;
}

// --- why maintenance is due --------------------------------------------------------------------

// While the controller reports maintenance due, OK acknowledges it; otherwise OK goes back.
uint8_t listHint() { return DAT_GetMaintenanceDue() ? FUS_HINT_ACKNOWLEDGE_OK : FUS_HINT_BACK; }

StateHandler wartungsdatenMenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT:
        MEN_ScreenPosition(LIST, e.par);
        LIST.memory->hint = listHint();
        MEN_ScreenDraw(LIST);
        return nullptr;
    // The cursor moves; the hint stays.
    case SIG_KEY_UP:
    case SIG_KEY_DOWN:
        if (e.sig == SIG_KEY_UP)
            MEN_Up();
        else
            MEN_Down();
        lcd_refreshRect(CONTENT);
        return nullptr;
    case SIG_KEY_OK:
        // When no maintenance is due, OK goes to the parent dialog, which returns.
        if (!DAT_GetMaintenanceDue()) break;
        UI_Continue(me, &BWD_QuittierungsAbfrage);
        return nullptr;
    case SIG_KEY_BACK:
    case UI_SCREEN_TIMEOUT:
    // These go to the parent dialog without reaching MEN_Handle: Back and the timer return there,
    // and the 5 s tick passes on to BMM_Menuemonitor.
    case SIG_TICK_5S: break;
    default:
        if (MEN_Handle(LIST, me, e)) return nullptr;
    }
    return &BWD_WartungsDialog;
}

// --- acknowledging -----------------------------------------------------------------------------

void acknowledge(Hsm& me)
{
    DIS_SendMaintenanceAck(MAINTENANCE_ACK);
    // The pending flag in the data pool is cleared at once.
    DAT_SetMaintenancePending(0);
    UI_Continue(me, &BWD_QuittierungsFeedback);
}

// "Nein" goes on to the dialog, which returns.
constexpr ABF_Question ACK_QUESTION{
    .title = TXT_WARTUNG,
    .question = TXT_QUITTIEREN_FRAGE,
    .yes = acknowledge,
    .back = [](Hsm& me) { UI_Back(me, &BWD_WartungsdatenMenue, PAR_BACK); },
    .help = HLP_BWD_QUITTIEREN};

StateHandler quittierungsAbfrage(Hsm& me, const Event& e)
{
    return ABF_HandleQuestion(ACK_QUESTION, me, e) ? nullptr : &BWD_WartungsDialog;
}

// Keys and the end of its time go on to the dialog, which returns.
constexpr ABF_Feedback ACK_FEEDBACK{.draw = [] { ABF_DrawQuestion(ACK_QUESTION, false); }};

StateHandler quittierungsFeedback(Hsm& me, const Event& e)
{
    return ABF_HandleFeedback(ACK_FEEDBACK, me, e) ? nullptr : &BWD_WartungsDialog;
}

// --- the maintenance reset of the commissioning menu -----------------------------------------

void backToCommissioning(Hsm& me) { UI_Return(me, resetReturnState, PAR_BACK); }

// The reset also clears both maintenance reasons at the panel.
void resetMaintenance(Hsm& me)
{
    DIS_SendMaintenanceAck(DIS_MAINTENANCE_RESET);
    UI_Continue(me, &BWD_ResetFeedback);
}

constexpr ABF_Question RESET_QUESTION{.title = TXT_WARTUNG,
                                      .question = TXT_ZURUECKSETZEN_FRAGE,
                                      .yes = resetMaintenance,
                                      .no = backToCommissioning,
                                      .back = backToCommissioning,
                                      .help = HLP_BWD_RESET};

StateHandler wartungsReset(Hsm& me, const Event& e)
{
    // Only an entry with PAR_NAVIGATE notes the commissioning menu; other reasons keep the one
    // noted before.
    if (e.sig == SIG_INIT && e.par == PAR_NAVIGATE) resetReturnState = BMM_LastMenuChild();
    return ABF_HandleQuestion(RESET_QUESTION, me, e) ? nullptr : &BMM_Menuemonitor;
}

// After the feedback, the reset returns to the commissioning menu it was opened from.
constexpr ABF_Feedback RESET_FEEDBACK{.draw = [] { ABF_DrawQuestion(RESET_QUESTION, false); },
                                      .done = backToCommissioning};

StateHandler resetFeedback(Hsm& me, const Event& e)
{
    return ABF_HandleFeedback(RESET_FEEDBACK, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BWD_WartungsDialog, wartungsDialog);
HSM_STATE(BWD_WartungsdatenMenue, wartungsdatenMenue);
HSM_STATE(BWD_QuittierungsAbfrage, quittierungsAbfrage);
HSM_STATE(BWD_QuittierungsFeedback, quittierungsFeedback);
HSM_STATE(BWD_WartungsReset, wartungsReset);
HSM_STATE(BWD_ResetFeedback, resetFeedback);

// Forgets both return targets and the list position.
void BWD_Reset()
{
    returnState = resetReturnState = nullptr;
    MEN_ResetMemory(memory);
}
