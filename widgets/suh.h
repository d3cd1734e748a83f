// The time-program screens ("Schaltuhr") as a shell: the heating, hot-water and circulation
// programs share one editor and one set of screens, and a family is a descriptor and a
// one-line handler per state:
//
//   SUH_Memory memory;
//   constexpr SUH_Family HEATING{.program = TimeProgram::Heating, .title = ..., .word = ...,
//                                .container = &BHKS_HKSchaltuhr, .periodList = ..., ...};
//   StateHandler hkSchaltuhr(Hsm& me, const Event& e)
//   {
//       return SUH_Container(HEATING, me, e) ? nullptr : &BMM_Menuemonitor;
//   }
//   StateHandler zeitraumMenue(Hsm& me, const Event& e)
//   {
//       return SUH_PeriodList(HEATING, me, e) ? nullptr : &BHKS_HKSchaltuhr;
//   }
//   ...
//
// The family's reset, at every panel start, forgets the memory (SUH_ResetMemory).
//
// The container selects its program at entry (and, for the families with an automatic menu,
// the first heating circuit on a fresh start) and passes its entry reason to the first child.
// The period list shows the ten periods (groups with the radio glyph of their uniformity); OK
// opens the phase list of the period, which loads the four phases of the period's first day and
// shows them on the time axis. OK on a phase opens the on-time editor, OK there the off-time
// editor, OK there writes the phases to every day of the period and sends all eight edges (214);
// a changed phase is confirmed by the feedback, after which the cursor moves on to the next
// phase. Back in the on-time editor drops the edit. The automatic menu of the hot-water and
// circulation families switches the program between "Automatik" and "Individuell".
//
// Each handler returns false for what it does not handle, which goes on to the state's parent.
#pragma once

#include <cstdint>

#include "data/datapool.h"
#include "data/timeprog.h"
#include "display/text.h"
#include "kernel/hsm.h"
#include "widgets/help_codes.h"
#include "widgets/men.h"

// What a family remembers between its visits.
struct SUH_Memory {
    MEN_Memory periods;
    MEN_Memory phases;
    MEN_Memory automatic;
};

struct SUH_Family {
    TimeProgram program = TimeProgram::Heating;
    TextId title = TXT_NONE;  // period list and automatic menu
    TextId word = TXT_NONE;   // phase list, left in the title
    TextId onWord = TXT_NONE; // right end of a used phase
    HelpCode periodHelp = 0;  // help of period row 0; the other rows' codes follow it
    HelpCode phaseHelp = 0;   // phase list and editors
    // The automatic menu, for the hot-water and circulation programs: its first row's help code
    // ("Individuell" follows), the flag of the mode and the command that switches it. Without an
    // automatic menu the circuit is the one chosen before.
    HelpCode automaticHelp = 0;
    DatFlag automaticFlag = DatFlag::DhwTimeProgramAuto;
    void (*sendAutomatic)(bool automatic) = nullptr;

    StateHandler container = nullptr;
    StateHandler periodList = nullptr;
    StateHandler phaseList = nullptr;
    StateHandler onEditor = nullptr;
    StateHandler offEditor = nullptr;
    StateHandler feedback = nullptr;
    StateHandler automaticMenu = nullptr; // null: the family has none
    StateHandler automaticFeedback = nullptr;
    StateHandler home = nullptr;          // the menu the family returns to
    StateHandler circuitChosen = nullptr; // names the circuit chosen in the automatic menu
    SUH_Memory* memory = nullptr;
};

bool SUH_Container(const SUH_Family& f, Hsm& me, const Event& e);
bool SUH_PeriodList(const SUH_Family& f, Hsm& me, const Event& e);
bool SUH_PhaseList(const SUH_Family& f, Hsm& me, const Event& e);
bool SUH_OnEditor(const SUH_Family& f, Hsm& me, const Event& e);
bool SUH_OffEditor(const SUH_Family& f, Hsm& me, const Event& e);
bool SUH_Feedback(const SUH_Family& f, Hsm& me, const Event& e);
bool SUH_AutomaticMenu(const SUH_Family& f, Hsm& me, const Event& e);
bool SUH_AutomaticFeedback(const SUH_Family& f, Hsm& me, const Event& e);

void SUH_ResetMemory(SUH_Memory& memory);

// The period codes of the period list's rows: Mo-So, Mo-Fr, Sa-So, then Monday to Sunday.
inline constexpr std::array<uint8_t, TP_PERIOD_CODES> SUH_PERIOD_OF_ROW{
    TP_PERIOD_ALL_DAYS, TP_PERIOD_WORKDAYS, TP_PERIOD_WEEKEND, 1, 2, 3, 4, 5, 6, 7};

// Geometry of a phase row (inside the line narrowed by one pixel): the switch-on edge, the on
// time centred in its field, "-", the off time in its field, the switch-off edge, and the word
// of a used phase (or "---") at the right end.
inline constexpr int16_t SUH_ON_FIELD_X = 25;
inline constexpr int16_t SUH_ON_FIELD_WIDTH = 57;
inline constexpr int16_t SUH_OFF_FIELD_WIDTH = 59;
// The x range of a time field in a phase row whose line starts at x0.
GFX_Rect SUH_TimeField(PhaseEdge edge, const GFX_Rect& line);
// "HH:MM" of a time in 10-minute steps, "--:--" for an unused one; at most size - 1 bytes.
void SUH_FormatTime(uint8_t t, char* buffer, uint16_t size);
