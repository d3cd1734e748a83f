// Every command of the catalogue, sent by the panel's own command builders, applied by the
// emulator and seen in the answers that follow: the panel's local copy is spoiled after the
// command, so only the controller's next message can bring the value back.
#include <cctype>
#include <functional>

#include "controller/controller_fixture.h"
#include "data/timeprog.h"
#include "display/text.h"

namespace {

// One catalogue entry, used in this order by the parameterised test: act sends the command, report
// must appear among the emulator's reports, spoil alters the local copy, requests asks for those
// slots again, and seen must hold after the answers arrive.
struct Case {
    const char* name;
    std::function<void()> act;     // on the panel, after communication start
    const char* report;            // part of what the emulator reports
    std::function<void()> spoil;   // the panel's local copy changed behind its back
    std::vector<uint8_t> requests; // slots asked for again after the command
    std::function<bool()> seen;    // through the data pool, once the answers are in
};

// The day count times 86400 plus 86399 gives the last second of that day; RETURN_DAY is the first
// second of its day.
constexpr uint32_t DEPARTURE = 20649u * 86400 + 86399;      // 15 July 2026 23:59:59
constexpr uint32_t RETURN_DAY = 20660u * 86400;             // 26 July 2026 00:00:00
// NOON adds 2 h 34 min to its base; MARCH_10 adds 10 h to the start of its day.
constexpr uint32_t NOON = 1767607200u + 2 * 3600 + 34 * 60; // 2026-01-05 12:34:00
constexpr uint32_t MARCH_10 = 20522u * 86400 + 10 * 3600;   // 2026-03-10 10:00:00

// For cases whose local copy needs no spoiling.
void nothing() {}
// For cases that can only be checked through the emulator's report.
bool always() { return true; }
// Writes v little-endian into four Statistics bytes from offset on; 9999 (0x270F) becomes 0F 27 00
// 00. Used to spoil the 32-bit counters at offsets 2, 6, 10 and 14.
void setStatistics(size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        DAT_Block(DatBlock::Statistics)[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}
std::string label(TextId id)
{
    // Zero-initialised so the returned string stays terminated even where the call fills fewer of
    // the 61 bytes.
    char text[61] = {};
    DAT_GetCircuitLabel(id, text, sizeof text);
    return text;
}

const std::vector<Case>& cases()
{
    // A function-local static is built on its first call, so the suite instantiation at namespace
    // scope can ask for its size without depending on initialisation order. The order of entries
    // fixes the parameter indices.
    static const std::vector<Case> all{
        {"standby",
         [] { DIS_SendOperatingProgram(OperatingProgram::Standby); },
         "200 circuit 1: operating programme standby",
         [] { DAT_SetOperatingProgram(3); },
         {1},
         [] { return DAT_GetOperatingProgram() == 5; }},
        {"only hot water",
         [] { DIS_SendOperatingProgram(OperatingProgram::OnlyHotWater); },
         "201 circuit 1: operating programme only hot water",
         [] { DAT_SetOperatingProgram(3); },
         {1},
         [] { return DAT_GetOperatingProgram() == 0; }},
        {"heating and hot water",
         [] { DIS_SendOperatingProgram(OperatingProgram::HeatingAndHotWater); },
         "202 circuit 1: operating programme heating and hot water",
         [] { DAT_SetOperatingProgram(5); },
         {1},
         [] { return DAT_GetOperatingProgram() == 3 && !DAT_GetEconomyMode(); }},
        {"party mode, circuit 2",
         [] {
             // Selecting circuit 2 before sending makes the command and the check address circuit
             // 2.
             DAT_SelectCircuit(2);
             DIS_SendPartyMode(true);
         },
         "203 circuit 2: party mode on",
         [] { DAT_SetPartyMode(false); },
         {1},
         [] { return DAT_GetPartyMode() && !DAT_GetEconomyMode(); }},
        {"economy mode ends party mode",
         [] {
             // Party mode is switched on first, so the economy command has a party mode to end.
             DIS_SendPartyMode(true);
             DIS_SendEconomyMode(true);
         },
         "220 circuit 1: economy mode on",
         [] {
             DAT_SetEconomyMode(false);
             DAT_SetPartyMode(true);
         },
         {1},
         [] { return DAT_GetEconomyMode() && !DAT_GetPartyMode(); }},
        {"party mode off",
         [] {
             // Party mode on and then off, so the off command is a real change on the controller.
             DIS_SendPartyMode(true);
             DIS_SendPartyMode(false);
         },
         "204 circuit 1: party mode off",
         [] { DAT_SetPartyMode(true); },
         {1},
         [] { return !DAT_GetPartyMode(); }},
        {"economy mode off",
         [] {
             // Economy on then off, for the same reason.
             DIS_SendEconomyMode(true);
             DIS_SendEconomyMode(false);
         },
         "221 circuit 1: economy mode off",
         [] { DAT_SetEconomyMode(true); },
         {1},
         [] { return !DAT_GetEconomyMode(); }},
        {"room set temperature",
         [] { DIS_SendRoomSetTemp(23); },
         "205 circuit 1: room set temperature 23",
         [] { DAT_SetRoomSetTemp(5); },
         {1},
         [] { return DAT_GetRoomSetTemp() == 23; }},
        {"room set temperature beyond the limits",
         [] { DIS_SendRoomSetTemp(60); },
         "room set temperature 37 (60 is outside 3..37)",
         [] { DAT_SetRoomSetTemp(5); },
         {1},
         [] { return DAT_GetRoomSetTemp() == 37; }},
        {"reduced room set temperature",
         [] { DIS_SendRoomSetTempReduced(16); },
         "206 circuit 1: reduced room set temperature 16",
         [] { DAT_SetRoomSetTempReduced(3); },
         {1},
         [] { return DAT_GetRoomSetTempReduced() == 16; }},
        {"party room set temperature",
         [] { DIS_SendPartySetTemp(25); },
         "207 circuit 1: party room set temperature 25",
         [] { DAT_SetPartySetTemp(20); },
         {1},
         [] { return DAT_GetPartySetTemp() == 25; }},
        {"hot-water set temperature",
         [] { DIS_SendDhwSetTemp(45); },
         "208 circuit 1: hot-water set temperature 45",
         [] { DAT_SetDhwSetTemp(50); },
         {1},
         [] { return DAT_GetDhwSetTemp() == 45; }},
        {"settings value",
         [] { DIS_SendSettingsValue(7); },
         "209 circuit 1: settings value 7",
         [] { DAT_Block(DatBlock::Settings)[0] = 0; },
         {1},
         [] { return DAT_ReadByte(DatBlock::Settings, 0) == 7; }},
        {"heating-curve slope",
         [] { DIS_SendHeatingCurveSlope(22); },
         "210 circuit 1: heating-curve slope 22 tenths",
         [] { DAT_SetHeatingCurveSlope(14); },
         {1},
         [] { return DAT_GetHeatingCurveSlope() == 22; }},
        {"heating-curve level",
         [] { DIS_SendHeatingCurveLevel(-5); },
         "211 circuit 1: heating-curve level -5",
         [] { DAT_SetHeatingCurveLevel(0); },
         {1},
         [] { return DAT_GetHeatingCurveLevel() == -5; }},
        {"hot-water time program individual",
         [] { DIS_SendDhwTimeProgramAuto(false); },
         "237 circuit 1: hot-water time program individual",
         [] { DAT_SetFlag(DatFlag::DhwTimeProgramAuto, true); },
         {1},
         [] { return !DAT_GetFlag(DatFlag::DhwTimeProgramAuto); }},
        {"hot-water time program automatic",
         [] {
             // Set to individual first, so automatic is a change the controller has to report.
             DIS_SendDhwTimeProgramAuto(false);
             DIS_SendDhwTimeProgramAuto(true);
         },
         "215 circuit 1: hot-water time program automatic",
         [] { DAT_SetFlag(DatFlag::DhwTimeProgramAuto, false); },
         {1},
         [] { return DAT_GetFlag(DatFlag::DhwTimeProgramAuto); }},
        {"circulation time program individual",
         [] { DIS_SendCirculationTimeProgramAuto(false); },
         "238 circuit 1: circulation time program individual",
         [] { DAT_SetFlag(DatFlag::CirculationTimeProgramAuto, true); },
         {1},
         [] { return !DAT_GetFlag(DatFlag::CirculationTimeProgramAuto); }},
        {"circulation time program automatic",
         [] {
             // Same order as the hot-water case above.
             DIS_SendCirculationTimeProgramAuto(false);
             DIS_SendCirculationTimeProgramAuto(true);
         },
         "216 circuit 1: circulation time program automatic",
         [] { DAT_SetFlag(DatFlag::CirculationTimeProgramAuto, false); },
         {1},
         [] { return DAT_GetFlag(DatFlag::CirculationTimeProgramAuto); }},
        {"holiday programme",
         [] {
             // The report names only the return day, the last of the two commands.
             DIS_SendHolidayStart(DEPARTURE);
             DIS_SendHolidayEnd(RETURN_DAY);
         },
         "218 circuit 1: holiday return 26.07.2026",
         [] { DAT_ClearHoliday(); },
         {1},
         [] {
             // Both packed dates and the active flag must come back from the controller, since the
             // spoil cleared them all.
             return DAT_GetHolidayStartPacked() == 0x0F0707EA &&
                    DAT_GetHolidayEndPacked() == 0x1A0707EA && DAT_GetFlag(DatFlag::HolidayActive);
         }},
        {"holiday departure, circuit 2",
         [] {
             // Only the departure is sent, so the check asks for the start date and the flag
             // alone.
             DAT_SelectCircuit(2);
             DIS_SendHolidayStart(DEPARTURE);
         },
         "217 circuit 2: holiday departure 15.07.2026",
         [] { DAT_ClearHoliday(); },
         {1},
         [] {
             return DAT_GetHolidayStartPacked() == 0x0F0707EA &&
                    DAT_GetFlag(DatFlag::HolidayActive);
         }},
        {"holiday programme deleted",
         [] {
             // A departure is set first, so the delete has a programme to remove; the spoil puts a
             // start back locally.
             DIS_SendHolidayStart(DEPARTURE);
             DIS_SendHolidayDelete();
         },
         "219 circuit 1: holiday programme deleted",
         [] { DAT_SetHolidayStart(DEPARTURE); },
         {1},
         [] {
             return DAT_GetHolidayStartPacked() == DAT_NO_DATE &&
                    !DAT_GetFlag(DatFlag::HolidayActive);
         }},
        {"basic setting of a circuit",
         [] {
             // Room temperature and slope are raised first, so the check can see the basic setting
             // return them to 20 and 14.
             DIS_SendRoomSetTemp(25);
             DIS_SendHeatingCurveSlope(30);
             DIS_SendCircuitBasicSetting();
         },
         "229 circuit 1: basic setting of the circuit",
         nothing,
         {1},
         [] { return DAT_GetRoomSetTemp() == 20 && DAT_GetHeatingCurveSlope() == 14; }},
        {"time program basic setting",
         // The change mask makes the panel fetch the seven days again by itself.
         [] {
             // Changes one switching time to 100 first, so the basic setting's return to TP_UNUSED
             // is visible.
             DAT_SetSwitchingTime(0, TimeProgram::Dhw, 4, 1, PhaseEdge::On, 100);
             DIS_SendTimeProgramBasicSetting(1, TimeProgram::Dhw, 0);
         },
         "229 circuit 1: hot-water time program basic setting Mo-So",
         nothing,
         {},
         [] {
             return DAT_GetSwitchingTime(0, TimeProgram::Dhw, 4, 1, PhaseEdge::On) == TP_UNUSED;
         }},
        {"switching time",
         [] {
             // Period TP_PERIOD_WORKDAYS, phase index 0, off edge, value 120. The spoil changes
             // day 3 to 132; the check needs day 3 back at 120 while day 5, outside the working
             // days, reads 132 rather than the 120 sent.
             DIS_SendSwitchingTime(PhaseEdge::Off, 0, TP_PERIOD_WORKDAYS, TimeProgram::Heating,
                                   120);
         },
         "214 circuit 1: heating time program Mo-Fr phase 1 off 20:00",
         [] { DAT_SetSwitchingTime(0, TimeProgram::Heating, 3, 0, PhaseEdge::Off, 132); },
         {6},
         [] {
             return DAT_GetSwitchingTime(0, TimeProgram::Heating, 3, 0, PhaseEdge::Off) == 120 &&
                    DAT_GetSwitchingTime(0, TimeProgram::Heating, 5, 0, PhaseEdge::Off) == 132;
         }},
        {"switching time of the weekend, circuit 2",
         // A long transfer under message 8 (Saturday): both days of the second set change.
         [] {
             // Time set index 1 on circuit 2. The spoil writes 10 into days 4 to 6 of that set;
             // slots 8 and 9 are asked again, and set 0 must not take the 45.
             DAT_SelectCircuit(2);
             DIS_SendSwitchingTime(PhaseEdge::On, 1, TP_PERIOD_WEEKEND, TimeProgram::Dhw, 45);
         },
         "214 circuit 2: hot-water time program Sa-So phase 2 on 07:30",
         [] {
             for (uint8_t day = 4; day < 7; ++day)
                 DAT_SetSwitchingTime(1, TimeProgram::Dhw, day, 1, PhaseEdge::On, 10);
         },
         {8, 9},
         [] {
             return DAT_GetSwitchingTime(1, TimeProgram::Dhw, 5, 1, PhaseEdge::On) == 45 &&
                    DAT_GetSwitchingTime(1, TimeProgram::Dhw, 6, 1, PhaseEdge::On) == 45 &&
                    DAT_GetSwitchingTime(0, TimeProgram::Dhw, 5, 1, PhaseEdge::On) != 45;
         }},
        {"operating brightness",
         [] { DIS_SendBrightness(BrightnessKind::Operation, 120); },
         "252 circuit 1: brightness operation 120",
         [] { DAT_SetBrightnessOperation(50); },
         {1},
         [] { return DAT_GetBrightnessOperation() == 120; }},
        {"solar counter reset",
         [] { DIS_SendSolarCounterReset(8); },
         "229: solar energy reset",
         [] {
             // Fills the four solar-energy bytes with 0x55; the check allows a small value,
             // counted since the reset.
             for (int i = 0; i < 4; ++i)
                 DAT_Block(DatBlock::Solar)[i] = 0x55;
         },
         {17},
         [] { return DAT_GetSolarEnergy() < 5; }},
        {"time",
         [] { DIS_SendTime(NOON); },
         "212 circuit 1: time set: 12:34:00 05.01.2026",
         [] { DAT_SetClockSeconds(0); },
         {2},
         [] { return DAT_GetClockSeconds() >= NOON && DAT_GetClockSeconds() < NOON + 30; }},
        {"date",
         [] { DIS_SendDate(MARCH_10); },
         "213 circuit 1: date set: 10:00:00 10.03.2026",
         [] { DAT_SetClockSeconds(0); },
         {2},
         [] { return DAT_GetClockSeconds() >= MARCH_10 && DAT_GetClockSeconds() < MARCH_10 + 30; }},
        {"fan speed stored",
         [] { DIS_SendFanSpeed(1, FanMode::Store, 40); },
         "250 circuit 1: fan speed stage 1 stored 40",
         [] { DAT_SetFanSpeed(1, 10); },
         {2},
         [] { return DAT_GetFanSpeed(1) == 40; }},
        {"fan speed preview cancelled",
         [] {
             // A preview of 90 followed by cancel must leave stage 2 at 77, not at the previewed
             // value.
             DIS_SendFanSpeed(2, FanMode::Preview, 90);
             DIS_SendFanSpeed(2, FanMode::Cancel, 90);
         },
         "250 circuit 1: fan speed stage 2 cancelled, back to 77",
         nothing,
         {2},
         [] { return DAT_GetFanSpeed(2) == 77; }},
        {"burner starts reset",
         [] { DIS_SendCounterReset(StatisticsCounter::BurnerStarts); },
         "226 circuit 1: burner starts reset",
         [] { setStatistics(14, 9999); },
         {0},
         [] { return DAT_GetBurnerStarts() < 5; }},
        {"operating hours reset",
         [] { DIS_SendCounterReset(StatisticsCounter::HoursStage1); },
         "224 circuit 1: operating hours stage 1 reset",
         [] { setStatistics(6, 9999); },
         {0},
         [] { return DAT_GetOperatingHoursStage1() == 0; }},
        {"operating hours of stage 2 reset",
         [] { DIS_SendCounterReset(StatisticsCounter::HoursStage2); },
         "225 circuit 1: operating hours stage 2 reset",
         [] { setStatistics(10, 9999); },
         {0},
         [] { return DAT_GetOperatingHoursStage2() == 0; }},
        {"statistics byte 1 reset",
         [] { DIS_SendCounterReset(StatisticsCounter::Offset1); },
         "227 circuit 1: statistics byte 1 reset",
         [] { DAT_Block(DatBlock::Statistics)[1] = 0x55; },
         {0},
         [] { return DAT_ReadByte(DatBlock::Statistics, 1) == 0; }},
        {"fuel consumption reset",
         [] { DIS_SendCounterReset(StatisticsCounter::FuelConsumption); },
         "223 circuit 1: fuel consumption reset",
         [] { setStatistics(2, 9999); },
         {0},
         [] { return DAT_GetFuelConsumption() < 5; }},
        {"damped outside temperature reset",
         [] { DIS_SendDampedOutsideTempReset(); },
         "232 circuit 1: damped outside temperature reset",
         nothing,
         {},
         always},
        {"fault acknowledged",
         [] {
             // An injected fault gives the acknowledgement one fault to clear; the spoil writes
             // the fault code back locally.
             CTL_InjectFault(0x30);
             DIS_SendFaultAck(85);
         },
         "235 circuit 1: 1 fault(s) acknowledged (parameter 85)",
         [] { DAT_Block(DatBlock::FaultList)[0] = 0x30; },
         {22},
         [] { return DAT_ReadByte(DatBlock::FaultList, 0) == 0 && !DAT_GetFaultPresent(); }},
        {"maintenance reset",
         [] {
             // Maintenance is injected first so there is a reset to report; slot 0 brings the new
             // hours back.
             CTL_InjectMaintenance();
             DIS_SendMaintenanceAck(DIS_MAINTENANCE_RESET);
         },
         "242 circuit 1: maintenance reset: 5500 burner hours, 8 months",
         [] { DAT_Block(DatBlock::Statistics)[19] = 0; },
         {0},
         [] {
             return DAT_GetMaintenanceHours() == 5500 && !DAT_GetMaintenanceDue() &&
                    !DAT_MaintenanceFlagged();
         }},
        {"fault history cleared",
         [] {
             // After the history is cleared the active fault list must still hold 0x50, so slot 22
             // is asked as well as slot 23.
             CTL_InjectFault(0x50);
             DIS_SendClearFaultHistory();
         },
         "239: fault history cleared",
         [] { DAT_Block(DatBlock::FaultHistory)[0] = 0x50; },
         {23, 22},
         [] {
             return DAT_ReadByte(DatBlock::FaultHistory, 0) == 0 &&
                    DAT_ReadByte(DatBlock::FaultList, 0) == 0x50;
         }},
        {"display settings",
         [] {
             // Language is set back to 0 right after sending and the spoil resets the contrast, so
             // only message 2 can bring 44 and language 2.
             DAT_SetDisplayContrast(44);
             TXT_SetLanguage(2);
             DIS_SendDisplaySettings();
             TXT_SetLanguage(0);
         },
         "234: display settings: contrast 44, language 2",
         [] { DAT_TakeDisplaySettings(10, 0); },
         {2},
         [] { return DAT_GetDisplayContrast() == 44 && DAT_GetLanguageIndex() == 2; }},
        {"service pin",
         [] { DIS_SendServicePin(); },
         "245: service-pin message",
         nothing,
         {},
         always},
        {"flue-gas test",
         [] { DIS_SendTestFunction(FN_FLUE_GAS, true); },
         "247: flue-gas test on",
         [] { DAT_SetFlag(DatFlag::FlueGasTestActive, false); },
         {},
         [] { return DAT_GetFlag(DatFlag::FlueGasTestActive); }},
        {"filling",
         [] { DIS_SendTestFunction(FN_FILLING, true); },
         "247: filling on",
         [] { DAT_SetFlag(DatFlag::FillingActive, false); },
         {},
         [] { return DAT_GetFlag(DatFlag::FillingActive); }},
        {"venting on and off",
         [] {
             DIS_SendTestFunction(FN_VENTING, true);
             DIS_SendTestFunction(FN_VENTING, false);
         },
         "247: venting off",
         [] { DAT_SetFlag(DatFlag::VentingActive, true); },
         {},
         [] { return !DAT_GetFlag(DatFlag::VentingActive); }},
        {"temperature unit",
         [] { DIS_SendTestFunction(FN_FAHRENHEIT, true); },
         "247: temperature unit Fahrenheit",
         [] { DAT_SetTempUnitFahrenheit(false); },
         {},
         [] { return DAT_GetTempUnitFahrenheit(); }},
        {"commissioning finished",
         [] {
             // Commissioning is injected first, so finishing it clears both the required and the
             // pending flag.
             CTL_InjectCommissioning();
             DIS_SendTestFunction(FN_COMMISSIONING, false);
         },
         "247: commissioning finished",
         [] { DAT_SetFlag(DatFlag::CommissioningRequired, true); },
         {},
         [] {
             return !DAT_GetFlag(DatFlag::CommissioningRequired) &&
                    !DAT_GetFlag(DatFlag::CommissioningPending);
         }},
        {"heat output",
         [] { DIS_SendHeatOutput(HeatOutputMode::Store, 60); },
         "248: heat output stored 60 %",
         nothing,
         {},
         always},
        {"heat output preview cancelled",
         [] {
             DIS_SendHeatOutput(HeatOutputMode::Store, 60);
             DIS_SendHeatOutput(HeatOutputMode::Preview, 75);
             DIS_SendHeatOutput(HeatOutputMode::Cancel, 75);
         },
         "248: heat output cancelled, back to 60 %",
         nothing,
         // The heat output lies beyond the 30 bytes message 15 brings (the panel keeps its own
         // copy), so only the controller's report shows it.
         {},
         always},
        {"participant list",
         [] { DIS_SendParticipantCommand(ParticipantCommand::Check, 1, 0); },
         "243: participant 1 at address 01",
         nothing,
         {},
         [] { return DAT_GetParticipantNumber() == 1 && DAT_GetParticipantAddress() == 1; }},
        {"participant list ends",
         [] { DIS_SendParticipantCommand(ParticipantCommand::Check, 3, 0x15); },
         "243: participant list complete",
         nothing,
         {},
         [] { return DAT_GetParticipantNumber() == 255; }},
        {"participant list by 244",
         [] { DIS_SendParticipantCommand(ParticipantCommand::Command244, 1, 0); },
         "244: participant 1 at address 01",
         nothing,
         {},
         [] { return DAT_GetParticipantNumber() == 1; }},
        {"participant list deleted by 246",
         [] {
             // A check fills the list first, so command 246 has an entry to delete; slot 16 is
             // asked again.
             DIS_SendParticipantCommand(ParticipantCommand::Check, 1, 0);
             DIS_SendParticipantCommand(ParticipantCommand::Command246, 5, 0);
         },
         "246: participant list deleted",
         nothing,
         {16},
         [] { return DAT_GetParticipantNumber() == 255; }},
        {"wink request served",
         [] {
             // An injected wink request gives the check command something to serve.
             CTL_InjectWink();
             DIS_SendParticipantCommand(ParticipantCommand::Check, 6, 0);
         },
         "243: wink request served",
         nothing,
         {},
         [] { return !DAT_GetFlag(DatFlag::WinkRequest); }},
        {"participant checked",
         [] {
             // The data request for message 15 brings the check result; below 254 means the
             // participant answered.
             DIS_SendParticipantCommand(ParticipantCommand::Check, 4, 0x0A);
             DIS_SendDataRequest(15);
         },
         "243: participant at address 0A checked: answers",
         nothing,
         {},
         [] { return DAT_GetParticipantCheckResult() < 254 && DAT_GetActuatorCode(0) == 0xC2; }},
        {"participant without answer",
         [] {
             // Address 15 has no participant, so the result must reach 254 or more.
             DIS_SendParticipantCommand(ParticipantCommand::Check, 4, 0x15);
             DIS_SendDataRequest(15);
         },
         "243: participant at address 15 checked: no answer",
         nothing,
         {},
         [] { return DAT_GetParticipantCheckResult() >= 254; }},
        {"actuator test",
         [] {
             // A test on actuator 0 first, then C2 must leave the test active.
             DIS_SendActuatorTest(0);
             DIS_SendActuatorTest(0xC2);
         },
         "222: actuator C2 driven",
         [] { DAT_SetActuatorTestActive(false); },
         {},
         [] { return DAT_GetActuatorTestActive(); }},
        {"actuator test ended",
         [] {
             // Ending on actuator 0 after actuator 1 must clear the active flag set by the spoil.
             DIS_SendActuatorTest(0);
             DIS_SendActuatorTest(1);
             DIS_SendActuatorTest(0);
         },
         "222: actuator test ended",
         [] { DAT_SetActuatorTestActive(true); },
         {},
         [] { return !DAT_GetActuatorTestActive(); }},
        {"an actuator that is not fitted",
         [] {
             // C3 is not fitted; slot 13 is asked again and the test must still read active.
             DIS_SendActuatorTest(0);
             DIS_SendActuatorTest(0xC3);
         },
         "222: actuator C3 is not fitted",
         nothing,
         {13},
         [] { return DAT_GetActuatorTestActive(); }},
        {"coding read skips to the next address",
         [] { DIS_SendCodingRead(3, 1, 0x81, 1); },
         "230: coding read 3/81: 8F = 0",
         nothing,
         {},
         [] { return DAT_GetCodingEntryAddress() == 0x8F && DAT_GetCodingEntryMax() == 2; }},
        {"coding write",
         [] { DIS_SendCodingWrite(3, 1, 0x8F, 1, 1); },
         "228: coding write 3/8F = 1",
         nothing,
         {},
         [] { return DAT_GetCodingEntryValue() == 1 && DAT_GetOperatingLockLevel() == 1; }},
        {"coding write beyond the limits",
         [] { DIS_SendCodingWrite(3, 1, 0x8F, 5, 1); },
         "228: coding write 3/8F = 5 refused: limits 0..2, keeps 0",
         nothing,
         {},
         [] { return DAT_GetCodingEntryValue() == 0; }},
        {"circuit label",
         [] { DIS_SendCircuitLabel(1, "Wintergarten Süd"); },
         "label circuit 1: label half 2: \"Wintergarten Süd\" (language 0)",
         [] { DAT_ClearCircuitLabel(TXT_HEIZKREIS_1); },
         {25},
         [] { return label(TXT_HEIZKREIS_1) == "Wintergarten Süd"; }},
    };
    return all;
}

// Parameter is an index into cases().
class EveryCommand : public ControllerPanel, public ::testing::WithParamInterface<size_t> {};

// Each case runs from the basic display on circuit 1; cases for circuit 2 select it inside act. 3
// s give time for the command and its report, 15 s for the requested answers; an empty request
// list relies on what arrives unasked.
TEST_P(EveryCommand, IsAppliedAndShowsInTheAnswersThatFollow)
{
    const Case& c = cases()[GetParam()];
    startToBasicDisplay();
    DAT_SelectCircuit(1);
    c.act();
    run(3000);
    EXPECT_TRUE(reported(c.report)) << allReports();
    c.spoil();
    for (uint8_t slot : c.requests)
        DIS_Request(slot);
    run(15000);
    EXPECT_TRUE(c.seen()) << "not seen in the answers";
    EXPECT_FALSE(log.contains("FATAL"));
}

// Test names keep only letters and digits, so "party mode, circuit 2" becomes "partymodecircuit2";
// the unsigned char cast keeps isalnum defined for non-ASCII bytes.
std::string caseName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name;
    for (const char* p = cases()[info.param].name; *p != 0; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

// Range excludes its end, so the indices run from 0 to cases().size() - 1.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryCommand, ::testing::Range<size_t>(0, cases().size()),
                         caseName);

// Every data request is answered with its message, the messages without content too, so no
// slot is left waiting.
TEST_F(ControllerPanel, EveryDataRequestIsAnswered)
{
    startToBasicDisplay();
    const uint8_t unknownBefore = DIS_UnknownMessageCount();
    for (uint8_t m = 0; m < DIS_MESSAGES; ++m)
        DIS_SendDataRequest(m, m == 25 ? 1 : 0);
    run(20000);
    EXPECT_TRUE(linkQuiet());
    // Counted from the value before the requests, so unknown messages seen during start-up do not
    // count.
    EXPECT_EQ(DIS_UnknownMessageCount() - unknownBefore, 5) << "messages 11, 12, 19, 20, 21";
}

TEST_F(ControllerPanel, AnUnknownCommandIsAnsweredAllTheSame)
{
    startToBasicDisplay();
    // A raw entry for command 199, queued directly since no builder exists for it; 1 << 3 | 7
    // evaluates to 15.
    std::array<uint8_t, DIS_TX_BUILDER_SIZE> entry{DIS_OWN_BLOCK, 1 << 3 | 7, 1, 199};
    DIS_Queue(entry);
    // A known command queued after the unknown one shows that the link goes on to the next entry.
    DIS_SendRoomSetTemp(22);
    run(3000);
    EXPECT_TRUE(reported("199 circuit 1: unknown command on message 1, answered only"))
        << allReports();
    EXPECT_TRUE(reported("205 circuit 1: room set temperature 22")) << "the link goes on";
    EXPECT_TRUE(linkQuiet());
}

} // namespace
