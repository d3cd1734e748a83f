/*
 * Binds the generic switching-clock widget to the circulation program, in the same shape as the
 * hot-water clock. One constant family record holds the circulation texts, help, automatic flag
 * and sender, and this file's states. Eight handlers pass events with that record to the SUH_
 * functions. A declined event goes from the container to BMM_Menuemonitor and from every other
 * state to BZPS_ZPSchaltuhr. Its home is the hot-water menu, where its row appears, and its memory
 * is kept apart from the hot-water clock's.
 */
#include "screens/bzps.h"

#include "link/dis.h"
#include "screens/bfa.h"
#include "screens/bwwm.h"
#include "spine/ui_spine.h"
#include "widgets/suh.h"

namespace {

SUH_Memory memory;

// Only the program, texts, help, flag, sender and states differ from the hot-water family. The
// onWord, home and circuitChosen entries are the same, and the memory is this file's own, so the
// two clocks keep separate list positions.
constexpr SUH_Family CIRCULATION{.program = TimeProgram::Circulation,
                                 .title = TXT_ZEITPROGR_ZIRKULATION,
                                 .word = TXT_ZIRKULATION,
                                 .onWord = TXT_EIN,
                                 .periodHelp = HLP_BZPS_MONTAG_SONNTAG,
                                 .phaseHelp = HLP_BZPS_SCHALTZEITEN,
                                 .automaticHelp = HLP_BZPS_AUTOMATIK,
                                 .automaticFlag = DatFlag::CirculationTimeProgramAuto,
                                 .sendAutomatic = DIS_SendCirculationTimeProgramAuto,
                                 .container = &BZPS_ZPSchaltuhr,
                                 .periodList = &BZPS_ZeitraumMenue,
                                 .phaseList = &BZPS_SchaltintervallMenue,
                                 .onEditor = &BZPS_EditEinschaltzeit,
                                 .offEditor = &BZPS_EditAusschaltzeit,
                                 .feedback = &BZPS_SchaltintervallFeedback,
                                 .automaticMenu = &BZPS_AutomatikMenue,
                                 .automaticFeedback = &BZPS_AutomatikMenueFeedback,
                                 .home = &BWWM_WWMenue,
                                 .circuitChosen = &BFA_Feedbackanzeige,
                                 .memory = &memory};

StateHandler schaltuhr(Hsm& me, const Event& e)
{
    return SUH_Container(CIRCULATION, me, e) ? nullptr : &BMM_Menuemonitor;
}
StateHandler automatikMenue(Hsm& me, const Event& e)
{
    return SUH_AutomaticMenu(CIRCULATION, me, e) ? nullptr : &BZPS_ZPSchaltuhr;
}
StateHandler automatikMenueFeedback(Hsm& me, const Event& e)
{
    return SUH_AutomaticFeedback(CIRCULATION, me, e) ? nullptr : &BZPS_ZPSchaltuhr;
}
StateHandler zeitraumMenue(Hsm& me, const Event& e)
{
    return SUH_PeriodList(CIRCULATION, me, e) ? nullptr : &BZPS_ZPSchaltuhr;
}
StateHandler schaltintervallMenue(Hsm& me, const Event& e)
{
    return SUH_PhaseList(CIRCULATION, me, e) ? nullptr : &BZPS_ZPSchaltuhr;
}
StateHandler editEinschaltzeit(Hsm& me, const Event& e)
{
    return SUH_OnEditor(CIRCULATION, me, e) ? nullptr : &BZPS_ZPSchaltuhr;
}
StateHandler editAusschaltzeit(Hsm& me, const Event& e)
{
    return SUH_OffEditor(CIRCULATION, me, e) ? nullptr : &BZPS_ZPSchaltuhr;
}
StateHandler schaltintervallFeedback(Hsm& me, const Event& e)
{
    return SUH_Feedback(CIRCULATION, me, e) ? nullptr : &BZPS_ZPSchaltuhr;
}

} // namespace

HSM_STATE(BZPS_ZPSchaltuhr, schaltuhr);
HSM_STATE(BZPS_AutomatikMenue, automatikMenue);
HSM_STATE(BZPS_AutomatikMenueFeedback, automatikMenueFeedback);
HSM_STATE(BZPS_ZeitraumMenue, zeitraumMenue);
HSM_STATE(BZPS_SchaltintervallMenue, schaltintervallMenue);
HSM_STATE(BZPS_EditEinschaltzeit, editEinschaltzeit);
HSM_STATE(BZPS_EditAusschaltzeit, editAusschaltzeit);
HSM_STATE(BZPS_SchaltintervallFeedback, schaltintervallFeedback);

// Called from UI_ResetScreens next to BWWS_Reset, since each clock clears only its own memory.
void BZPS_Reset() { SUH_ResetMemory(memory); }
