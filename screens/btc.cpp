/*
 * Runs the participant check as a chain of screen states that share the file-wide `list`.
 * BTC_AufbauTeilnehmerListe asks the controller for participants one by one and fills the list.
 * BTC_TeilnehmerCheckMenue shows one row per stored participant plus a delete row, and stores the
 * chosen row in `list.selected`. BTC_Teilnehmercheck reads and writes the status of that
 * participant and hands over to a feedback state. The two notices and the wink screen each start a
 * screen timer and leave on their own when it runs out. The building state must run first, because
 * the menu and the check only read what it stored.
 */
#include "screens/btc.h"

#include <array>
#include <cstring>

#include "data/datapool.h"
#include "display/fonts.h"
#include "display/lcd.h"
#include "kernel/evt.h"
#include "link/dis.h"
#include "screens/bga.h"
#include "screens/bif.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"
#include "widgets/fmt.h"
#include "widgets/fus.h"
#include "widgets/kop.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

// What the participant command (243) asks of the controller; its answer is message 16.
constexpr uint32_t MODE_START_LIST = 1;
constexpr uint32_t MODE_NEXT = 3;
constexpr uint32_t MODE_CHECK = 4;
constexpr uint32_t MODE_DELETE_LIST = 5;
constexpr uint32_t MODE_WINK = 6;
// Commands that name no single participant send address 0.
constexpr uint8_t NO_ADDRESS = 0;

// Every mode goes out under the one ParticipantCommand::Check kind; only the mode and the address
// differ.
void participantCommand(uint32_t mode, uint8_t address)
{
    DIS_SendParticipantCommand(ParticipantCommand::Check, mode, address);
}

constexpr uint16_t ANSWER_TICKS = 40; // a participant or a check answers within 4 s
// Same 100 ms tick as ANSWER_TICKS, so each notice and each check result stays about 4 s.
constexpr uint16_t NOTICE_TICKS = 40;
// Retries after a failed check result; with the first request a participant is asked at most 11
// times.
constexpr uint8_t CHECK_RETRIES = 10;

enum class CheckStatus : uint32_t { None = 0, Running = 1, Ok = 2, NotOk = 3 };

// One participant as reported by the controller, together with the result of its last check on
// this panel.
struct Participant {
    uint8_t number;
    uint8_t address; // what the commands name it by
    CheckStatus status;
};

// The whole state of the check screens; `count` also marks where the next answer is stored.
struct List {
    std::array<Participant, BTC_MAX_PARTICIPANTS> entries{};
    uint8_t count = 0;
    uint8_t retries = 0;
    uint8_t selected = 0;
};
List list;

// A participant counts as already listed only when both its number and its address match a stored
// one.
bool inList(uint8_t number, uint8_t address)
{
    for (uint8_t i = 0; i < list.count; ++i)
        if (list.entries[i].number == number && list.entries[i].address == address) return true;
    return false;
}

// A `selected` outside the filled part falls back to entry 0, so callers always get an element of
// the array.
Participant& selected() { return list.entries[list.selected < list.count ? list.selected : 0]; }

// Starting the screen timer with 0 ticks is used here to stop it.
void stopScreenTimer() { UI_StartScreenTimer(0); }

void drawTitle()
{
    GFX_Clear();
    KOP_DrawLeft(TXT_TEILNEHMER_CHECK);
    KOP_DrawLine();
}

// "Teilnehmer 12": the word of the current language and the participant's number.
void participantName(uint8_t number, char* buffer, uint16_t size)
{
    // Room check: a space, up to three digits of a uint8_t and the terminator need 5 bytes after
    // the word. For example, with size 48 and n 10, 15 ≤ 48 gives "word 12". If the room is short,
    // only the word stays in the buffer.
    const uint16_t n = TXT_GetInto(TXT_TEILNEHMER, buffer, size);
    if (n + 5 > size) return;
    buffer[n] = ' ';
    FMT_Uint(number, buffer + n + 1);
}

// The arrow, OK and Back keys are swallowed by the check screens; every other signal is passed on
// to BMM_Menuemonitor.
bool consumedKey(Signal sig)
{
    switch (sig) {
    case SIG_KEY_BACK:
    case SIG_KEY_UP:
    case SIG_KEY_LEFT:
    case SIG_KEY_DOWN:
    case SIG_KEY_RIGHT:
    case SIG_KEY_OK: return true;
    }
    return false;
}

// OK on the wait screen and the end of every notice return to BIF_InbetriebnahmeMenue with
// PAR_BACK.
void toServiceFunctions(Hsm& me) { UI_Back(me, &BIF_InbetriebnahmeMenue, PAR_BACK); }

// --- building the list ----------------------------------------------------------------------

constexpr GFX_Rect WAIT_AREA{1, 29, 238, 129};

// An empty result goes to the BTC_FeedbackListeLeer notice instead of an empty menu.
void listBuilt(Hsm& me)
{
    if (list.count != 0)
        UI_Continue(me, &BTC_TeilnehmerCheckMenue);
    else
        UI_Continue(me, &BTC_FeedbackListeLeer);
}

// Each answer names one participant; the controller ends its list with 255, or by naming one
// again. A full list ends with the answer that filled it.
void participantAnswered(Hsm& me)
{
    // The timer is stopped before the answer is judged; only the path that asks again restarts it.
    stopScreenTimer();
    const uint8_t number = DAT_GetParticipantNumber();
    const uint8_t address = DAT_GetParticipantAddress();
    // Number 255 or a repeated number/address pair ends the list, and nothing more is asked for.
    if (number == 255 || inList(number, address)) {
        listBuilt(me);
        return;
    }
    // Stored with no status, so the list row shows no result text until the participant is
    // checked.
    list.entries[list.count++] = {number, address, CheckStatus::None};
    // With BTC_MAX_PARTICIPANTS at 33, the 33rd answer ends the list without asking for another.
    if (list.count == BTC_MAX_PARTICIPANTS) {
        listBuilt(me);
        return;
    }
    // The next participant is asked for by the address of the one just stored.
    participantCommand(MODE_NEXT, address);
    UI_StartScreenTimer(ANSWER_TICKS);
}

StateHandler aufbauTeilnehmerListe(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        // Every entry rebuilds the list from nothing, so earlier check results are lost.
        list = List{};
        drawTitle();
        ABF_DrawStatement(TXT_BITTE_WARTEN, WAIT_AREA);
        FUS_DrawHint(FUS_HINT_END_OK);
        lcd_refresh();
        return nullptr;
    case SIG_INIT:
        // The first request names no participant; each later one uses MODE_NEXT with the last
        // address.
        participantCommand(MODE_START_LIST, NO_ADDRESS);
        UI_StartScreenTimer(ANSWER_TICKS);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_RX_MSG16: participantAnswered(me); return nullptr;
    // Silence for 4 s: the list is what has come so far.
    case UI_SCREEN_TIMEOUT: listBuilt(me); return nullptr;
    // OK leaves without a list, and the states after it are not entered.
    case SIG_KEY_OK: toServiceFunctions(me); return nullptr;
    }
    return consumedKey(e.sig) ? nullptr : &BMM_Menuemonitor;
}

// --- the list -------------------------------------------------------------------------------

constexpr uint8_t ROW_DELETE = BTC_MAX_PARTICIPANTS;

// In the list a running check shows TXT_CHECK, while the check screen uses its own text for the
// same status.
TextId listStatusText(CheckStatus s)
{
    switch (s) {
    case CheckStatus::Running: return TXT_CHECK;
    case CheckStatus::Ok: return TXT_OK;
    case CheckStatus::NotOk: return TXT_NICHT_OK;
    case CheckStatus::None: break;
    }
    return TXT_NONE;
}

void participantRow(uint8_t row, const GFX_Rect& r)
{
    // Rows beyond `count` draw nothing; rowShown keeps them out of the menu as well.
    if (row >= list.count) return;
    char name[48];
    participantName(list.entries[row].number, name, sizeof name);
    GFX_TextInRect(name, r, GFX_ALIGN_LEFT_CENTER);
    const TextId status = listStatusText(list.entries[row].status);
    if (status != TXT_NONE) GFX_TextInRect(TXT_Get(status), r, GFX_ALIGN_RIGHT_CENTER);
}

// Every stored participant has its row, the deletion comes last.
constexpr std::array<MEN_Row, BTC_MAX_PARTICIPANTS + 1> listRows()
{
    // Every row first gets participantRow, and then the last slot is made the delete row. The menu
    // row index therefore equals the list index.
    std::array<MEN_Row, BTC_MAX_PARTICIPANTS + 1> rows{};
    for (MEN_Row& row : rows)
        row = {.draw = participantRow};
    rows[ROW_DELETE] = {.text = TXT_LISTE_LOESCHEN_FRAGE};
    return rows;
}
constexpr std::array<MEN_Row, BTC_MAX_PARTICIPANTS + 1> LIST_ROWS = listRows();
// All 34 rows have to fit, or the build fails.
static_assert(LIST_ROWS.size() <= MEN_MAX_ITEMS, "the whole list fits the menu list");

// The delete row is always shown, so the menu has at least one row even when the list is empty.
bool rowShown(uint8_t row) { return row == ROW_DELETE || row < list.count; }

MEN_Memory memory;
constexpr MEN_Screen LIST{.self = &BTC_TeilnehmerCheckMenue,
                          .rows = LIST_ROWS,
                          .memory = &memory,
                          .title = TXT_TEILNEHMER_CHECK,
                          .back = &BIF_InbetriebnahmeMenue,
                          .rowShown = rowShown};

StateHandler teilnehmerCheckMenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_KEY_OK:
        // The cursor is a row index: index 33 is the delete row, and any lower index is a list
        // position taken as `selected`.
        if (MEN_GetCursor() == ROW_DELETE) {
            UI_Continue(me, &BTC_FeedbackLoeschen);
        } else {
            list.selected = MEN_GetCursor();
            UI_Continue(me, &BTC_Teilnehmercheck);
        }
        return nullptr;
    // Help is not handled by MEN_Handle here; it goes straight to BMM_Menuemonitor.
    case SIG_HELP_REQUEST: return &BMM_Menuemonitor;
    }
    return MEN_Handle(LIST, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- the check of one participant -----------------------------------------------------------

constexpr GFX_Rect NAME_AREA{1, 29, 238, 78};
constexpr GFX_Rect STATUS_AREA{1, 81, 238, 130};

TextId checkStatusText(CheckStatus s)
{
    switch (s) {
    case CheckStatus::Running: return TXT_IST_AKTIV;
    case CheckStatus::Ok: return TXT_OK;
    case CheckStatus::NotOk: return TXT_NICHT_OK;
    case CheckStatus::None: break;
    }
    return TXT_NONE;
}

void drawCheck(uint8_t hint)
{
    char name[48];
    char line[96];
    // The status line is the TXT_CHECK word, then ": ", then the status text. The test keeps room
    // for ": " and its terminator. For example, with n 5 the bytes 5 to 7 take ": \0", n becomes
    // 7, and the status gets the remaining 89 bytes.
    participantName(selected().number, name, sizeof name);
    uint16_t n = TXT_GetInto(TXT_CHECK, line, sizeof line);
    if (size_t{n} + 3 < sizeof line) {
        std::memcpy(line + n, ": ", 3);
        n = static_cast<uint16_t>(n + 2);
        TXT_GetInto(checkStatusText(selected().status), line + n,
                    static_cast<uint16_t>(sizeof line - n));
    }
    drawTitle();
    // The large font is set only for the two text blocks, and the previous font is put back before
    // the footer hint is drawn.
    const GFX_Font* font = FNT_SetLarge();
    GFX_TextInRectWrap(name, NAME_AREA, GFX_ALIGN_CENTER, GFX_WRAP_WORDS);
    GFX_TextInRectWrap(line, STATUS_AREA, GFX_ALIGN_CENTER, GFX_WRAP_WORDS);
    GFX_SetFont(font);
    FUS_DrawHint(hint);
    lcd_refresh();
}

// The controller checks the participant; its boiler values then carry the result.
void askForCheck()
{
    // The check itself is answered by message 15, which SIG_RX_MSG15 delivers; the boiler data
    // request fetches the values that carry the result.
    participantCommand(MODE_CHECK, selected().address);
    DIS_SendDataRequest(DIS_MSG_BOILER);
}

void checkAnswered(Hsm& me)
{
    // A result below 254 counts as a pass. A result of 254 or more marks the participant NotOk and
    // asks again until the retries are used up.
    if (DAT_GetParticipantCheckResult() < 254) {
        selected().status = CheckStatus::Ok;
        UI_Continue(me, &BTC_TeilnehmercheckFeedback);
        return;
    }
    selected().status = CheckStatus::NotOk;
    // After 10 retries the participant stays NotOk and its feedback is shown.
    if (list.retries >= CHECK_RETRIES) {
        UI_Continue(me, &BTC_TeilnehmercheckFeedback);
        return;
    }
    ++list.retries;
    askForCheck();
    // Each retry gets its own full answer time.
    UI_StartScreenTimer(ANSWER_TICKS);
}

StateHandler teilnehmercheck(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        // The status is set to Running before drawCheck, so the screen opens with the running
        // text. The retry count starts again for each check.
        selected().status = CheckStatus::Running;
        list.retries = 0;
        askForCheck();
        drawCheck(FUS_HINT_CONTINUE_OK);
        return nullptr;
    case SIG_INIT: UI_StartScreenTimer(ANSWER_TICKS); return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_RX_MSG15: checkAnswered(me); return nullptr;
    // No answer within 4 s ends the check as NotOk.
    case UI_SCREEN_TIMEOUT:
        selected().status = CheckStatus::NotOk;
        UI_Continue(me, &BTC_TeilnehmercheckFeedback);
        return nullptr;
    case SIG_KEY_OK:
        // OK breaks off the check; the participant goes back to showing no result in the list.
        selected().status = CheckStatus::None;
        UI_Back(me, &BTC_TeilnehmerCheckMenue, PAR_BACK);
        return nullptr;
    }
    return consumedKey(e.sig) ? nullptr : &BMM_Menuemonitor;
}

// The result stays 4 s; the keys wait for it, so no hint invites one.
StateHandler teilnehmercheckFeedback(Hsm& me, const Event& e)
{
    switch (e.sig) {
    // The screen is drawn on SIG_INIT, not on SIG_ENTRY, so drawing and the timer start together.
    case SIG_ENTRY: return nullptr;
    case SIG_INIT:
        drawCheck(FUS_HINT_NONE);
        UI_StartScreenTimer(NOTICE_TICKS);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case UI_SCREEN_TIMEOUT: UI_Back(me, &BTC_TeilnehmerCheckMenue, PAR_BACK); return nullptr;
    }
    // Keys are swallowed until the timer returns to the list.
    return consumedKey(e.sig) ? nullptr : &BMM_Menuemonitor;
}

// --- notices that close by themselves -------------------------------------------------------

struct Notice {
    TextId text;
    uint8_t hint;
    void (*onEntry)();
};

// Entering the deletion notice sends the delete command to the controller.
constexpr Notice DELETED{TXT_LISTE_GELOESCHT, FUS_HINT_TAKEN,
                         [] { participantCommand(MODE_DELETE_LIST, NO_ADDRESS); }};
constexpr Notice EMPTY{TXT_KEIN_TEILNEHMER, FUS_HINT_CONTINUE_OK, nullptr};

// Each Notice object gives its own instance of this handler, so one body serves both notice
// states.
template <const Notice& N> StateHandler notice(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        if (N.onEntry != nullptr) N.onEntry();
        return nullptr;
    case SIG_INIT:
        drawTitle();
        ABF_DrawStatement(N.text, WAIT_AREA);
        FUS_DrawHint(N.hint);
        lcd_refresh();
        UI_StartScreenTimer(NOTICE_TICKS);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    // Both notices end only by their timer; their keys are swallowed.
    case UI_SCREEN_TIMEOUT: toServiceFunctions(me); return nullptr;
    }
    return consumedKey(e.sig) ? nullptr : &BMM_Menuemonitor;
}

// --- the wink -------------------------------------------------------------------------------

constexpr GFX_Rect OWN_NUMBER_AREA{1, 29, 238, 52};
constexpr GFX_Rect WINK_AREA{1, 55, 238, 130};
constexpr uint16_t BLINK_TICKS = 5;  // 500 ms
// The 121 steps of 500 ms take about 60.5 s, and the first timer adds 500 ms more.
constexpr uint8_t BLINK_STEPS = 121; // about 60 s
uint8_t blinks = 0;

void drawWink()
{
    char name[48];
    participantName(DAT_GetOwnParticipantNumber(), name, sizeof name);
    drawTitle();
    GFX_TextInRect(name, OWN_NUMBER_AREA, GFX_ALIGN_CENTER);
    ABF_DrawStatement(TXT_WINK, WINK_AREA);
    FUS_DrawHint(FUS_HINT_END_OK);
    lcd_refresh();
}

void blink(Hsm& me)
{
    // Each timeout switches the backlight: even counts post SIG_LIGHT_FULL and odd counts post
    // SIG_LIGHT_NORMAL. After blinks 0 to 120 the next timeout reports activity once more and
    // returns to BGA_Grundanzeige.
    if (blinks >= BLINK_STEPS) {
        EVT_Send(&me, SIG_KEY_ANY);
        UI_Back(me, &BGA_Grundanzeige, PAR_NAVIGATE);
        return;
    }
    EVT_Post(PRIO_LIGHT, blinks % 2 == 0 ? SIG_LIGHT_FULL : SIG_LIGHT_NORMAL);
    ++blinks;
    UI_StartScreenTimer(BLINK_TICKS);
}

StateHandler teilnehmerWink(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        // The controller's request counts as activity: no menu time-out while the panel winks.
        EVT_Send(&me, SIG_KEY_ANY);
        // The blink count restarts on each entry, so every wink runs its full length.
        blinks = 0;
        drawWink();
        return nullptr;
    case SIG_INIT:
        // The controller is told the panel winks, and the first blink comes 500 ms later.
        participantCommand(MODE_WINK, NO_ADDRESS);
        UI_StartScreenTimer(BLINK_TICKS);
        return nullptr;
    case SIG_EXIT:
        // However the wink ends, the backlight is not left dark.
        EVT_Post(PRIO_LIGHT, SIG_LIGHT_FULL);
        UI_ScreenExit();
        return nullptr;
    case UI_SCREEN_TIMEOUT: blink(me); return nullptr;
    // OK ends the wink early. SIG_EXIT still restores full light.
    case SIG_KEY_OK: UI_Back(me, &BGA_Grundanzeige, PAR_NAVIGATE); return nullptr;
    }
    return consumedKey(e.sig) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BTC_AufbauTeilnehmerListe, aufbauTeilnehmerListe);
HSM_STATE(BTC_TeilnehmerCheckMenue, teilnehmerCheckMenue);
HSM_STATE(BTC_Teilnehmercheck, teilnehmercheck);
HSM_STATE(BTC_TeilnehmercheckFeedback, teilnehmercheckFeedback);
HSM_STATE(BTC_FeedbackLoeschen, notice<DELETED>);
HSM_STATE(BTC_FeedbackListeLeer, notice<EMPTY>);
HSM_STATE(BTC_TeilnehmerWink, teilnehmerWink);

// Resets the list, the menu position and the blink count.
void BTC_Reset()
{
    list = List{};
    MEN_ResetMemory(memory);
    blinks = 0;
}
