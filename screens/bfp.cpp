/*
 * Edits, shows and deletes the holiday programme of the selected heating circuit. The family state
 * BFP_FerienProgramm starts either the programme menu, when the pool holds a departure, or the
 * list of the two days. The edit copy `days` is loaded from the pool by BFP_DaysFromStore whenever
 * a screen is opened with PAR_NAVIGATE, and moved by the rule functions at the end of the file. OK
 * in an editor sends both days to the controller. Deletion goes through a yes/no question and a
 * feedback screen. `days`, `programmeSet`, `dateFieldWidth` and the two menu memories are shared
 * by all these screens, and BFP_Reset clears them.
 */
#include "screens/bfp.h"

#include <algorithm>
#include <array>

#include "data/datapool.h"
#include "display/lcd.h"
#include "kernel/dtm.h"
#include "kernel/evt.h"
#include "link/dis.h"
#include "screens/bhkm.h"
#include "spine/ui_spine.h"
#include "widgets/abf.h"
#include "widgets/fmt.h"
#include "widgets/fus.h"
#include "widgets/kop.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

constexpr uint32_t SECONDS_PER_DAY = 86400;
constexpr uint8_t KEY_ACCEL = 15; // the days run quickly while a key is held
constexpr uint8_t DEPARTURE_ROW = 0, RETURN_ROW = 1;

// Lines of the screens that show both dates.
constexpr GFX_Rect FIRST_LINE{1, 29, 238, 52};
constexpr GFX_Rect SECOND_LINE{1, 55, 238, 78};
constexpr GFX_Rect THIRD_LINE{1, 81, 238, 104};
constexpr GFX_Rect FOURTH_LINE{1, 107, 238, 130};

// The edit copy shared by every screen here; screens opened with PAR_BACK keep it, so edits that
// were not sent still show after going back.
BFP_Days days{};
// Set on each family init from whether the pool has a departure; decides where back leads from the
// day list.
bool programmeSet = false;
// Measured on each family init; the width of the inverted date field in the editors.
int16_t dateFieldWidth = 0;

// The day numbers the pool's times stand for; 0 is "no date".
uint32_t storedDay(uint32_t seconds) { return seconds / SECONDS_PER_DAY; }
// Whole days of the clock's seconds; for example 14245 * 86400 + 3600 gives day 14245.
uint32_t today() { return storedDay(DTM_GetClock()); }

void takeFromStore()
{
    // Replaces both edit days and `today`; only navigation into a screen calls this, never a
    // return to it.
    days = BFP_DaysFromStore(today(), DAT_GetHolidayStart(), DAT_GetHolidayEnd());
}

bool storeDiffers()
{
    // Compared as day numbers, so the time of day in the stored seconds is ignored; a missing date
    // always counts as a difference.
    return DAT_GetHolidayStart() == 0 || DAT_GetHolidayEnd() == 0 ||
           storedDay(DAT_GetHolidayStart()) != days.departure ||
           storedDay(DAT_GetHolidayEnd()) != days.ret;
}

// Both days to the controller, departure first; the pool keeps them as packed dates.
void sendDays()
{
    // BFP_DepartureSeconds puts the departure at 23:59:59 and the return at 00:00:00 of their
    // days.
    DIS_SendHolidayStart(BFP_DepartureSeconds(days.departure));
    DIS_SendHolidayEnd(BFP_ReturnSeconds(days.ret));
}

// The widest short weekday with a date in the short-weekday form, and one pixel to spare.
int16_t measureDateField()
{
    // Each digit is measured as wide as "0"; the sum covers eight digits, two dots and a space
    // after the widest weekday text.
    int16_t weekday = 0;
    for (TextId id : FMT_WEEKDAY_TEXTS)
        weekday = std::max(weekday, GFX_TextWidth(TXT_Get(id)));
    return static_cast<int16_t>(weekday + 8 * GFX_TextWidth("0") + 2 * GFX_TextWidth(".") +
                                GFX_TextWidth(" ") + 1);
}

DateTime dateOf(uint32_t day)
{
    DateTime d{};
    DTM_DaysToDate(day, d);
    return d;
}

void drawLabelled(TextId label, const GFX_Rect& r)
{
    GFX_TextInRect(TXT_Get(label), r, GFX_ALIGN_LEFT_CENTER);
}

// The label left, the date right-aligned; a label too long for the line is cut a little before
// the date, which stays whole.
void drawLabelledDate(TextId label, uint32_t day, FmtDateTime form, const GFX_Rect& r)
{
    constexpr int16_t GAP = 4;
    char text[24];
    FMT_DateTime(dateOf(day), form, text, sizeof text);
    GFX_TextInRect(text, r, GFX_ALIGN_RIGHT_CENTER);
    // The label's room ends GAP pixels left of the date; with r.x1 = 238 and a 90-pixel date it
    // ends at 144.
    const GFX_Rect room{r.x0, r.y0, static_cast<int16_t>(r.x1 - GFX_TextWidth(text) - GAP), r.y1};
    // The clip keeps a long label from running into the date.
    GFX_SetClipRect(room);
    drawLabelled(label, room);
    // Reset so that later drawing is not clipped to the label's room.
    GFX_ResetClipRect();
}

void drawTitle()
{
    KOP_DrawCircuitTitle(TXT_FERIENPROGRAMM);
    KOP_DrawLine();
}

// Every move between the screens here goes through the family state; the reason reaches the target
// as the par its SIG_INIT tests.
void toChild(Hsm& me, StateHandler child, uint32_t reason)
{
    HSM_Tran(me, &BFP_FerienProgramm, child, reason);
}

// Leaves the function for the heating circuit menu.
void toCircuitMenu(Hsm& me) { UI_Back(me, &BHKM_HKMenue, PAR_BACK); }

// --- the programme menu ----------------------------------------------------------------------

void drawProgrammeHeader()
{
    drawTitle();
    drawLabelledDate(TXT_ABREISETAG, days.departure, FmtDateTime::DateLongYear, FIRST_LINE);
    drawLabelledDate(TXT_RUECKREISETAG, days.ret, FmtDateTime::DateLongYear, SECOND_LINE);
}

constexpr std::array<MEN_Row, 2> PROGRAMME_ROWS{{
    {.text = TXT_PROGRAMM_LOESCHEN, .target = &BFP_FerienLoeschen, .help = HLP_BHKM_FERIENPROGRAMM},
    {.text = TXT_PROGRAMM_AENDERN,
     .target = &BFP_AbreiseRueckreiseMenue,
     .help = HLP_BHKM_FERIENPROGRAMM},
}};

MEN_Memory programmeMemory;
// The rows start at 81, just below SECOND_LINE (ending at 78), so the header's two dates stay
// visible above the list.
constexpr MEN_Screen PROGRAMME_MENU{
    .self = &BFP_FerienProgrammMenue,
    .rows = PROGRAMME_ROWS,
    .memory = &programmeMemory,
    .header = drawProgrammeHeader,
    .geometry = {MEN_STD_LEFT, MEN_STD_RIGHT, 81, MEN_STD_HEIGHT, MEN_STD_GAP, 2}};

// The controller's dates replace the shown ones once they make a programme.
void datesReceived()
{
    const uint32_t departure = DAT_GetHolidayStart(), ret = DAT_GetHolidayEnd();
    // An incomplete pair or a return not after the departure is ignored; for example, departure
    // day 20000 with return day 20000.
    if (departure == 0 || ret == 0 || storedDay(ret) <= storedDay(departure)) return;
    // An unchanged pair does not cause a redraw.
    if (storedDay(departure) == days.departure && storedDay(ret) == days.ret) return;
    takeFromStore();
    MEN_ScreenDraw(PROGRAMME_MENU);
}

StateHandler ferienProgrammMenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT:
        // Only a fresh navigation reloads the days; coming back from a child keeps the edit copy.
        if (e.par == PAR_NAVIGATE) takeFromStore();
        MEN_ScreenPosition(PROGRAMME_MENU, e.par == PAR_NAVIGATE ? PAR_NAVIGATE : PAR_BACK);
        MEN_ScreenDraw(PROGRAMME_MENU);
        return nullptr;
    case SIG_KEY_OK:
        toChild(me, MEN_CursorRow(PROGRAMME_MENU).target, PAR_NAVIGATE);
        return nullptr;
    case SIG_KEY_BACK: toCircuitMenu(me); return nullptr;
    // A message from the controller may bring new dates.
    case SIG_RX_MSG1: datesReceived(); return nullptr;
    // The tick is left to the family, so this screen does not redraw itself on it.
    case SIG_TICK_5S: return &BFP_FerienProgramm;
    }
    // Signals the menu widget does not take go to the family.
    return MEN_Handle(PROGRAMME_MENU, me, e) ? nullptr : &BFP_FerienProgramm;
}

// --- the list of the two days ----------------------------------------------------------------

// A day on two lines: its label, then the weekday's name and the date.
void drawDayRow(uint8_t row, const GFX_Rect& r)
{
    const uint32_t day = row == DEPARTURE_ROW ? days.departure : days.ret;
    const int16_t middle = static_cast<int16_t>((r.y0 + r.y1) / 2);
    const GFX_Rect upper{r.x0, r.y0, r.x1, middle}, lower{r.x0, middle, r.x1, r.y1};
    drawLabelled(row == DEPARTURE_ROW ? TXT_ABREISETAG_DOPPELPUNKT : TXT_RUECKREISETAG_DOPPELPUNKT,
                 upper);
    constexpr std::array<TextId, 7> WEEKDAY_NAMES{TXT_MONTAG,     TXT_DIENSTAG, TXT_MITTWOCH,
                                                  TXT_DONNERSTAG, TXT_FREITAG,  TXT_SAMSTAG,
                                                  TXT_SONNTAG};
    const DateTime date = dateOf(day);
    // Weekday 1 maps to index 0 (TXT_MONTAG) and weekday 0 to index 6 (TXT_SONNTAG).
    drawLabelledDate(WEEKDAY_NAMES[(date.weekday + 6) % 7], day, FmtDateTime::DateLongYear, lower);
}

// The rows carry no text, and their order must match DEPARTURE_ROW and RETURN_ROW, because
// drawDayRow picks the day by row number.
constexpr std::array<MEN_Row, 2> DAY_ROWS{{
    {.target = &BFP_EditVon, .help = HLP_BFP_ABREISETAG, .draw = drawDayRow},
    {.target = &BFP_EditBis, .help = HLP_BFP_RUECKREISETAG, .draw = drawDayRow},
}};

MEN_Memory dayMemory;
// Rows are 50 pixels high to hold the two lines of drawDayRow.
constexpr MEN_Screen DAY_MENU{
    .self = &BFP_AbreiseRueckreiseMenue,
    .rows = DAY_ROWS,
    .memory = &dayMemory,
    .header = drawTitle,
    .geometry = {MEN_STD_LEFT, MEN_STD_RIGHT, MEN_STD_TOP, 50, MEN_STD_GAP, 2}};

StateHandler abreiseRueckreiseMenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT:
        if (e.par == PAR_NAVIGATE) takeFromStore();
        MEN_ScreenPosition(DAY_MENU, e.par == PAR_NAVIGATE ? PAR_NAVIGATE : PAR_BACK);
        MEN_ScreenDraw(DAY_MENU);
        return nullptr;
    case SIG_KEY_OK: toChild(me, MEN_CursorRow(DAY_MENU).target, PAR_NAVIGATE); return nullptr;
    case SIG_KEY_BACK:
        // Without a programme this list was the family's first screen, so back leaves the function
        // entirely.
        if (programmeSet)
            toChild(me, &BFP_FerienProgrammMenue, PAR_BACK);
        else
            toCircuitMenu(me);
        return nullptr;
    case SIG_TICK_5S: return &BFP_FerienProgramm;
    }
    return MEN_Handle(DAY_MENU, me, e) ? nullptr : &BFP_FerienProgramm;
}

// --- the day editors -------------------------------------------------------------------------

struct DayEditor {
    // Selects the inverted line in drawEditor, whether SIG_INIT reloads the days, and where an
    // unchanged OK leads.
    uint8_t row;
    bool (*up)(BFP_Days&);
    bool (*down)(BFP_Days&);
    HelpCode help;
};
constexpr DayEditor DEPARTURE_EDITOR{DEPARTURE_ROW, BFP_DepartureUp, BFP_DepartureDown,
                                     HLP_BFP_ABREISETAG};
constexpr DayEditor RETURN_EDITOR{RETURN_ROW, BFP_ReturnUp, BFP_ReturnDown, HLP_BFP_RUECKREISETAG};

void drawEditor(const DayEditor& ed, uint8_t footerHint)
{
    GFX_Clear();
    drawTitle();
    drawLabelled(TXT_ABREISETAG_DOPPELPUNKT, FIRST_LINE);
    drawLabelledDate(TXT_DATUM, days.departure, FmtDateTime::WeekdayDateLongYear, SECOND_LINE);
    drawLabelled(TXT_RUECKREISETAG_DOPPELPUNKT, THIRD_LINE);
    drawLabelledDate(TXT_DATUM, days.ret, FmtDateTime::WeekdayDateLongYear, FOURTH_LINE);
    const GFX_Rect& line = ed.row == DEPARTURE_ROW ? SECOND_LINE : FOURTH_LINE;
    // Inverts the last dateFieldWidth + 1 columns of the edited line, up to GFX_WIDTH - 1.
    GFX_InvertRect(static_cast<int16_t>(GFX_WIDTH - 1 - dateFieldWidth), line.y0, GFX_WIDTH - 1,
                   line.y1);
    FUS_DrawHint(footerHint);
    lcd_refresh();
}

// Both days are sent in any case; only a change is confirmed.
void confirm(const DayEditor& ed, Hsm& me)
{
    // Compared before the days are sent, against the pool as it stood.
    const bool changed = storeDiffers();
    sendDays();
    if (changed)
        toChild(me, &BFP_FerienFeedback, PAR_NAVIGATE);
    else if (ed.row == DEPARTURE_ROW)
        toChild(me, &BFP_AbreiseRueckreiseMenue, PAR_BACK);
    else
        toCircuitMenu(me);
}

StateHandler editor(const DayEditor& ed, Hsm& me, const Event& e)
{
    switch (e.sig) {
    // Speeds up the key repeat while this editor is open.
    case SIG_ENTRY: EVT_Post(PRIO_KEYS, SIG_KEY_ACCEL, KEY_ACCEL); return nullptr;
    case SIG_INIT:
        // The return editor keeps the copy as it is, including a departure that was just edited.
        if (ed.row == DEPARTURE_ROW && e.par == PAR_NAVIGATE) takeFromStore();
        drawEditor(ed, FUS_HINT_CHANGE);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_KEY_UP:
    case SIG_KEY_RIGHT:
    case SIG_KEY_DOWN:
    case SIG_KEY_LEFT:
        (e.sig == SIG_KEY_UP || e.sig == SIG_KEY_RIGHT ? ed.up : ed.down)(days);
        drawEditor(ed, FUS_HINT_TAKE_OK);
        // When the timer runs out, the "change" hint comes back.
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return nullptr;
    case SIG_KEY_UP_REL:
    case SIG_KEY_RIGHT_REL:
    case SIG_KEY_DOWN_REL:
    case SIG_KEY_LEFT_REL: UI_FlushKeys(); return nullptr;
    case SIG_KEY_OK: confirm(ed, me); return nullptr;
    // Back keeps the unsent edits in `days`; the list, opened with PAR_BACK, shows them.
    case SIG_KEY_BACK: toChild(me, &BFP_AbreiseRueckreiseMenue, PAR_BACK); return nullptr;
    case UI_SCREEN_TIMEOUT:
        FUS_DrawHint(FUS_HINT_CHANGE);
        FUS_Refresh();
        return nullptr;
    case SIG_HELP_REQUEST: UI_OpenHelp(me, ed.help); return nullptr;
    }
    return &BFP_FerienProgramm;
}

StateHandler editVon(Hsm& me, const Event& e) { return editor(DEPARTURE_EDITOR, me, e); }
StateHandler editBis(Hsm& me, const Event& e) { return editor(RETURN_EDITOR, me, e); }

// After a changed departure the return day is offered next; after the return the function
// ends.
void afterFeedback(Hsm& me)
{
    // After the departure the cursor is moved to the return row, so the list opens there.
    if (dayMemory.cursor != RETURN_ROW) {
        dayMemory.cursor = RETURN_ROW;
        toChild(me, &BFP_AbreiseRueckreiseMenue, PAR_BACK);
    } else {
        toCircuitMenu(me);
    }
}

StateHandler ferienFeedback(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: MEN_ScreenEntry(DAY_MENU); return nullptr;
    case SIG_INIT:
        MEN_RestorePosition(DAY_MENU);
        // The feedback shows the list without its cursor, under the "taken" hint.
        MEN_ShowCursor(false);
        GFX_Clear();
        drawTitle();
        MEN_Draw();
        FUS_DrawHint(FUS_HINT_TAKEN);
        lcd_refresh();
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_KEY_OK:
    case SIG_KEY_BACK:
    // Any of these continues, and so does the time-out without a key.
    case UI_SCREEN_TIMEOUT: afterFeedback(me); return nullptr;
    }
    return &BFP_FerienProgramm;
}

// --- deleting --------------------------------------------------------------------------------

void deleteProgramme(Hsm& me)
{
    // The delete request goes out before the feedback screen is shown.
    DIS_SendHolidayDelete();
    toChild(me, &BFP_JaNeinFeedback, PAR_NAVIGATE);
}

void backToProgramme(Hsm& me) { toChild(me, &BFP_FerienProgrammMenue, PAR_BACK); }

// No and back both return to the programme menu without sending anything.
constexpr ABF_Question DELETE_QUESTION{.header = drawTitle,
                                       .question = TXT_LOESCHEN_FRAGE,
                                       .yes = deleteProgramme,
                                       .no = backToProgramme,
                                       .back = backToProgramme,
                                       .toggledHint = FUS_HINT_TAKE_OK};
// The feedback redraws the question, with false as the second argument, and then ends at the
// circuit menu.
constexpr ABF_Feedback DELETED{.draw = [] { ABF_DrawQuestion(DELETE_QUESTION, false); },
                               .done = toCircuitMenu};

StateHandler ferienLoeschen(Hsm& me, const Event& e)
{
    return ABF_HandleQuestion(DELETE_QUESTION, me, e) ? nullptr : &BFP_FerienProgramm;
}

StateHandler jaNeinFeedback(Hsm& me, const Event& e)
{
    return ABF_HandleFeedback(DELETED, me, e) ? nullptr : &BFP_FerienProgramm;
}

// --- the family ------------------------------------------------------------------------------

StateHandler ferienProgramm(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
    case SIG_EXIT: return nullptr;
    case SIG_INIT:
        // Measured here because the width depends on the texts of the current language.
        dateFieldWidth = measureDateField();
        // A programme counts as set by its departure alone.
        programmeSet = DAT_GetHolidayStart() != 0;
        if (programmeSet)
            HSM_Start(me, &BFP_FerienProgrammMenue, e.par);
        else
            HSM_Start(me, &BFP_AbreiseRueckreiseMenue, PAR_NAVIGATE);
        return nullptr;
    }
    // Everything else goes on to the menu monitor.
    return &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BFP_FerienProgramm, ferienProgramm);
HSM_STATE(BFP_FerienProgrammMenue, ferienProgrammMenue);
HSM_STATE(BFP_AbreiseRueckreiseMenue, abreiseRueckreiseMenue);
HSM_STATE(BFP_EditVon, editVon);
HSM_STATE(BFP_EditBis, editBis);
HSM_STATE(BFP_FerienFeedback, ferienFeedback);
HSM_STATE(BFP_FerienLoeschen, ferienLoeschen);
HSM_STATE(BFP_JaNeinFeedback, jaNeinFeedback);

// Cursor positions and edit copies do not outlive a panel start.
void BFP_Reset()
{
    days = {};
    programmeSet = false;
    MEN_ResetMemory(programmeMemory);
    MEN_ResetMemory(dayMemory);
}

// --- the rules -------------------------------------------------------------------------------

namespace {

// The lower bound for the departure: today, but never before BFP_FIRST_DAY.
uint32_t earliest(const BFP_Days& d) { return std::max(d.today, BFP_FIRST_DAY); }

bool moved(const BFP_Days& before, const BFP_Days& after)
{
    return before.departure != after.departure || before.ret != after.ret;
}

} // namespace

BFP_Days BFP_DaysFromStore(uint32_t today, uint32_t departureSeconds, uint32_t returnSeconds)
{
    // Without a stored departure the copy is {today, today, today + 1}, for example {20000, 20000,
    // 20001}.
    BFP_Days d{today, today, today + 1};
    if (departureSeconds != 0) {
        d.departure = storedDay(departureSeconds);
        const uint32_t ret = storedDay(returnSeconds);
        // A stored departure before today is kept; only the calendar bounds below apply to it.
        d.ret = returnSeconds != 0 && ret >= d.departure ? ret : d.departure + 1;
    }
    // Dates the controller may hold beyond the calendar's days are brought inside them.
    d.departure = std::clamp(d.departure, BFP_FIRST_DAY, BFP_LAST_DAY - 1);
    // A departure raised to 14245 with a return of 14000 gives a return of 14246.
    if (d.ret < d.departure) d.ret = d.departure + 1;
    d.ret = std::min(d.ret, BFP_LAST_DAY);
    return d;
}

bool BFP_DepartureUp(BFP_Days& d)
{
    const BFP_Days before = d;
    // At the calendar's end both days are pinned to BFP_LAST_DAY - 1 and BFP_LAST_DAY; a further
    // press returns false.
    if (d.departure + 1 >= BFP_LAST_DAY) {
        d.departure = BFP_LAST_DAY - 1;
        d.ret = BFP_LAST_DAY;
    } else {
        ++d.departure;
    }
    // The return is pushed along; for example, 100/101 becomes 101/102.
    if (d.departure >= d.ret) d.ret = d.departure + 1;
    return moved(before, d);
}

bool BFP_DepartureDown(BFP_Days& d)
{
    // The zero test keeps departure - 1 from wrapping; with today 20000 and departure 20000 the
    // move is refused.
    if (d.departure == 0 || d.departure - 1 < earliest(d)) return false;
    --d.departure;
    // Keeps the span within BFP_LONGEST: departure 100 with return 465 becomes 99/464.
    if (d.ret - d.departure > BFP_LONGEST) --d.ret;
    return true;
}

bool BFP_ReturnUp(BFP_Days& d)
{
    const uint32_t r = d.ret + 1;
    // Departure 100 with return 465 refuses, since 466 - 100 = 366 exceeds 365.
    if (r - d.departure > BFP_LONGEST || r > BFP_LAST_DAY) return false;
    d.ret = r;
    return true;
}

bool BFP_ReturnDown(BFP_Days& d)
{
    if (d.ret == 0) return false;
    const uint32_t r = d.ret - 1;
    if (r > d.departure) {
        d.ret = r;
        return true;
    }
    // Both days move back together, but the departure not before today.
    if (r < earliest(d) + 1) return false;
    d.ret = r;
    d.departure = r - 1;
    return true;
}
