/*
 * Binds the generic switching-clock widget to the hot-water program. One constant family record
 * names the program, its texts and help, the automatic flag and its sender, and the state for each
 * of the widget's screens. Eight handlers pass their events, with that record, to the matching
 * SUH_ function. When that function returns false, the container hands the event to
 * BMM_Menuemonitor and each of the other seven hands it to the container BWWS_WWSchaltuhr. The
 * widget's memory for this program lives here and is cleared by BWWS_Reset.
 */
#include "screens/bwws.h"

#include "link/dis.h"
#include "screens/bfa.h"
#include "screens/bwwm.h"
#include "spine/ui_spine.h"
#include "widgets/suh.h"

namespace {

SUH_Memory memory;

// The same record goes to every handler, so all eight states share one program, one automatic flag
// and one memory. Each state field must name the matching state registered below.
constexpr SUH_Family HOT_WATER{.program = TimeProgram::Dhw,
                               .title = TXT_ZEITPROGR_WARMWASSER,
                               .word = TXT_WARMWASSER,
                               .onWord = TXT_EIN,
                               .periodHelp = HLP_BWWS_MONTAG_SONNTAG,
                               .phaseHelp = HLP_BWWS_SCHALTZEITEN,
                               .automaticHelp = HLP_BWWS_AUTOMATIK,
                               .automaticFlag = DatFlag::DhwTimeProgramAuto,
                               .sendAutomatic = DIS_SendDhwTimeProgramAuto,
                               .container = &BWWS_WWSchaltuhr,
                               .periodList = &BWWS_ZeitraumMenue,
                               .phaseList = &BWWS_SchaltintervallMenue,
                               .onEditor = &BWWS_EditEinschaltzeit,
                               .offEditor = &BWWS_EditAusschaltzeit,
                               .feedback = &BWWS_SchaltintervallFeedback,
                               .automaticMenu = &BWWS_AutomatikMenue,
                               .automaticFeedback = &BWWS_AutomatikMenueFeedback,
                               .home = &BWWM_WWMenue,
                               .circuitChosen = &BFA_Feedbackanzeige,
                               .memory = &memory};

StateHandler schaltuhr(Hsm& me, const Event& e)
{
    return SUH_Container(HOT_WATER, me, e) ? nullptr : &BMM_Menuemonitor;
}
// The sub-screens fall back to the container, so what they decline reaches the container's handler
// before the menu monitor.
StateHandler automatikMenue(Hsm& me, const Event& e)
{
    return SUH_AutomaticMenu(HOT_WATER, me, e) ? nullptr : &BWWS_WWSchaltuhr;
}
StateHandler automatikMenueFeedback(Hsm& me, const Event& e)
{
    return SUH_AutomaticFeedback(HOT_WATER, me, e) ? nullptr : &BWWS_WWSchaltuhr;
}
StateHandler zeitraumMenue(Hsm& me, const Event& e)
{
    return SUH_PeriodList(HOT_WATER, me, e) ? nullptr : &BWWS_WWSchaltuhr;
}
StateHandler schaltintervallMenue(Hsm& me, const Event& e)
{
    return SUH_PhaseList(HOT_WATER, me, e) ? nullptr : &BWWS_WWSchaltuhr;
}
StateHandler editEinschaltzeit(Hsm& me, const Event& e)
{
    return SUH_OnEditor(HOT_WATER, me, e) ? nullptr : &BWWS_WWSchaltuhr;
}
StateHandler editAusschaltzeit(Hsm& me, const Event& e)
{
    return SUH_OffEditor(HOT_WATER, me, e) ? nullptr : &BWWS_WWSchaltuhr;
}
StateHandler schaltintervallFeedback(Hsm& me, const Event& e)
{
    return SUH_Feedback(HOT_WATER, me, e) ? nullptr : &BWWS_WWSchaltuhr;
}

} // namespace

HSM_STATE(BWWS_WWSchaltuhr, schaltuhr);
HSM_STATE(BWWS_AutomatikMenue, automatikMenue);
HSM_STATE(BWWS_AutomatikMenueFeedback, automatikMenueFeedback);
HSM_STATE(BWWS_ZeitraumMenue, zeitraumMenue);
HSM_STATE(BWWS_SchaltintervallMenue, schaltintervallMenue);
HSM_STATE(BWWS_EditEinschaltzeit, editEinschaltzeit);
HSM_STATE(BWWS_EditAusschaltzeit, editAusschaltzeit);
HSM_STATE(BWWS_SchaltintervallFeedback, schaltintervallFeedback);

void BWWS_Reset() { SUH_ResetMemory(memory); }
