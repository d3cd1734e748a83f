// The time-program screens: period list, phase list with the time axis, the on-time and
// off-time editors, the feedback and the automatic menu, for whichever family is open.
#include "widgets/suh.h"

#include <algorithm>
#include <array>

#include "display/lcd.h"
#include "kernel/evt.h"
#include "link/dis.h"
#include "widgets/fmt.h"
#include "widgets/fus.h"
#include "widgets/kop.h"
#include "widgets/screen.h"
#include "widgets/zsb.h"

namespace {

// Posted as the parameter of SIG_KEY_ACCEL on each editor entry.
constexpr uint8_t KEY_ACCEL = 15; // the editors step the times quickly while a key is held
constexpr uint8_t PHASE_ROW_LINES = 2;
// The phase list starts at y 81, leaving the rows above it to the title and the time axis.
constexpr uint8_t PHASE_LIST_TOP = 81;
constexpr uint8_t AUTOMATIC_ROW = 0, INDIVIDUAL_ROW = 1;

// The editor's working phases of the open period, their copy taken when a phase is opened,
// and what an unused phase becomes at its first step.
TimePhases working{};
// backup is copied from working when a phase is opened. Back from the on editor restores all of
// working from it. After store, the cursor phase is compared against it to choose the feedback.
TimePhases backup{};
// The proposal is computed on on-editor entry. The step functions receive it, and the off editor
// reuses the one left by the on editor.
TimePhase proposal{};

// The family open now and its menus; one at a time, like the menu list itself.
const SUH_Family* active = nullptr;
// These descriptors are rebuilt by activate only when another family becomes active.
MEN_Screen periodMenu{};
MEN_Screen phaseMenu{};
MEN_Screen automaticMenu{};

// With two heating circuits the titles name the circuit; the hot-water configuration bit that
// shows the hot-water and circulation programs drops it from theirs (and locks their choice).
bool circuitChoiceLocked(const SUH_Family& f)
{
    // The choice is locked only for families with an automatic menu, and only while the
    // configuration bit is set.
    return f.automaticMenu != nullptr && DAT_GetDhwTimeProgramsShown();
}
bool circuitNamed(const SUH_Family& f)
{
    return DAT_CircuitCount() >= 2 && !circuitChoiceLocked(f);
}
// Circuit 2 names HK2; every other selection names HK1.
TextId circuitShortName() { return DAT_GetSelectedCircuit() == 2 ? TXT_HK2 : TXT_HK1; }

void drawTitle()
{
    KOP_DrawLeft(active->title);
    if (circuitNamed(*active)) KOP_DrawRight(circuitShortName());
    KOP_DrawLine();
}

ZSB_Phases axisPhases()
{
    // Axis layout: on times fill slots 0 to TP_PHASES - 1, and off times follow. With four phases,
    // phase 1's off time sits in slot 5.
    ZSB_Phases p{};
    for (uint8_t k = 0; k < TP_PHASES; ++k) {
        p[k] = working[k].on;
        p[TP_PHASES + k] = working[k].off;
    }
    return p;
}

// The program's word left, the period's short name in the middle, the circuit right; below it
// the time axis with the cursor's phase highlighted.
// The period's name stands in the middle of the display, moved right where a long word would
// reach it.
void drawPhaseHeader()
{
    constexpr int16_t GAP = 6;
    KOP_DrawLeft(active->word);
    const int16_t wordEnd =
        static_cast<int16_t>(KOP_TEXT_RECT.x0 + GFX_TextWidth(TXT_Get(active->word)));
    if (circuitNamed(*active)) KOP_DrawRight(circuitShortName());
    const char* name = TXT_Get(FMT_DayGroupText(DAT_GetSelectedTimePeriod()));
    const int16_t width = GFX_TextWidth(name);
    // The name is centred unless that would start within GAP pixels of the program word's end.
    // Then it starts at wordEnd + 6.
    const int16_t x0 = std::max(static_cast<int16_t>((GFX_WIDTH - width) / 2),
                                static_cast<int16_t>(wordEnd + GAP));
    GFX_TextInRect(name,
                   {x0, KOP_TEXT_RECT.y0, static_cast<int16_t>(x0 + width - 1), KOP_TEXT_RECT.y1},
                   GFX_ALIGN_LEFT_CENTER);
    KOP_DrawLine();
    // The cursor index is passed as the phase the axis highlights.
    ZSB_DrawProgramAxis(axisPhases(), MEN_GetCursor());
}

// --- rows ------------------------------------------------------------------------------------

// A group carries the selected glyph when its days agree and no larger group already does.
void groupMark(uint8_t row, const GFX_Rect& r)
{
    const bool week = DAT_TimeGroupUniform(TP_PERIOD_ALL_DAYS);
    // Row 0 is marked when the whole week is uniform. Rows 1 and 2 are marked only when the week
    // is not uniform and their own group is. For example, Monday-Friday uniform but the weekend
    // different marks row 1 only.
    const bool selected = row == 0 ? week : !week && DAT_TimeGroupUniform(SUH_PERIOD_OF_ROW[row]);
    MEN_DrawOption(r, selected);
}

// Row order must match SUH_PERIOD_OF_ROW. Both OK on the period list and groupMark map a row to
// its period through it.
constexpr std::array<MEN_Row, TP_PERIOD_CODES> PERIOD_ROWS{{
    {.text = TXT_MONTAG_SONNTAG, .draw = groupMark},
    {.text = TXT_MONTAG_FREITAG, .draw = groupMark},
    {.text = TXT_SAMSTAG_SONNTAG, .draw = groupMark},
    {.text = TXT_MONTAG},
    {.text = TXT_DIENSTAG},
    {.text = TXT_MITTWOCH},
    {.text = TXT_DONNERSTAG},
    {.text = TXT_FREITAG},
    {.text = TXT_SAMSTAG},
    {.text = TXT_SONNTAG},
}};

void drawPhase(uint8_t k, const GFX_Rect& r)
{
    // The row index is the phase index. An index outside the phases draws phase 0.
    const TimePhase& p = working[k < TP_PHASES ? k : 0];
    const GFX_Rect on = SUH_TimeField(PhaseEdge::On, r), off = SUH_TimeField(PhaseEdge::Off, r);
    char time[8];
    // The glyph before the on time fills the space left of the on field; the one after the off
    // time fills the space to the line's end.
    GFX_TextInRect("\x12", {r.x0, r.y0, static_cast<int16_t>(on.x0 - 1), r.y1},
                   GFX_ALIGN_LEFT_CENTER);
    SUH_FormatTime(p.on, time, sizeof time);
    GFX_TextInRect(time, on, GFX_ALIGN_CENTER);
    GFX_TextInRect("-",
                   {static_cast<int16_t>(on.x1 + 1), r.y0, static_cast<int16_t>(off.x0 - 1), r.y1},
                   GFX_ALIGN_CENTER);
    SUH_FormatTime(p.off, time, sizeof time);
    GFX_TextInRect(time, off, GFX_ALIGN_CENTER);
    GFX_TextInRect("\x11", {static_cast<int16_t>(off.x1 + 1), r.y0, r.x1, r.y1},
                   GFX_ALIGN_LEFT_CENTER);
    // The right end shows the family's on-word for a used phase, otherwise the no-value text.
    GFX_TextInRect(TXT_Get(TP_Used(p) ? active->onWord : TXT_KEIN_WERT), r, GFX_ALIGN_RIGHT_CENTER);
}

constexpr std::array<MEN_Row, TP_PHASES> PHASE_ROWS{{
    {.draw = drawPhase},
    {.draw = drawPhase},
    {.draw = drawPhase},
    {.draw = drawPhase},
}};

bool automatic() { return DAT_GetFlag(active->automaticFlag); }
void automaticMark(uint8_t row, const GFX_Rect& r)
{
    MEN_DrawOption(r, (row == AUTOMATIC_ROW) == automatic());
}

constexpr std::array<MEN_Row, 2> AUTOMATIC_ROWS{{
    {.text = TXT_AUTOMATIK, .draw = automaticMark},
    {.text = TXT_INDIVIDUELL, .draw = automaticMark},
}};

// --- the family open now ---------------------------------------------------------------------

void activate(const SUH_Family& f)
{
    // An early return keeps the descriptors. SUH_ResetMemory clears active so that the next
    // activation rebuilds them.
    if (active == &f) return;
    active = &f;
    periodMenu = {.self = f.periodList,
                  .rows = PERIOD_ROWS,
                  .memory = &f.memory->periods,
                  .header = drawTitle};
    // The phase list has two lines: 81-104 and 107-130, with 24-pixel lines and a 2-pixel gap.
    phaseMenu = {.self = f.phaseList,
                 .rows = PHASE_ROWS,
                 .memory = &f.memory->phases,
                 .header = drawPhaseHeader,
                 .geometry = {MEN_STD_LEFT, MEN_STD_RIGHT, PHASE_LIST_TOP, MEN_STD_HEIGHT,
                              MEN_STD_GAP, PHASE_ROW_LINES}};
    // The automatic menu has two standard lines: 29-52 and 55-78.
    automaticMenu = {
        .self = f.automaticMenu,
        .rows = AUTOMATIC_ROWS,
        .memory = &f.memory->automatic,
        .header = drawTitle,
        .geometry = {MEN_STD_LEFT, MEN_STD_RIGHT, MEN_STD_TOP, MEN_STD_HEIGHT, MEN_STD_GAP, 2}};
}

void toChild(const SUH_Family& f, Hsm& me, StateHandler child, uint32_t reason)
{
    // A null child means the family has no such screen, and nothing happens. Transitions stay
    // inside the family's container.
    if (child != nullptr) HSM_Tran(me, f.container, child, reason);
}

void help(Hsm& me, HelpCode code) { UI_OpenHelp(me, code); }

void hint(uint8_t number)
{
    FUS_DrawHint(number);
    // Only the footer is refreshed, not the whole display.
    FUS_Refresh();
}

// --- the phase screens -----------------------------------------------------------------------

uint8_t cursorPhase()
{
    const uint8_t k = MEN_GetCursor();
    // A cursor outside the phases counts as phase 0, matching drawPhase.
    return k < TP_PHASES ? k : 0;
}

// The phase list as it stands, with the cursor's bar, and its hint; not yet refreshed.
void drawPhaseScreen(uint8_t footerHint)
{
    GFX_Clear();
    drawPhaseHeader();
    MEN_Draw();
    // The caller refreshes the display, so the editors can invert first without a visible flicker
    // of the bar.
    FUS_DrawHint(footerHint);
}

// The cursor's line over the whole width: inverting it once more takes the selection bar off.
GFX_Rect cursorLine()
{
    // MEN_GetCursorRect is narrowed at each side. Widening it to the full list width makes the
    // invert cover the whole bar.
    GFX_Rect r = MEN_GetCursorRect();
    r.x0 = MEN_STD_LEFT;
    r.x1 = MEN_STD_RIGHT;
    return r;
}

// An editor: the phase row without the bar, the time being edited inverted.
void drawEditor(PhaseEdge edge, uint8_t footerHint)
{
    drawPhaseScreen(footerHint);
    // The order matters: the first invert removes the bar, and the second marks only the edited
    // time.
    GFX_InvertRect(cursorLine());
    GFX_InvertRect(SUH_TimeField(edge, MEN_GetCursorRect()));
    lcd_refresh();
}

// The phase screens below the list keep the list and its position.
void enterPhaseScreen(const SUH_Family& f)
{
    activate(f);
    MEN_ScreenEntry(phaseMenu);
    // The position saved by the phase list on exit is restored, so the editors work on the phase
    // the cursor was on.
    MEN_RestorePosition(phaseMenu);
}

// Sends every edge of the four phases, then writes them to all days of the period.
void store()
{
    const uint8_t period = DAT_GetSelectedTimePeriod();
    const TimeProgram program = DAT_GetSelectedTimeProgram();
    // Eight edges are sent, four phases with on and off each, before the pool is written.
    for (uint8_t k = 0; k < TP_PHASES; ++k) {
        DIS_SendSwitchingTime(PhaseEdge::On, k, period, program, working[k].on);
        DIS_SendSwitchingTime(PhaseEdge::Off, k, period, program, working[k].off);
    }
    DAT_WritePeriodPhases(working);
}

struct EdgeSteps {
    bool (*up)(TimePhase&, const TimePhase&);
    bool (*down)(TimePhase&, TimePhase&);
    uint8_t keyHint; // after a step
};

bool editor(const SUH_Family& f, Hsm& me, const Event& e, PhaseEdge edge)
{
    // The on editor's steps end with the continue-with-OK hint. The off editor's end with the
    // take-with-OK hint, since OK there stores.
    const EdgeSteps steps = edge == PhaseEdge::On
                                ? EdgeSteps{TP_OnUp, TP_OnDown, FUS_HINT_CONTINUE_OK}
                                : EdgeSteps{TP_OffUp, TP_OffDown, FUS_HINT_TAKE_OK};
    switch (e.sig) {
    case SIG_ENTRY:
        enterPhaseScreen(f);
        EVT_Post(PRIO_KEYS, SIG_KEY_ACCEL, KEY_ACCEL);
        // The proposal is computed from working and the cursor phase, using the default phases of
        // the family's program.
        if (edge == PhaseEdge::On)
            proposal = TP_Propose(working, cursorPhase(),
                                  TP_DEFAULT_PHASES[static_cast<uint8_t>(f.program)]);
        return true;
    case SIG_INIT: drawEditor(edge, FUS_HINT_CHANGE); return true;
    case SIG_EXIT: UI_ScreenExit(); return true;
    case SIG_KEY_UP:
    case SIG_KEY_RIGHT:
    case SIG_KEY_DOWN:
    case SIG_KEY_LEFT: {
        // Step results are ignored. The editor is redrawn either way, and the timer restarts so
        // the change hint returns after the timeout.
        TimePhase& p = working[cursorPhase()];
        if (e.sig == SIG_KEY_UP || e.sig == SIG_KEY_RIGHT)
            steps.up(p, proposal);
        else
            steps.down(p, proposal);
        drawEditor(edge, steps.keyHint);
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return true;
    }
    case SIG_KEY_OK:
        if (edge == PhaseEdge::On) {
            // OK on the on time stores nothing; it only moves on to the off time.
            toChild(f, me, f.offEditor, PAR_NAVIGATE);
            return true;
        }
        // store always sends and writes. Feedback follows only when the cursor phase differs from
        // its backup; otherwise the list returns with its position.
        store();
        if (working[cursorPhase()] != backup[cursorPhase()])
            toChild(f, me, f.feedback, PAR_NAVIGATE);
        else
            toChild(f, me, f.phaseList, PAR_BACK);
        return true;
    case SIG_KEY_BACK:
        if (edge == PhaseEdge::On) {
            // Back from the on editor discards every edit since the phase was opened. Back from
            // the off editor keeps the on-time edit.
            working = backup;
            toChild(f, me, f.phaseList, PAR_BACK);
        } else {
            toChild(f, me, f.onEditor, PAR_BACK);
        }
        return true;
    case UI_SCREEN_TIMEOUT: hint(FUS_HINT_CHANGE); return true;
    case SIG_HELP_REQUEST: help(me, f.phaseHelp); return true;
    }
    return false;
}

} // namespace

GFX_Rect SUH_TimeField(PhaseEdge edge, const GFX_Rect& line)
{
    const int16_t onX0 = static_cast<int16_t>(line.x0 + SUH_ON_FIELD_X);
    const int16_t onX1 = static_cast<int16_t>(onX0 + SUH_ON_FIELD_WIDTH - 1);
    if (edge == PhaseEdge::On) return {onX0, line.y0, onX1, line.y1};
    // The off field starts right after the on field plus the width of "-". drawPhase centres the
    // dash in that gap.
    const int16_t offX0 = static_cast<int16_t>(onX1 + 1 + GFX_TextWidth("-"));
    return {offX0, line.y0, static_cast<int16_t>(offX0 + SUH_OFF_FIELD_WIDTH - 1), line.y1};
}

void SUH_FormatTime(uint8_t t, char* buffer, uint16_t size)
{
    if (size == 0) return;
    // Times past the end of the day, or buffers under six bytes, get the no-time text.
    if (t > TP_END_OF_DAY || size < 6) {
        TXT_GetInto(TXT_KEINE_UHRZEIT, buffer, size);
        return;
    }
    // t counts 10-minute steps: hours are t / 6, minutes t % 6 × 10. For example, 45 gives
    // "07:30".
    FMT_UintZero(t / 6u, buffer, 2);
    buffer[2] = ':';
    FMT_UintZero(t % 6u * 10u, buffer + 3, 2);
}

void SUH_ResetMemory(SUH_Memory& memory)
{
    MEN_ResetMemory(memory.periods);
    MEN_ResetMemory(memory.phases);
    MEN_ResetMemory(memory.automatic);
    // Clearing active makes the next activate rebuild the descriptors against the reset memory.
    active = nullptr;
}

bool SUH_Container(const SUH_Family& f, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        activate(f);
        DAT_SelectTimeProgram(f.program);
        return true;
    case SIG_INIT:
        activate(f);
        // The hot-water and circulation programs start with the first heating circuit's; the
        // automatic menu chooses another.
        if (f.automaticMenu != nullptr && e.par == PAR_NAVIGATE)
            DAT_SelectCircuit(DAT_FirstCircuit());
        // A family with an automatic menu starts there; the others start at the period list. The
        // entry reason passes through.
        HSM_Start(me, f.automaticMenu != nullptr ? f.automaticMenu : f.periodList, e.par);
        return true;
    case SIG_EXIT: return true;
    }
    return false;
}

bool SUH_PeriodList(const SUH_Family& f, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        activate(f);
        MEN_ScreenEntry(periodMenu);
        return true;
    case SIG_KEY_OK:
        // The cursor is taken modulo the row count, so the index into SUH_PERIOD_OF_ROW stays in
        // range.
        DAT_SelectTimePeriod(SUH_PERIOD_OF_ROW[MEN_GetCursor() % TP_PERIOD_CODES]);
        toChild(f, me, f.phaseList, PAR_NAVIGATE);
        return true;
    case SIG_KEY_BACK:
        if (f.automaticMenu != nullptr)
            toChild(f, me, f.automaticMenu, PAR_BACK);
        else
            UI_Back(me, f.home, PAR_BACK);
        return true;
    // The help code is offset by the row. For example, cursor 2 opens periodHelp + 2.
    case SIG_HELP_REQUEST: help(me, f.periodHelp + MEN_GetCursor()); return true;
    case SIG_RX_TP_DAY1:
    case SIG_RX_TP_DAY2:
    case SIG_RX_TP_DAY3:
    case SIG_RX_TP_DAY4:
    case SIG_RX_TP_DAY5:
    case SIG_RX_TP_DAY6:
    // Any received day redraws the whole list, since every group mark depends on the days.
    case SIG_RX_TP_DAY7: MEN_ScreenDraw(periodMenu); return true;
    }
    return MEN_Handle(periodMenu, me, e);
}

bool SUH_PhaseList(const SUH_Family& f, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        activate(f);
        // working is reloaded from the pool on each entry, including returns from the editors, so
        // only edits written by store remain.
        working = DAT_ReadPeriodPhases();
        MEN_ScreenEntry(phaseMenu);
        return true;
    case SIG_INIT:
        // Every reason other than PAR_NAVIGATE restores the saved position.
        MEN_ScreenPosition(phaseMenu, e.par == PAR_NAVIGATE ? PAR_NAVIGATE : PAR_BACK);
        drawPhaseScreen(FUS_HINT_SELECT);
        lcd_refresh();
        return true;
    case SIG_EXIT:
        MEN_SavePosition(phaseMenu);
        UI_ScreenExit();
        return true;
    case SIG_KEY_UP:
    case SIG_KEY_DOWN:
        if (e.sig == SIG_KEY_UP)
            MEN_Up();
        else
            MEN_Down();
        // After a move, the hint invites OK. The timer's expiry brings the selection hint back.
        drawPhaseScreen(FUS_HINT_CONTINUE_OK);
        lcd_refresh();
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return true;
    case SIG_KEY_OK:
        // The snapshot is taken before the on editor opens; Back and the feedback decision use it.
        backup = working;
        toChild(f, me, f.onEditor, PAR_NAVIGATE);
        return true;
    case SIG_KEY_BACK: toChild(f, me, f.periodList, PAR_BACK); return true;
    case UI_SCREEN_TIMEOUT: hint(FUS_HINT_SELECT); return true;
    case SIG_HELP_REQUEST: help(me, f.phaseHelp); return true;
    }
    return false;
}

bool SUH_OnEditor(const SUH_Family& f, Hsm& me, const Event& e)
{
    return editor(f, me, e, PhaseEdge::On);
}

bool SUH_OffEditor(const SUH_Family& f, Hsm& me, const Event& e)
{
    return editor(f, me, e, PhaseEdge::Off);
}

// The phase list again, the bar taken off its row; afterwards the cursor moves on.
bool SUH_Feedback(const SUH_Family& f, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: enterPhaseScreen(f); return true;
    case SIG_INIT:
        drawPhaseScreen(FUS_HINT_TAKEN);
        // The bar is inverted off, so the stored phase stands without selection while the taken
        // hint shows.
        GFX_InvertRect(cursorLine());
        lcd_refresh();
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return true;
    case SIG_EXIT: UI_ScreenExit(); return true;
    case SIG_KEY_OK:
    case SIG_KEY_BACK:
    case UI_SCREEN_TIMEOUT:
        // The list is re-entered with its saved position, and the Down key sent afterwards moves
        // the cursor to the next phase.
        toChild(f, me, f.phaseList, PAR_BACK);
        EVT_Send(&me, SIG_KEY_DOWN);
        return true;
    }
    return false;
}

// --- the automatic menu ----------------------------------------------------------------------

bool SUH_AutomaticMenu(const SUH_Family& f, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        activate(f);
        MEN_ScreenEntry(automaticMenu);
        return true;
    case SIG_INIT:
        if (e.par == PAR_NAVIGATE) {
            // A fresh visit starts on the row matching the current mode: automatic on row 0,
            // individual on row 1.
            const uint8_t row = automatic() ? AUTOMATIC_ROW : INDIVIDUAL_ROW;
            MEN_SetPosition(0, row);
            f.memory->automatic.hint = FUS_HINT_SELECT;
        } else {
            MEN_ScreenPosition(automaticMenu, PAR_BACK);
        }
        MEN_ScreenDraw(automaticMenu);
        return true;
    case SIG_KEY_OK:
        // Individual switches automatic off only if it was on, then opens the period list.
        // Choosing automatic while it is off switches it on, requests every day's program and
        // shows the feedback. Choosing automatic while it is already on goes home.
        if (MEN_GetCursor() == INDIVIDUAL_ROW) {
            if (automatic() && f.sendAutomatic != nullptr) f.sendAutomatic(false);
            toChild(f, me, f.periodList, PAR_NAVIGATE);
        } else if (!automatic()) {
            if (f.sendAutomatic != nullptr) f.sendAutomatic(true);
            for (uint8_t day = 0; day < TP_DAYS; ++day)
                DIS_Request(static_cast<uint8_t>(DIS_MSG_TP_DAY1 + day));
            toChild(f, me, f.automaticFeedback, PAR_NAVIGATE);
        } else {
            UI_Back(me, f.home, PAR_BACK);
        }
        return true;
    case SIG_KEY_LEFT:
    case SIG_KEY_RIGHT:
        // Without a second circuit, with the choice locked or with no chosen-circuit state, the
        // keys are left to the parent.
        if (DAT_CircuitCount() < 2 || circuitChoiceLocked(f) || f.circuitChosen == nullptr)
            return false;
        if (e.sig == SIG_KEY_LEFT)
            DAT_PrevCircuit();
        else
            DAT_NextCircuit();
        UI_Open(me, f.circuitChosen);
        return true;
    case SIG_KEY_BACK: UI_Back(me, f.home, PAR_BACK); return true;
    // The help code is offset by the row: automaticHelp for row 0, automaticHelp + 1 for row 1.
    case SIG_HELP_REQUEST: help(me, f.automaticHelp + MEN_GetCursor()); return true;
    case SIG_RX_MSG1: MEN_ScreenDraw(automaticMenu); return true;
    // The 5-second tick is returned unhandled before MEN_Handle, so this menu is not redrawn in
    // place.
    case SIG_TICK_5S: return false;
    }
    return MEN_Handle(automaticMenu, me, e);
}

bool SUH_AutomaticFeedback(const SUH_Family& f, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        activate(f);
        MEN_ScreenEntry(automaticMenu);
        // The automatic menu's saved position is restored, so the feedback shows the row just
        // chosen.
        MEN_RestorePosition(automaticMenu);
        return true;
    case SIG_INIT:
        GFX_Clear();
        drawTitle();
        // The cursor is hidden, so the list shows the marks without a selection bar.
        MEN_ShowCursor(false);
        MEN_Draw();
        FUS_DrawHint(FUS_HINT_TAKEN);
        lcd_refresh();
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return true;
    case SIG_EXIT: UI_ScreenExit(); return true;
    case SIG_KEY_OK:
    case SIG_KEY_BACK:
    // Every exit goes home, not back to the automatic menu.
    case UI_SCREEN_TIMEOUT: UI_Back(me, f.home, PAR_BACK); return true;
    }
    return false;
}
