/*
 * Shows the information list of the basic display: outside, boiler, burner, both circuits, hot
 * water and solar values, each row hidden when its part is absent. The two circuit heading rows
 * open a show menu that lists the program and heating state of that circuit. Its groups are tied
 * to the heading rows by their indexes, so ROW_CIRCUIT_1 and ROW_CIRCUIT_2 must match the
 * positions in ROWS, and a static_assert checks this. Entering from outside the list asks the
 * controller for an immediate poll.
 */
#include "screens/bim.h"

#include <array>

#include "kernel/evt.h"
#include "screens/bda_lines.h"
#include "screens/bga.h"
#include "spine/ui_spine.h"
#include "widgets/status_texts.h"

namespace {

// Both circuits are shown side by side, so their values are read from their own records and
// status slots, whichever circuit is selected.
bool circuit1() { return DAT_CircuitPresent(1); }
bool circuit2() { return DAT_CircuitPresent(2); }
// A room temperature row needs both its circuit and the controller's flag for showing it.
bool roomTemp1Shown() { return circuit1() && DAT_GetFlag(DatFlag::RoomTempShown1); }
bool roomTemp2Shown() { return circuit2() && DAT_GetFlag(DatFlag::RoomTempShown2); }
bool flowTemp2Shown() { return circuit2() && DAT_CircuitFlag14(2); }
int16_t roomTemp1() { return DAT_GetCircuitRoomTemp(1); }
int16_t roomTemp2() { return DAT_GetCircuitRoomTemp(2); }
// A value counts as valid while no room sensor fault is flagged for that circuit; MEN_Temperature
// receives this test with the value.
bool roomTemp1Valid() { return !DAT_GetFlag(DatFlag::RoomSensorFault1); }
bool roomTemp2Valid() { return !DAT_GetFlag(DatFlag::RoomSensorFault2); }
bool pump1On() { return DAT_GetFlag(DatFlag::CircuitPump1On); }
bool pump2On() { return DAT_GetFlag(DatFlag::CircuitPump2On); }
bool outsideShown() { return DAT_GetFlag(DatFlag::OutsideTempReported); }
bool collectorLinesShown() { return BDA_CollectorShown(); }
bool solarShown() { return DAT_GetSolarPresent(); }
// The solar pump row needs a solar system as well as the switch being shown.
bool solarPumpShown() { return solarShown() && BDA_SolarPumpSwitchShown(); }

// Indexes of the two heading rows in ROWS; the show menu groups refer to them.
constexpr uint8_t ROW_CIRCUIT_1 = 3, ROW_CIRCUIT_2 = 6;
constexpr std::array<MEN_Row, 18> ROWS{{
    {.text = TXT_AUSSENTEMPERATUR,
     .shown = outsideShown,
     .value = MEN_Temperature(DAT_GetOutsideTemp, DAT_OutsideTempValid)},
    BDA_BOILER_TEMP,
    {.text = TXT_BRENNER, .value = MEN_OnOff(BDA_BurnerStage1On)},
    {.text = TXT_HEIZKREIS_1,
     .target = &BIM_ShowInformationShowMenue,
     .shown = circuit1,
     .draw = MEN_SubmenuMark},
    {.text = TXT_RAUM_ISTTEMP_HK1,
     .shown = roomTemp1Shown,
     .value = MEN_Temperature(roomTemp1, roomTemp1Valid)},
    {.text = TXT_HEIZKREISPUMPE_HK1, .shown = circuit1, .value = MEN_OnOff(pump1On)},
    {.text = TXT_HEIZKREIS_2,
     .target = &BIM_ShowInformationShowMenue,
     .shown = circuit2,
     .draw = MEN_SubmenuMark},
    {.text = TXT_RAUM_ISTTEMP_HK2,
     .shown = roomTemp2Shown,
     .value = MEN_Temperature(roomTemp2, roomTemp2Valid)},
    {.text = TXT_VORLAUFTEMP_HK2,
     .shown = flowTemp2Shown,
     .value = MEN_Temperature(BDA_FlowTemp2, BDA_FlowValid2)},
    {.text = TXT_HEIZKREISPUMPE_HK2, .shown = circuit2, .value = MEN_OnOff(pump2On)},
    BDA_DHW_TEMP_ACTUAL,
    {.text = TXT_SPEICHERLADEPUMPE,
     .shown = DAT_GetDhwPresent,
     .value = MEN_OnOff(BDA_StoragePumpOn)},
    {.text = TXT_ZIRKULATION,
     .shown = BDA_CirculationPumpConfigured,
     .value = MEN_OnOff(BDA_CirculationPumpOn)},
    {.text = TXT_SOLARENERGIE,
     .shown = collectorLinesShown,
     .value = MEN_Counter(DAT_GetSolarEnergy, TXT_EINHEIT_KWH)},
    {.text = TXT_KOLLEKTORTEMP,
     .shown = collectorLinesShown,
     .value = MEN_Temperature(DAT_GetCollectorTemp, BDA_CollectorValid)},
    {.text = TXT_WARMWASSER_SOLAR,
     .shown = solarShown,
     .value = MEN_Temperature(DAT_GetDhwSolarTemp, BDA_DhwSolarValid)},
    {.text = TXT_SOLARPUMPE, .shown = solarPumpShown, .value = MEN_OnOff(BDA_SolarPumpOn)},
    BDA_SOLAR_PUMP_SPEED,
}};
// Fails the build if rows are inserted or moved so that the indexes no longer point at the heading
// rows.
static_assert(ROWS[ROW_CIRCUIT_1].text == TXT_HEIZKREIS_1 &&
              ROWS[ROW_CIRCUIT_2].text == TXT_HEIZKREIS_2);

MEN_Memory memory;
constexpr MEN_Screen MENU{.self = &BIM_InformationMenue,
                          .rows = ROWS,
                          .memory = &memory,
                          .title = TXT_INFORMATION,
                          .back = &BGA_Grundanzeige};

StateHandler informationMenue(Hsm& me, const Event& e)
{
    // Coming from the basic display, the controller is asked for all its values at once.
    if (e.sig == SIG_INIT && e.par != PAR_BACK) EVT_Post(PRIO_LINK, SIG_LINK_POLL_NOW);
    // Value rows are redrawn by the value-menu handler; unhandled events go to the menu monitor.
    return MEN_HandleValueMenu(MENU, me, e) ? nullptr : &BMM_Menuemonitor;
}

// --- the show menu -----------------------------------------------------------------------------

TextId programState1() { return TXT_CircuitProgramState(1); }
TextId programState2() { return TXT_CircuitProgramState(2); }
TextId heatingState1() { return TXT_CircuitHeatingState(1); }
TextId heatingState2() { return TXT_CircuitHeatingState(2); }

// The heading line followed by the circuit's program state and heating state, each as a text
// looked up when drawn.
constexpr std::array<MEN_Row, 3> CIRCUIT_1_GROUP{{
    {.text = TXT_HEIZKREIS_1},
    {.value = MEN_Text(programState1)},
    {.value = MEN_Text(heatingState1)},
}};
constexpr std::array<MEN_Row, 3> CIRCUIT_2_GROUP{{
    {.text = TXT_HEIZKREIS_2},
    {.value = MEN_Text(programState2)},
    {.value = MEN_Text(heatingState2)},
}};
// Pairs each heading row of the main list with the lines shown for it.
constexpr std::array<MEN_Group, 2> GROUPS{{
    {ROW_CIRCUIT_1, CIRCUIT_1_GROUP},
    {ROW_CIRCUIT_2, CIRCUIT_2_GROUP},
}};
// Refers back to the main menu, whose rows the group indexes point into.
constexpr MEN_ShowMenu SHOW{.groups = GROUPS, .menu = &MENU};

StateHandler showMenue(Hsm& me, const Event& e)
{
    return MEN_HandleShowMenu(SHOW, me, e) ? nullptr : &BMM_Menuemonitor;
}

} // namespace

HSM_STATE(BIM_InformationMenue, informationMenue);
HSM_STATE(BIM_ShowInformationShowMenue, showMenue);

// Only the list position is forgotten; the show menu keeps no memory of its own here.
void BIM_Reset() { MEN_ResetMemory(memory); }
