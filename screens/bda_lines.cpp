/*
 * Implements the readers, rules and painters behind the shared value rows. Most wrap a single
 * data-pool getter or flag. Others fold in the selected circuit, the solar module's presence or
 * the hot-water diagnosis mode. The time-bar painters read today's switching times from the pool
 * and hand them to the bar widget, which draws above the row that calls them.
 */
#include "screens/bda_lines.h"

#include "data/timeprog.h"
#include "kernel/dtm.h"
#include "widgets/fmt.h"
#include "widgets/status_texts.h"
#include "widgets/zsb.h"

namespace {

// Plain flag read, used for every flag not tied to solar.
bool flag(DatFlag f) { return DAT_GetFlag(f); }
// Solar flags read clear without a solar module, whatever the pool holds.
bool solarFlag(DatFlag f) { return DAT_GetSolarPresent() && DAT_GetFlag(f); }

// The hot-water diagnosis value tells where the hot-water temperature is shown: 0 with a
// hot-water part, 1 never, anything else always; with 1 or 2 a flow switch is fitted.
constexpr uint8_t DHW_SHOWN_WITH_PART = 0;
constexpr uint8_t DHW_NEVER_SHOWN = 1;
// Mode 1 falls in both rules: the temperature line is hidden, but the flow-switch line is shown.
constexpr uint8_t DHW_FLOW_SWITCH_FIRST = 1, DHW_FLOW_SWITCH_LAST = 2;

// The bar and its scale take the second and third line of a time-program group; the third
// line's painter draws them so that the third line's clearing cannot cut the bar.
constexpr int16_t BAR_ABOVE_LINE = 32;

// Circuit 2 reads switching-time set 1, and every other circuit reads set 0. ZSB_Phases holds the
// on times first and the off times from TP_PHASES on; if TP_PHASES were 3, phase 1's off time
// would sit at index 4.
void drawBar(uint8_t circuit, TimeProgram program, const GFX_Rect& r)
{
    const DateTime now = DTM_GetDateTime();
    const uint8_t set = circuit == 2 ? 1 : 0;
    // Weekdays 1..TP_DAYS map to days 0..TP_DAYS-1, and any other value, 0 among them, reads day
    // 0.
    const uint8_t day = now.weekday >= 1 && now.weekday <= TP_DAYS ? now.weekday - 1 : 0;
    ZSB_Phases phases{};
    for (uint8_t p = 0; p < TP_PHASES; ++p) {
        phases[p] = DAT_GetSwitchingTime(set, program, day, p, PhaseEdge::On);
        phases[TP_PHASES + p] = DAT_GetSwitchingTime(set, program, day, p, PhaseEdge::Off);
    }
    // Drawn BAR_ABOVE_LINE pixels above the calling line's top, so the bar covers the line above
    // it too.
    ZSB_Draw(static_cast<int16_t>(r.y0 - BAR_ABOVE_LINE), phases);
}

} // namespace

// --- general ---------------------------------------------------------------------------------

bool BDA_CommonFlowValid() { return !flag(DatFlag::CommonFlowSensorFault); }
bool BDA_BurnerStage1On() { return flag(DatFlag::BurnerStage1On); }
bool BDA_BurnerStage2On() { return flag(DatFlag::BurnerStage2On); }
bool BDA_InternalPumpOn() { return flag(DatFlag::InternalPumpOn); }
bool BDA_InternalOutputOn() { return flag(DatFlag::InternalOutputOn); }
bool BDA_CollectiveFault() { return flag(DatFlag::CollectiveFault); }
bool BDA_RadioClockSignal() { return flag(DatFlag::RadioClockSignal); }
bool BDA_ExternalDemand() { return flag(DatFlag::ExternalDemand); }
bool BDA_ExternalLock() { return flag(DatFlag::ExternalLock); }
bool BDA_CommonFlowShown() { return flag(DatFlag::CommonFlowTempShown); }
// Module outputs are shown for burner type 0 only.
bool BDA_ModuleOutputsShown() { return DAT_GetBurnerType() == 0; }
bool BDA_ExternalConnection() { return flag(DatFlag::ExternalConnection); }
bool BDA_ParticipantShown() { return DAT_LonModulePresent(); }
bool BDA_FuelShown() { return flag(DatFlag::FuelConsumptionReported); }

void BDA_DrawBurnerLabel(uint8_t, const GFX_Rect& r)
{
    const TextId label = DAT_TwoStageBurner() ? TXT_BRENNER_STUFE_1 : TXT_BRENNER;
    GFX_TextInRect(TXT_Get(label), r, GFX_ALIGN_LEFT_CENTER);
}

uint32_t BDA_CodingPlug() { return DAT_GetCodingPlug(); }
uint32_t BDA_HeatOutput() { return DAT_GetHeatOutput(); }
uint32_t BDA_OwnParticipantNumber() { return DAT_GetOwnParticipantNumber(); }
uint32_t BDA_ExternalControlLevel() { return DAT_GetExternalControlLevel(); }

// --- heating circuit ---------------------------------------------------------------------------

int16_t BDA_RoomSetTemp() { return DAT_GetRoomSetTemp(); }
int16_t BDA_RoomSetTempReduced() { return DAT_GetRoomSetTempReduced(); }

bool BDA_RoomTempValid()
{
    // Only circuits 1 and 2 have fault flags, so any other selection reads invalid.
    switch (DAT_GetSelectedCircuit()) {
    case 1: return !flag(DatFlag::RoomSensorFault1);
    case 2: return !flag(DatFlag::RoomSensorFault2);
    }
    return false;
}

int16_t BDA_ExternalRoomSetTemp() { return DAT_GetExternalRoomSetTemp(DAT_GetSelectedCircuit()); }
// An external set value of 0 means that no external set value is given.
bool BDA_ExternalRoomSetShown() { return BDA_ExternalRoomSetTemp() != 0; }
uint32_t BDA_Slope() { return DAT_GetHeatingCurveSlope(); }
int16_t BDA_Level() { return DAT_GetHeatingCurveLevel(); }
bool BDA_CircuitPumpOn() { return flag(DatFlag::CircuitPumpOn); }
uint32_t BDA_Mixer() { return DAT_GetMixerState(); }
// A packed date the calendar does not have, 1 January 1970 among them, is no holiday.
bool BDA_HolidayShown() { return DAT_GetHolidayStart() != 0; }
uint32_t BDA_HolidayStart() { return DAT_GetHolidayStart(); }
uint32_t BDA_HolidayEnd() { return DAT_GetHolidayEnd(); }
TextId BDA_ProgramState() { return TXT_CircuitProgramState(DAT_GetSelectedCircuit()); }
TextId BDA_HeatingState() { return TXT_CircuitHeatingState(DAT_GetSelectedCircuit()); }

// These name circuit 2 directly rather than the selected circuit, so every menu that uses them
// shows circuit 2.
int16_t BDA_FlowTemp2() { return DAT_GetCircuitFlowTemp(2); }
bool BDA_FlowValid2() { return !flag(DatFlag::FlowSensorFault2); }
int16_t BDA_FlowSetTemp2() { return DAT_GetFlowSetTemp(2); }
int16_t BDA_ReturnSetTemp2() { return DAT_GetReturnSetTemp(2); }

// Same rule as the room sensor: only circuits 1 and 2 can read valid.
bool BDA_ReturnValid()
{
    switch (DAT_GetSelectedCircuit()) {
    case 1: return !flag(DatFlag::ReturnSensorFault1);
    case 2: return !flag(DatFlag::ReturnSensorFault2);
    }
    return false;
}

bool BDA_ReturnShown2() { return flag(DatFlag::ReturnTempShown2); }

// --- hot water ---------------------------------------------------------------------------------

// Circuit 1's programs whenever it is there; circuit 2's when two circuits keep programs of
// their own, or when circuit 2 is the only one.
bool BDA_DhwProgramShown1() { return DAT_CircuitPresent(1); }

bool BDA_DhwProgramShown2()
{
    // With several circuits, the line shows only while the hot-water time-programs flag is clear.
    // With one circuit, it shows only if that circuit is 2.
    if (DAT_CircuitCount() > 1) return !DAT_GetDhwTimeProgramsShown();
    return DAT_CircuitPresent(2);
}

bool BDA_CirculationProgramShown1()
{
    // Needs both the circuit's hot-water program line and a configured circulation pump.
    return BDA_DhwProgramShown1() && BDA_CirculationPumpConfigured();
}

bool BDA_CirculationProgramShown2()
{
    return BDA_DhwProgramShown2() && BDA_CirculationPumpConfigured();
}

bool BDA_DhwTempShown()
{
    // Mode 0 shows the line only with a hot-water part, mode 1 never shows it, and any other
    // value, 2 included, always does.
    switch (DAT_GetDhwDiagnosisMode()) {
    case DHW_SHOWN_WITH_PART: return DAT_GetDhwPresent();
    case DHW_NEVER_SHOWN: return false;
    }
    return true;
}

bool BDA_StoragePumpOn() { return flag(DatFlag::StoragePumpOn); }
bool BDA_CirculationPumpOn() { return flag(DatFlag::CirculationPumpOn); }
bool BDA_CirculationPumpConfigured() { return flag(DatFlag::CirculationPumpConfigured); }
bool BDA_FlowSwitchOn() { return flag(DatFlag::FlowSwitch); }

bool BDA_FlowSwitchShown()
{
    const uint8_t mode = DAT_GetDhwDiagnosisMode();
    return mode >= DHW_FLOW_SWITCH_FIRST && mode <= DHW_FLOW_SWITCH_LAST;
}

// --- solar -------------------------------------------------------------------------------------

bool BDA_CollectorValid() { return DAT_GetSolarPresent() && !flag(DatFlag::CollectorSensorFault); }
bool BDA_DhwSolarValid() { return DAT_GetSolarPresent() && !flag(DatFlag::DhwSolarSensorFault); }
bool BDA_CollectorShown() { return solarFlag(DatFlag::CollectorTempShown); }
bool BDA_SolarCountersShown() { return DAT_SolarCountersShown(); }
bool BDA_SolarPumpOn() { return solarFlag(DatFlag::SolarPumpOn); }
// The inverse of the speed rule, so exactly one pump line shows. Without solar the flag reads
// clear, so the on/off line is the one shown.
bool BDA_SolarPumpSwitchShown() { return !solarFlag(DatFlag::SolarPumpSpeedShown); }
bool BDA_SolarPumpSpeedShown() { return solarFlag(DatFlag::SolarPumpSpeedShown); }
bool BDA_AfterHeatingSuppressed() { return solarFlag(DatFlag::AfterHeatingSuppressed); }
uint32_t BDA_SolarPumpHours() { return DAT_GetSolarPumpHours(); }
uint32_t BDA_SolarPumpSpeed() { return DAT_GetSolarPumpSpeed(); }

// --- time programs -----------------------------------------------------------------------------

void BDA_DrawWeekday(uint8_t, const GFX_Rect& r)
{
    // The weekday is drawn right-aligned on the title line, beside the row's text.
    char day[16];
    FMT_Weekday(DTM_GetDateTime().weekday, day, sizeof day);
    GFX_TextInRect(day, r, GFX_ALIGN_RIGHT_CENTER);
}

void BDA_DrawHeatingBar(uint8_t, const GFX_Rect& r)
{
    // The heating bar follows the selected circuit; the hot-water and circulation bars name their
    // circuit.
    drawBar(DAT_GetSelectedCircuit(), TimeProgram::Heating, r);
}
void BDA_DrawDhwBar1(uint8_t, const GFX_Rect& r) { drawBar(1, TimeProgram::Dhw, r); }
void BDA_DrawDhwBar2(uint8_t, const GFX_Rect& r) { drawBar(2, TimeProgram::Dhw, r); }
void BDA_DrawCirculationBar1(uint8_t, const GFX_Rect& r)
{
    drawBar(1, TimeProgram::Circulation, r);
}
void BDA_DrawCirculationBar2(uint8_t, const GFX_Rect& r)
{
    drawBar(2, TimeProgram::Circulation, r);
}
