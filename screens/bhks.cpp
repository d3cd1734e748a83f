/*
 * Runs the heating time program screens by handing every event of six states to the shared
 * time-program widget SUH. All six pass the same HEATING descriptor, which names the program, its
 * texts and helps, the states for each step and the list memory. What a state does not handle goes
 * to the container BHKS_HKSchaltuhr, and the container passes it on to the menu monitor.
 * BHKS_Reset clears the memory.
 */
#include "screens/bhks.h"

#include "screens/bhkm.h"
#include "spine/ui_spine.h"
#include "widgets/suh.h"

namespace {

// Holds the widget's saved list positions for this program.
SUH_Memory memory;

// The states listed here must be the ones bound below by HSM_STATE, so the widget moves between
// this file's screens.
constexpr SUH_Family HEATING{.program = TimeProgram::Heating,
                             .title = TXT_ZEITPROGRAMM_HEIZUNG,
                             .word = TXT_HEIZUNG,
                             .onWord = TXT_NORMAL,
                             .periodHelp = HLP_BHKS_MONTAG_SONNTAG,
                             .phaseHelp = HLP_BHKS_SCHALTZEITEN,
                             .container = &BHKS_HKSchaltuhr,
                             .periodList = &BHKS_ZeitraumMenue,
                             .phaseList = &BHKS_SchaltintervallMenue,
                             .onEditor = &BHKS_EditEinschaltzeit,
                             .offEditor = &BHKS_EditAusschaltzeit,
                             .feedback = &BHKS_SchaltintervallFeedback,
                             .home = &BHKM_HKMenue,
                             .memory = &memory};

StateHandler hkSchaltuhr(Hsm& me, const Event& e)
{
    return SUH_Container(HEATING, me, e) ? nullptr : &BMM_Menuemonitor;
}
StateHandler zeitraumMenue(Hsm& me, const Event& e)
{
    // The five inner states share the container as parent.
    return SUH_PeriodList(HEATING, me, e) ? nullptr : &BHKS_HKSchaltuhr;
}
StateHandler schaltintervallMenue(Hsm& me, const Event& e)
{
    return SUH_PhaseList(HEATING, me, e) ? nullptr : &BHKS_HKSchaltuhr;
}
StateHandler editEinschaltzeit(Hsm& me, const Event& e)
{
    return SUH_OnEditor(HEATING, me, e) ? nullptr : &BHKS_HKSchaltuhr;
}
StateHandler editAusschaltzeit(Hsm& me, const Event& e)
{
    return SUH_OffEditor(HEATING, me, e) ? nullptr : &BHKS_HKSchaltuhr;
}
StateHandler schaltintervallFeedback(Hsm& me, const Event& e)
{
    return SUH_Feedback(HEATING, me, e) ? nullptr : &BHKS_HKSchaltuhr;
}

} // namespace

HSM_STATE(BHKS_HKSchaltuhr, hkSchaltuhr);
HSM_STATE(BHKS_ZeitraumMenue, zeitraumMenue);
HSM_STATE(BHKS_SchaltintervallMenue, schaltintervallMenue);
HSM_STATE(BHKS_EditEinschaltzeit, editEinschaltzeit);
HSM_STATE(BHKS_EditAusschaltzeit, editAusschaltzeit);
HSM_STATE(BHKS_SchaltintervallFeedback, schaltintervallFeedback);

// Clears only the saved positions; the program data itself is untouched.
void BHKS_Reset() { SUH_ResetMemory(memory); }
