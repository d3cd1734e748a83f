/*
 * Handles the fault history of the service menu. A two-row choice leads to the display dialog or
 * to the delete question. The dialog requests the history on entry and again every 10 s. Its first
 * child waits with an hourglass; on SIG_RX_MSG23 it moves to the list of present records or to the
 * no-fault notice, and both switch over when later messages change the count. Records are read by
 * setting DAT_SetHistoryIndex first, so that index is shared state that every count and row draw
 * moves. Deleting sends the clear request and confirms before returning to the choice.
 */
#include "screens/bfh.h"

#include <array>

#include "data/datapool.h"
#include "display/lcd.h"
#include "kernel/evt.h"
#include "link/dis.h"
#include "screens/bsd.h"
#include "screens/bsvm.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"
#include "widgets/fmt.h"
#include "widgets/fus.h"
#include "widgets/hourglass.h"
#include "widgets/kop.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

constexpr uint32_t HISTORY_REQUEST_TICKS = 100; // fetched again every 10 s
constexpr uint32_t WAIT_STEP_TICKS = 3;         // hourglass frame every 300 ms
constexpr uint32_t WAIT_LIMIT_TICKS = 300;      // no answer within 30 s closes the dialog
constexpr int16_t HOURGLASS_X = 119, HOURGLASS_Y = 79;

void drawHeader()
{
    KOP_DrawLeft(TXT_FEHLERHISTORIE);
    KOP_DrawLine();
}

void clearWithHeader()
{
    GFX_Clear();
    drawHeader();
}

// Every end of the dialog, the question and the confirmation comes back to the choice this way.
void backToChoice(Hsm& me) { UI_Back(me, &BFH_Wahlmenue, PAR_BACK); }

// --- the choice -------------------------------------------------------------------------------

constexpr std::array<MEN_Row, 2> CHOICES{{
    {.text = TXT_ANZEIGEN_FRAGE, .target = &BFH_FehlerhistorieDialog},
    {.text = TXT_LOESCHEN_FRAGE, .target = &BFH_LoeschenAbfrage},
}};

MEN_Memory choiceMemory;
// Back from the choice leads to the service menu.
constexpr MEN_Screen CHOICE{
    .self = &BFH_Wahlmenue,
    .rows = CHOICES,
    .memory = &choiceMemory,
    .title = TXT_FEHLERHISTORIE,
    .geometry = {MEN_STD_LEFT, MEN_STD_RIGHT, MEN_STD_TOP, MEN_STD_HEIGHT, MEN_STD_GAP, 2},
    .back = &BSVM_Servicemenue};

StateHandler wahlmenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    // Both choices are steps of the service menu's dialog, not menus of their own.
    case SIG_KEY_OK: UI_Continue(me, MEN_CursorRow(CHOICE).target); return nullptr;
    // Nothing here changes by itself, and the choices have no help of their own.
    case SIG_TICK_5S:
    // Both are passed up unhandled rather than reaching MEN_Handle.
    case SIG_HELP_REQUEST: return &BMM_Menuemonitor;
    }
    return MEN_Handle(CHOICE, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- fetching the history ------------------------------------------------------------------

void requestHistory()
{
    // The test timer is armed for 100 ticks; the dialog answers its SIG_TEST_TIMEOUT by calling
    // this again, so requests repeat while the dialog is open.
    DIS_SendDataRequest(DIS_MSG_FAULT_HISTORY, 0);
    EVT_Post(PRIO_TIMER, SIG_TMR_TEST, HISTORY_REQUEST_TICKS);
}

bool recordPresent(uint8_t i)
{
    // A record counts as present when its code is non-zero. The index is left at i, so any later
    // read must set it again.
    DAT_SetHistoryIndex(i);
    return DAT_GetHistoryCode() != 0;
}

uint8_t countRecords()
{
    uint8_t n = 0;
    // Each present record adds the bool's 1: codes 0x12, 0 and 0x05 give 2.
    for (uint8_t i = 0; i < DAT_FAULT_RECORDS; ++i)
        n = static_cast<uint8_t>(n + recordPresent(i));
    return n;
}

StateHandler fehlerhistorieDialog(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: requestHistory(); return nullptr;
    // Every entry starts in the waiting child, so nothing is listed before an answer arrives.
    case SIG_INIT: HSM_Start(me, &BFH_AufFehlerdatenWarten); return nullptr;
    // Stops the repeated request once the dialog is left.
    case SIG_EXIT: UI_StopTimers(UI_TIMER_TEST); return nullptr;
    case SIG_KEY_BACK:
    case SIG_KEY_OK:
    // Children pass these up, so Back, OK or any screen time-out closes the whole dialog.
    case UI_SCREEN_TIMEOUT: backToChoice(me); return nullptr;
    case SIG_TEST_TIMEOUT: requestHistory(); return nullptr;
    }
    return &BMM_Menuemonitor;
}

void historyArrived(Hsm& me)
{
    // The transition is taken from the dialog itself, so the waiting child is exited and its
    // timers ended.
    if (countRecords() > 0)
        HSM_Tran(me, &BFH_FehlerhistorieDialog, &BFH_FehlerdatenMenue, PAR_NAVIGATE);
    else
        HSM_Tran(me, &BFH_FehlerhistorieDialog, &BFH_KeineFehlerdaten);
}

StateHandler aufFehlerdatenWarten(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: return nullptr;
    case SIG_INIT:
        clearWithHeader();
        UI_HourglassStart(HOURGLASS_X, HOURGLASS_Y);
        // The first frame is drawn at once; each SIG_WAIT_TIMEOUT draws the next and rearms the
        // 300 ms step. After 30 s the screen time-out reaches the dialog and closes it.
        UI_HourglassStep();
        EVT_Post(PRIO_TIMER, SIG_TMR_WAIT, WAIT_STEP_TICKS);
        FUS_DrawHint(FUS_HINT_WAIT);
        UI_StartScreenTimer(WAIT_LIMIT_TICKS);
        lcd_refresh();
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(UI_TIMER_WAIT); return nullptr;
    case SIG_WAIT_TIMEOUT:
        UI_HourglassStep();
        EVT_Post(PRIO_TIMER, SIG_TMR_WAIT, WAIT_STEP_TICKS);
        return nullptr;
    case SIG_RX_MSG23: historyArrived(me); return nullptr;
    }
    return &BFH_FehlerhistorieDialog;
}

// --- the list --------------------------------------------------------------------------------

// "04 Kesselsensor" left, the fault code right.
void drawRecord(uint8_t i, const GFX_Rect& r)
{
    DAT_SetHistoryIndex(i);
    char text[64];
    // The number is one-based with two digits: record index 3 shows "04".
    uint8_t n = FMT_UintZero(i + 1u, text, 2);
    text[n++] = ' ';
    TXT_GetInto(BSD_CategoryText(DAT_GetHistoryCategory()), text + n,
                static_cast<uint16_t>(sizeof text - n));
    GFX_TextInRect(text, r, GFX_ALIGN_LEFT_CENTER);
    FMT_Hex(DAT_GetHistoryCode(), text, 2);
    GFX_TextInRect(text, r, GFX_ALIGN_RIGHT_CENTER);
}

// One row per record, shown while the record is present; OK and help show its details.
constexpr auto RECORD_ROWS = [] {
    std::array<MEN_Row, DAT_FAULT_RECORDS> rows{};
    for (uint8_t i = 0; i < rows.size(); ++i)
        rows[i] = {.help = HLP_BFH_EINTRAG_0 + i, .draw = drawRecord};
    return rows;
}();

MEN_Memory listMemory;
constexpr MEN_Screen LIST{.self = &BFH_FehlerdatenMenue,
                          .rows = RECORD_ROWS,
                          .memory = &listMemory,
                          .header = drawHeader,
                          .rowShown = recordPresent};

// With more than one record there is something to choose; a single one is only opened.
void listHint()
{
    // With one record the hint asks for OK and arms the screen timer; its time-out redraws the
    // hint and rearms it.
    if (MEN_CountVisible(0, DAT_FAULT_RECORDS - 1) > 1) {
        FUS_DrawHint(FUS_HINT_SELECT);
        return;
    }
    FUS_DrawHint(FUS_HINT_CONTINUE_OK);
    UI_StartScreenTimer(FUS_HINT_TICKS);
}

void drawList()
{
    clearWithHeader();
    MEN_Draw();
    listHint();
    lcd_refresh();
}

StateHandler fehlerdatenMenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT:
        // Coming back from a record's help restores the position; a navigation entry from the wait
        // starts fresh.
        if (e.par == PAR_BACK) MEN_RestorePosition(LIST);
        drawList();
        return nullptr;
    case SIG_KEY_OK: UI_OpenHelp(me, MEN_CursorRow(LIST).help); return nullptr;
    case UI_SCREEN_TIMEOUT:
        listHint();
        FUS_Refresh();
        return nullptr;
    case SIG_RX_MSG23:
        // Once every record is gone the notice replaces the list; otherwise rows are shown or
        // hidden again and redrawn.
        if (countRecords() == 0) {
            HSM_Tran(me, &BFH_FehlerhistorieDialog, &BFH_KeineFehlerdaten);
            return nullptr;
        }
        MEN_ApplyVisibility(LIST);
        drawList();
        return nullptr;
    case SIG_KEY_BACK:
    // Both go up to the dialog: Back closes it and the tick is ignored there.
    case SIG_TICK_5S: break; // Back closes the dialog; the list changes only by its message
    default:
        if (MEN_Handle(LIST, me, e)) return nullptr;
    }
    return &BFH_FehlerhistorieDialog;
}

void drawNotice(TextId text)
{
    clearWithHeader();
    ABF_DrawStatement(text, {0, 28, 239, 131});
    FUS_DrawHint(FUS_HINT_CONTINUE_OK);
    // This timer's end passes up to the dialog, which closes.
    UI_StartScreenTimer(FUS_HINT_TICKS);
    lcd_refresh();
}

StateHandler keineFehlerdaten(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: return nullptr;
    // The end of its time reaches the dialog, which closes.
    case SIG_INIT: drawNotice(TXT_KEINE_STOERUNG); return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_RX_MSG23:
        // While still empty the notice stays; the first record brings the list.
        if (countRecords() == 0) return nullptr;
        HSM_Tran(me, &BFH_FehlerhistorieDialog, &BFH_FehlerdatenMenue, PAR_NAVIGATE);
        return nullptr;
    }
    return &BFH_FehlerhistorieDialog;
}

// --- deleting --------------------------------------------------------------------------------

// The controller clears its history; the panel says so at once.
void deleteHistory(Hsm& me)
{
    // The confirmation follows without waiting for an answer from the controller.
    DIS_SendClearFaultHistory();
    UI_Continue(me, &BFH_LoeschenFeedback);
}

constexpr ABF_Question DELETE_QUESTION{.title = TXT_FEHLERHISTORIE,
                                       .question = TXT_LOESCHEN_FRAGE,
                                       .yes = deleteHistory,
                                       .no = backToChoice,
                                       .back = backToChoice,
                                       .help = HLP_BFH_LOESCHEN};

StateHandler loeschenAbfrage(Hsm& me, const Event& e)
{
    return ABF_HandleQuestion(DELETE_QUESTION, me, e) ? nullptr : &BMM_Menuemonitor;
}

// Both OK and the hint's end lead back to the choice.
constexpr ABF_Feedback DELETED{.draw =
                                   [] {
                                       clearWithHeader();
                                       ABF_DrawStatement(TXT_LISTE_GELOESCHT, {0, 28, 239, 131});
                                   },
                               .done = backToChoice,
                               .hint = FUS_HINT_CONTINUE_OK};

StateHandler loeschenFeedback(Hsm& me, const Event& e)
{
    return ABF_HandleFeedback(DELETED, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BFH_Wahlmenue, wahlmenue);
HSM_STATE(BFH_FehlerhistorieDialog, fehlerhistorieDialog);
HSM_STATE(BFH_AufFehlerdatenWarten, aufFehlerdatenWarten);
HSM_STATE(BFH_FehlerdatenMenue, fehlerdatenMenue);
HSM_STATE(BFH_KeineFehlerdaten, keineFehlerdaten);
HSM_STATE(BFH_LoeschenAbfrage, loeschenAbfrage);
HSM_STATE(BFH_LoeschenFeedback, loeschenFeedback);

// Both saved positions are cleared; the history itself lives in the data pool.
void BFH_Reset()
{
    MEN_ResetMemory(choiceMemory);
    MEN_ResetMemory(listMemory);
}
