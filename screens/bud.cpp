/*
 * Edits the panel clock through a menu, two editors and a feedback screen that all share the one
 * `family` record. The menu shows the live clock; either editor copies the clock into
 * `family.work`, and arrow keys change the copy. OK sends the copy to the controller and posts
 * SIG_SET_CLOCK. The entry reason sets `family.mode`, and the WAYS row of that mode chooses where
 * OK, Back and the feedback lead. So a caller other than the menu is taken through the time
 * editor, then the date editor, then back to its own screen.
 */
#include "screens/bud.h"

#include <algorithm>
#include <array>

#include "base/tables.h"
#include "display/lcd.h"
#include "kernel/dtm.h"
#include "kernel/evt.h"
#include "link/dis.h"
#include "screens/bem.h"
#include "screens/bga.h"
#include "spine/ui_spine.h"
#include "widgets/fmt.h"
#include "widgets/fus.h"
#include "widgets/help_codes.h"
#include "widgets/kop.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

constexpr GFX_Rect TIME_ROW{1, 29, 238, 52};
constexpr GFX_Rect DATE_ROW{1, 55, 238, 78};
// Posted as the parameter of SIG_KEY_ACCEL each time an editor is entered.
constexpr uint8_t KEY_ACCEL = 15;
constexpr int16_t TIME_FAST_STEP = 2; // minutes
constexpr int16_t DATE_FAST_STEP = 4; // days
// Limit of the accelerated step: 120 minutes for the time, or 120 days for the date.
constexpr int16_t MAX_STEP = 120;
constexpr uint8_t KEYS_PER_RAISE = 25;      // held keys between two raises of the step
constexpr StateHandler ASSISTANT = nullptr; // BIA_InbetriebnahmeAssistent, not in the panel

// Who opened the editors, and which of them is open: the way on and the ways back depend on it.
enum Mode : uint8_t {
    FROM_MENU = 0,
    TIME_FROM_SETTINGS = 1,
    DATE_FROM_SETTINGS = 2,
    TIME_FROM_ASSISTANT = 3,
    DATE_FROM_ASSISTANT = 4,
    TIME_FROM_MESSAGE = 5,
    DATE_FROM_MESSAGE = 6,
};

struct Way {
    StateHandler target; // null: the panel has no such screen, the key does nothing
    uint32_t reason;
};

struct ModeWays {
    Mode mode;
    Way onward;       // OK in the editor without a change, any key in the feedback
    Way feedbackBack; // Back in the feedback
    Way back;         // Back in the editor
};

constexpr Way MENU_AGAIN{&BUD_DatumUhrzeitMenue, PAR_BACK};
// Traced for TIME_FROM_SETTINGS: OK without a change opens the date editor with PAR_SETTINGS.
// noteCaller then switches to DATE_FROM_SETTINGS, and the OK there returns to
// BEM_EinstellungenMenue.
constexpr std::array<ModeWays, 7> WAYS{{
    {FROM_MENU, MENU_AGAIN, MENU_AGAIN, MENU_AGAIN},
    {TIME_FROM_SETTINGS,
     {&BUD_DatumDialog, PAR_SETTINGS},
     {&BUD_UhrzeitDialog, PAR_SETTINGS},
     {&BEM_EinstellungenMenue, PAR_BACK}},
    {DATE_FROM_SETTINGS,
     {&BEM_EinstellungenMenue, PAR_BACK},
     {&BUD_DatumDialog, PAR_SETTINGS},
     {&BUD_UhrzeitDialog, PAR_SETTINGS}},
    {TIME_FROM_ASSISTANT,
     {&BUD_DatumDialog, PAR_ASSISTANT},
     {ASSISTANT, PAR_ASSISTANT_BACK},
     {ASSISTANT, PAR_ASSISTANT_BACK}},
    {DATE_FROM_ASSISTANT,
     {ASSISTANT, PAR_ASSISTANT_DATE_SET},
     {&BUD_UhrzeitDialog, PAR_ASSISTANT},
     {&BUD_UhrzeitDialog, PAR_ASSISTANT}},
    {TIME_FROM_MESSAGE,
     {&BUD_DatumDialog, PAR_CLOCK_MESSAGE},
     {&BUD_UhrzeitDialog, PAR_CLOCK_MESSAGE},
     {&BGA_Grundanzeige, PAR_NAVIGATE}},
    {DATE_FROM_MESSAGE,
     {&BGA_Grundanzeige, PAR_NAVIGATE},
     {&BUD_DatumDialog, PAR_CLOCK_MESSAGE},
     {&BUD_UhrzeitDialog, PAR_CLOCK_MESSAGE}},
}};
// Makes each mode's row sit at that mode's index, so ways() can index WAYS directly.
static_assert(TBL_KeysDenseFrom(WAYS, &ModeWays::mode, 0), "the ways by mode, from 0");

// What the editors share: the caller, the values being edited (seconds always 0), whether the
// user changed them, and the step of the held key.
struct Family {
    Mode mode = FROM_MENU;
    DateTime work{};
    bool changed = false;
    int16_t step = 1;
    bool accelerating = false;
    uint8_t heldKeys = 0;
};
Family family;

void go(Hsm& me, const Way& way) { UI_Continue(me, way.target, way.reason); }
// A mode outside the table falls back to the FROM_MENU row.
const ModeWays& ways() { return WAYS[family.mode < WAYS.size() ? family.mode : FROM_MENU]; }
// Only the assistant modes keep the menu key away from BMM_Menuemonitor.
bool fromAssistant()
{
    return family.mode == TIME_FROM_ASSISTANT || family.mode == DATE_FROM_ASSISTANT;
}

// --- drawing ---------------------------------------------------------------------------------

// The label left and the value right in its row; the value being edited inverted.
void drawRow(const GFX_Rect& r, TextId label, const DateTime& t, FmtDateTime format, bool edited)
{
    char value[32];
    FMT_DateTime(t, format, value, sizeof value);
    GFX_ClearRect(r);
    GFX_TextInRect(TXT_Get(label), r, GFX_ALIGN_LEFT_CENTER);
    // The value ends 2 px before the row end. The inversion starts 2 px left of the text and runs
    // to one pixel past the row. For example, with x1 238 and a text width of 40, it covers x 194
    // to 239.
    const GFX_Rect valueRect{r.x0, r.y0, static_cast<int16_t>(r.x1 - 2), r.y1};
    GFX_TextInRect(value, valueRect, GFX_ALIGN_RIGHT_CENTER);
    if (edited)
        GFX_InvertRect(static_cast<int16_t>(valueRect.x1 - GFX_TextWidth(value) - 2), r.y0,
                       static_cast<int16_t>(r.x1 + 1), r.y1);
}
void drawTime(const GFX_Rect& r, const DateTime& t, bool edited)
{
    drawRow(r, TXT_UHRZEIT, t, FmtDateTime::Time, edited);
}
void drawDate(const GFX_Rect& r, const DateTime& t, bool edited)
{
    drawRow(r, TXT_DATUM, t, FmtDateTime::WeekdayDateLongYear, edited);
}

enum class Edited : uint8_t { None, Time, Date };

void drawScreen(Edited edited, uint8_t hint)
{
    GFX_Clear();
    KOP_DrawLeft(TXT_UHRZEIT_DATUM);
    KOP_DrawLine();
    drawTime(TIME_ROW, family.work, edited == Edited::Time);
    drawDate(DATE_ROW, family.work, edited == Edited::Date);
    FUS_DrawHint(hint);
    lcd_refresh();
}

// --- the menu --------------------------------------------------------------------------------

// The rows are drawn without the one-pixel margin of the editors' rows.
void timeRow(uint8_t, const GFX_Rect& r) { drawTime(r, DTM_GetDateTime(), false); }
// Both rows read the live clock each time they are drawn.
void dateRow(uint8_t, const GFX_Rect& r) { drawDate(r, DTM_GetDateTime(), false); }

constexpr std::array<MEN_Row, 2> ROWS{{
    {.target = &BUD_UhrzeitDialog, .reason = PAR_PLAIN, .help = HLP_UHRZEIT_DATUM, .draw = timeRow},
    {.target = &BUD_DatumDialog, .reason = PAR_PLAIN, .help = HLP_UHRZEIT_DATUM, .draw = dateRow},
}};

MEN_Memory memory;

constexpr MEN_Screen MENU{.self = &BUD_DatumUhrzeitMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_UHRZEIT_DATUM,
                          .back = &BEM_EinstellungenMenue,
                          .backReason = PAR_BACK};

StateHandler datumUhrzeitMenue(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_INIT:
        family.mode = FROM_MENU;
        // Coming from the settings menu is a fresh start of the list.
        MEN_ScreenPosition(MENU, e.par == PAR_SETTINGS ? PAR_NAVIGATE : e.par);
        MEN_ScreenDraw(MENU);
        return nullptr;
    // Message 2 redraws the menu, so both rows show the clock read again.
    case SIG_RX_MSG2: UI_Redraw(me, &BUD_DatumUhrzeitMenue); return nullptr;
    }
    return MEN_Handle(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- the editors -----------------------------------------------------------------------------

void sendTime()
{
    // Only hour and minute come from the copy; the date is the clock's current one, so a date
    // edited in the copy is not sent by this call.
    DateTime now = DTM_GetDateTime();
    now.hour = family.work.hour;
    now.minute = family.work.minute;
    now.second = 0;
    const uint32_t seconds = DTM_DateTimeToSeconds(now);
    DIS_SendTime(seconds);
    EVT_Post(PRIO_TIMER, SIG_SET_CLOCK, seconds);
    // A boiler data request follows each send; sendDate does the same.
    DIS_Request(DIS_MSG_BOILER);
}

// Year, month and day come from the copy; the time of day, seconds included, stays the clock's
// current one.
void sendDate()
{
    DateTime date = DTM_GetDateTime();
    date.year = family.work.year;
    date.month = family.work.month;
    date.day = family.work.day;
    const uint32_t seconds = DTM_DateTimeToSeconds(date);
    DIS_SendDate(seconds);
    EVT_Post(PRIO_TIMER, SIG_SET_CLOCK, seconds);
    DIS_Request(DIS_MSG_BOILER);
}

void addMinutes(int16_t delta) { DTM_AddMinutes(family.work.hour, family.work.minute, delta); }
void addDays(int16_t delta) { DTM_AddDays(family.work, delta); }

// One editor's entry in the shared code: the field it inverts, its three caller modes, its base
// fast step, and how it changes and sends the copy.
struct Editor {
    Edited field;
    Mode fromSettings, fromAssistant, fromMessage;
    int16_t fastStep;
    void (*add)(int16_t delta);
    void (*send)();
};
constexpr Editor TIME{Edited::Time,      TIME_FROM_SETTINGS, TIME_FROM_ASSISTANT,
                      TIME_FROM_MESSAGE, TIME_FAST_STEP,     addMinutes,
                      sendTime};
constexpr Editor DATE{Edited::Date,      DATE_FROM_SETTINGS, DATE_FROM_ASSISTANT,
                      DATE_FROM_MESSAGE, DATE_FAST_STEP,     addDays,
                      sendDate};

// The caller by the entry reason; another reason (back from help) keeps it.
void noteCaller(const Editor& ed, uint32_t reason)
{
    switch (reason) {
    case PAR_PLAIN: family.mode = FROM_MENU; break;
    case PAR_SETTINGS: family.mode = ed.fromSettings; break;
    case PAR_ASSISTANT: family.mode = ed.fromAssistant; break;
    case PAR_CLOCK_MESSAGE: family.mode = ed.fromMessage; break;
    }
}

// Back to steps of one: on each entry and on each key release.
void slow()
{
    family.accelerating = false;
    family.step = 1;
    family.heldKeys = 0;
}

// Entries with PAR_BACK keep the working copy and the changed flag, so edits made before survive.
// Every other reason reloads from the clock with seconds 0 and marks the copy unchanged.
void editorInit(const Editor& ed, uint32_t reason)
{
    noteCaller(ed, reason);
    if (reason != PAR_BACK) {
        family.work = DTM_GetDateTime();
        family.work.second = 0;
        family.changed = false;
    }
    drawScreen(ed.field, FUS_HINT_CHANGE);
}

// While the key is held at the fastest repeat, the step grows by its base every 25 keys.
void step(const Editor& ed, int16_t sign)
{
    // For the time editor the step starts at 2 after SIG_KEY_FAST and grows by 2 every 25th key.
    // It reaches the 120 limit after 59 raises; the date editor grows 4, 8 and so on and reaches
    // 120 after 29 raises.
    if (family.accelerating && ++family.heldKeys % KEYS_PER_RAISE == 0)
        family.step = static_cast<int16_t>(std::min<int>(family.step + ed.fastStep, MAX_STEP));
    ed.add(static_cast<int16_t>(sign * family.step));
    family.changed = true;
    drawScreen(ed.field, FUS_HINT_TAKE_OK);
    // The TAKE_OK hint lasts FUS_HINT_TICKS; at the timeout the CHANGE hint is drawn again.
    UI_StartScreenTimer(FUS_HINT_TICKS);
}

void confirm(const Editor& ed, Hsm& me)
{
    // The copy is sent on every OK, changed or not; only the next screen depends on `changed`.
    ed.send();
    if (family.changed)
        UI_Continue(me, &BUD_Feedback);
    else
        go(me, ways().onward);
}

// True means handled. False hands the event to BMM_Menuemonitor, which is also where the menu key
// goes when no assistant opened the editor.
bool editor(const Editor& ed, Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY:
        EVT_Post(PRIO_KEYS, SIG_KEY_ACCEL, KEY_ACCEL);
        slow();
        return true;
    case SIG_INIT: editorInit(ed, e.par); return true;
    case SIG_EXIT: UI_ScreenExit(); return true;
    case SIG_KEY_FAST:
        family.accelerating = true;
        family.step = ed.fastStep;
        // Counting the held keys starts again at the moment acceleration begins.
        family.heldKeys = 0;
        return true;
    case SIG_KEY_ANY_REL:
        slow();
        EVT_Post(PRIO_KEYS, SIG_KEY_FLUSH);
        return false; // the contrast state sees the release as well
    case SIG_KEY_UP:
    case SIG_KEY_RIGHT: step(ed, 1); return true;
    case SIG_KEY_DOWN:
    case SIG_KEY_LEFT: step(ed, -1); return true;
    case SIG_KEY_OK: confirm(ed, me); return true;
    case SIG_KEY_BACK: go(me, ways().back); return true;
    case SIG_KEY_MENU: return fromAssistant();
    case UI_SCREEN_TIMEOUT:
        FUS_DrawHint(FUS_HINT_CHANGE);
        FUS_Refresh();
        return true;
    case SIG_HELP_REQUEST: UI_OpenHelp(me, HLP_UHRZEIT_DATUM); return true;
    }
    return false;
}

StateHandler uhrzeitDialog(Hsm& me, const Event& e)
{
    return editor(TIME, me, e) ? nullptr : &BMM_Menuemonitor;
}

StateHandler datumDialog(Hsm& me, const Event& e)
{
    return editor(DATE, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- the feedback ----------------------------------------------------------------------------

StateHandler feedback(Hsm& me, const Event& e)
{
    switch (e.sig) {
    case SIG_ENTRY: return nullptr;
    case SIG_INIT:
        drawScreen(Edited::None, FUS_HINT_TAKEN);
        UI_StartScreenTimer(FUS_HINT_TICKS);
        return nullptr;
    case SIG_EXIT: UI_ScreenExit(); return nullptr;
    case SIG_KEY_OK:
    case SIG_KEY_UP:
    case SIG_KEY_LEFT:
    case SIG_KEY_DOWN:
    case SIG_KEY_RIGHT:
    case UI_SCREEN_TIMEOUT: go(me, ways().onward); return nullptr;
    case SIG_KEY_BACK: go(me, ways().feedbackBack); return nullptr;
    case SIG_KEY_MENU:
        // From the assistant the menu key is swallowed; otherwise it goes to BMM_Menuemonitor.
        if (fromAssistant()) return nullptr;
        break;
    }
    return &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BUD_DatumUhrzeitMenue, datumUhrzeitMenue);
HSM_STATE(BUD_UhrzeitDialog, uhrzeitDialog);
HSM_STATE(BUD_DatumDialog, datumDialog);
HSM_STATE(BUD_Feedback, feedback);

// Forgets the caller, the working copy and the list position.
void BUD_Reset()
{
    MEN_ResetMemory(memory);
    family = Family{};
}
