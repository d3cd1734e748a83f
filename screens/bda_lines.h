// The value lines that the diagnosis (BDA...), the expert information (BEI...) and the
// information menu (BIM) share: each a row of the menu shell with its label, its value and the
// rule that shows it. A family's table lists these rows and adds its submenu lines, which open
// its own show menus.
#pragma once

#include <array>
#include <cstdint>

#include "data/datapool.h"
#include "widgets/men.h"

// --- readers and rules -----------------------------------------------------------------------

bool BDA_CommonFlowValid();
bool BDA_BurnerStage1On();
bool BDA_BurnerStage2On();
bool BDA_InternalPumpOn();
bool BDA_InternalOutputOn();
bool BDA_CollectiveFault();
bool BDA_RadioClockSignal();
bool BDA_ExternalDemand();
bool BDA_ExternalLock();
// Rule for showing the common flow line, kept apart from its validity, BDA_CommonFlowValid.
bool BDA_CommonFlowShown();
bool BDA_ModuleOutputsShown(); // maximum heat output and internal output: burner type 0
bool BDA_ExternalConnection(); // the external connection extension and its lines
bool BDA_ParticipantShown();   // the panel's participant number on the controller's network
bool BDA_FuelShown();          // fuel consumption
void BDA_DrawBurnerLabel(uint8_t row, const GFX_Rect& r); // "Brenner" or "Brenner 1.Stufe"
// Raw values that the rows format as code, counter or percentage.
uint32_t BDA_CodingPlug();
uint32_t BDA_HeatOutput();
uint32_t BDA_OwnParticipantNumber();
uint32_t BDA_ExternalControlLevel();

// Of the selected circuit.
int16_t BDA_RoomSetTemp();
int16_t BDA_RoomSetTempReduced();
// Valid only for circuits 1 and 2 whose room sensor fault flag is clear.
bool BDA_RoomTempValid();
int16_t BDA_ExternalRoomSetTemp();
// True when the external set value is non-zero.
bool BDA_ExternalRoomSetShown();
uint32_t BDA_Slope();
int16_t BDA_Level();
bool BDA_CircuitPumpOn();
uint32_t BDA_Mixer();
// Hidden while the holiday start reads 0.
bool BDA_HolidayShown();
uint32_t BDA_HolidayStart();
uint32_t BDA_HolidayEnd();
// Status texts of the selected circuit, shown by the programme and state groups.
TextId BDA_ProgramState();
TextId BDA_HeatingState();
// Circuit 2's flow and return.
int16_t BDA_FlowTemp2();
bool BDA_FlowValid2();
int16_t BDA_FlowSetTemp2();
int16_t BDA_ReturnSetTemp2();
// Of the selected circuit, although its shown rule, BDA_ReturnShown2, reads circuit 2's flag.
bool BDA_ReturnValid();
bool BDA_ReturnShown2();

// Hot water: the time-program lines of circuit 1 or 2 and the temperature line.
bool BDA_DhwProgramShown1();
// With several circuits, shown while the hot-water time-programs flag is clear; with one, only if
// that circuit is 2.
bool BDA_DhwProgramShown2();
// Each also needs a configured circulation pump.
bool BDA_CirculationProgramShown1();
bool BDA_CirculationProgramShown2();
bool BDA_DhwTempShown();
bool BDA_StoragePumpOn();
bool BDA_CirculationPumpOn();
bool BDA_CirculationPumpConfigured();
bool BDA_FlowSwitchOn();
// True for diagnosis modes 1 and 2.
bool BDA_FlowSwitchShown();

// Solar: without a solar module every solar flag reads clear and every temperature invalid.
bool BDA_CollectorValid();
bool BDA_DhwSolarValid();
bool BDA_CollectorShown();
bool BDA_SolarCountersShown();
bool BDA_SolarPumpOn();
bool BDA_SolarPumpSwitchShown(); // pump on/off instead of its speed
// Shown only with a solar module and its speed flag set; otherwise the on/off line takes its
// place.
bool BDA_SolarPumpSpeedShown();
bool BDA_AfterHeatingSuppressed();
uint32_t BDA_SolarPumpHours();
uint32_t BDA_SolarPumpSpeed();

// The title line of a time program's show menu with today's weekday, and the time bar of the
// program's phases today. The bar is drawn by the third line of its group across the second
// and the third, so the second line of a time-program group is BDA_BAR_SPACE.
void BDA_DrawWeekday(uint8_t row, const GFX_Rect& r);
// Each passes its circuit and program to the same painter; only the heating bar follows the
// selection.
void BDA_DrawHeatingBar(uint8_t row, const GFX_Rect& r); // of the selected circuit
void BDA_DrawDhwBar1(uint8_t row, const GFX_Rect& r);    // hot water of circuit 1
void BDA_DrawDhwBar2(uint8_t row, const GFX_Rect& r);
void BDA_DrawCirculationBar1(uint8_t row, const GFX_Rect& r);
void BDA_DrawCirculationBar2(uint8_t row, const GFX_Rect& r);

// --- rows --------------------------------------------------------------------------------------

// A shared submenu line that opens the family's own show menu.
constexpr MEN_Row BDA_Opens(MEN_Row row, StateHandler showMenu)
{
    // Copies the row with only its target replaced, so the text, the rule and the submenu mark
    // stay as shared.
    row.target = showMenu;
    return row;
}

// General.
inline constexpr MEN_Row BDA_OUTSIDE_TEMP{
    .text = TXT_AUSSENTEMPERATUR,
    .value = MEN_Temperature(DAT_GetOutsideTemp, DAT_OutsideTempValid)};
inline constexpr MEN_Row BDA_BOILER_TEMP{
    .text = TXT_KESSELTEMPERATUR, .value = MEN_Temperature(DAT_GetBoilerTemp, DAT_BoilerTempValid)};
// The shown rule hides the line, and a separate validity reader marks the value when the sensor
// reports a fault.
inline constexpr MEN_Row BDA_COMMON_FLOW{
    .text = TXT_GEM_VORLAUFTEMP,
    .shown = BDA_CommonFlowShown,
    .value = MEN_Temperature(DAT_GetCommonFlowTemp, BDA_CommonFlowValid)};
// No validity reader is given for the common demand value.
inline constexpr MEN_Row BDA_COMMON_DEMAND{.text = TXT_GEM_ANFORDER_TEMP,
                                           .value = MEN_Temperature(DAT_GetCommonDemandTemp)};
// The label comes from BDA_DrawBurnerLabel and names stage 1 only on a two-stage burner; the value
// is stage 1's state either way.
inline constexpr MEN_Row BDA_BURNER{.draw = BDA_DrawBurnerLabel,
                                    .value = MEN_OnOff(BDA_BurnerStage1On)};
inline constexpr MEN_Row BDA_HOURS_1{
    .text = TXT_BETRIEBSSTD, .value = MEN_Counter(DAT_GetOperatingHoursStage1, TXT_EINHEIT_H)};
// This and the stage-2 hours line appear only with a two-stage burner.
inline constexpr MEN_Row BDA_BURNER_2{.text = TXT_BRENNER_STUFE_2,
                                      .shown = DAT_TwoStageBurner,
                                      .value = MEN_OnOff(BDA_BurnerStage2On)};
inline constexpr MEN_Row BDA_HOURS_2{.text = TXT_BETRIEBSSTD,
                                     .shown = DAT_TwoStageBurner,
                                     .value =
                                         MEN_Counter(DAT_GetOperatingHoursStage2, TXT_EINHEIT_H)};
inline constexpr MEN_Row BDA_BURNER_STARTS{.text = TXT_BRENNERSTARTS,
                                           .value = MEN_Counter(DAT_GetBurnerStarts)};
inline constexpr MEN_Row BDA_CODING_PLUG{.text = TXT_CODIERSTECKER,
                                         .value = MEN_Code(BDA_CodingPlug, 4)};
inline constexpr MEN_Row BDA_FUEL{.text = TXT_BRENNST_VERBR,
                                  .shown = BDA_FuelShown,
                                  .value = MEN_Counter(DAT_GetFuelConsumption)};
// Shares BDA_ModuleOutputsShown with the internal output line, so both appear for burner type 0
// only.
inline constexpr MEN_Row BDA_MAX_HEAT_OUTPUT{.text = TXT_MAXIMALE_HEIZLEISTUNG,
                                             .shown = BDA_ModuleOutputsShown,
                                             .value = MEN_Counter(BDA_HeatOutput, TXT_PROZENT)};
// Has no shown rule, unlike the internal output.
inline constexpr MEN_Row BDA_INTERNAL_PUMP{.text = TXT_INTERNE_PUMPE,
                                           .value = MEN_OnOff(BDA_InternalPumpOn)};
inline constexpr MEN_Row BDA_INTERNAL_OUTPUT{.text = TXT_INTERNER_AUSGANG,
                                             .shown = BDA_ModuleOutputsShown,
                                             .value = MEN_OnOff(BDA_InternalOutputOn)};
// Shown with the external connection extension, like its group's opening line.
inline constexpr MEN_Row BDA_COLLECTIVE_FAULT{.text = TXT_SAMMELSTOERUNG,
                                              .shown = BDA_ExternalConnection,
                                              .value = MEN_OnOff(BDA_CollectiveFault)};
inline constexpr MEN_Row BDA_PARTICIPANT{.text = TXT_TEILNEHMER_NR,
                                         .shown = BDA_ParticipantShown,
                                         .value = MEN_Counter(BDA_OwnParticipantNumber)};
inline constexpr MEN_Row BDA_TIME{.text = TXT_UHRZEIT, .value = MEN_Time()};
inline constexpr MEN_Row BDA_DATE{.text = TXT_DATUM, .value = MEN_Date()};
inline constexpr MEN_Row BDA_RADIO_CLOCK{.text = TXT_FUNKUHRENSIGNAL,
                                         .value = MEN_YesNo(BDA_RadioClockSignal)};
// The line that opens the external connection's group (target: the family's show menu).
inline constexpr MEN_Row BDA_EXT_CONNECTION{
    .text = TXT_EXT_ANSCHLUSSERWEIT, .shown = BDA_ExternalConnection, .draw = MEN_SubmenuMark};
// The first row is the group's title and carries no value; the other three set no shown rule of
// their own.
inline constexpr std::array<MEN_Row, 4> BDA_EXT_CONNECTION_GROUP{{
    {.text = TXT_EXT_ANSCHLUSSERWEIT},
    {.text = TXT_ANFORDERN, .value = MEN_OnOff(BDA_ExternalDemand)},
    {.text = TXT_SPERREN, .value = MEN_OnOff(BDA_ExternalLock)},
    {.text = TXT_EXT_AUFSCHLT_0_10V, .value = MEN_Counter(BDA_ExternalControlLevel, TXT_PROZENT)},
}};

// Heating circuit, of the selected circuit.
inline constexpr MEN_Row BDA_PROGRAMME{.text = TXT_BETRIEBSPROGRAMM, .draw = MEN_SubmenuMark};
inline constexpr MEN_Row BDA_STATE{.text = TXT_BETRIEBSSTATUS, .draw = MEN_SubmenuMark};
inline constexpr MEN_Row BDA_TIME_PROGRAMME{.text = TXT_ZEITPROGRAMM, .draw = MEN_SubmenuMark};
inline constexpr MEN_Row BDA_ROOM_SET{.text = TXT_RAUM_SOLLTEMP,
                                      .value = MEN_Temperature(BDA_RoomSetTemp)};
// Shown only with a remote control; validity follows the selected circuit's room sensor flag.
inline constexpr MEN_Row BDA_ROOM_ACTUAL{.text = TXT_RAUM_ISTTEMP,
                                         .shown = DAT_HasRemoteControl,
                                         .value =
                                             MEN_Temperature(DAT_GetRoomTemp, BDA_RoomTempValid)};
inline constexpr MEN_Row BDA_ROOM_REDUCED{.text = TXT_RED_RAUM_SOLLTEMP,
                                          .value = MEN_Temperature(BDA_RoomSetTempReduced)};
// Hidden while the external set value reads 0.
inline constexpr MEN_Row BDA_EXT_ROOM_SET{.text = TXT_EXT_RAUM_SOLLTEMP,
                                          .shown = BDA_ExternalRoomSetShown,
                                          .value = MEN_Temperature(BDA_ExternalRoomSetTemp)};
inline constexpr MEN_Row BDA_SLOPE{.text = TXT_NEIGUNG, .value = MEN_Slope(BDA_Slope)};
inline constexpr MEN_Row BDA_LEVEL{.text = TXT_NIVEAU, .value = MEN_Level(BDA_Level)};
inline constexpr MEN_Row BDA_CIRCUIT_PUMP{.text = TXT_HEIZKREISPUMPE,
                                          .value = MEN_OnOff(BDA_CircuitPumpOn)};
inline constexpr MEN_Row BDA_MIXER{.text = TXT_MISCHER, .value = MEN_Mixer(BDA_Mixer)};
// Opens the flow group and has no shown rule, unlike the return and holiday lines.
inline constexpr MEN_Row BDA_FLOW{.text = TXT_VORLAUFTEMPERATUR, .draw = MEN_SubmenuMark};
// Follows circuit 2's flag whichever circuit is selected.
inline constexpr MEN_Row BDA_RETURN{
    .text = TXT_RUECKLAUFTEMP, .shown = BDA_ReturnShown2, .draw = MEN_SubmenuMark};
// Shown only while a holiday start is set.
inline constexpr MEN_Row BDA_HOLIDAY{
    .text = TXT_FERIENPROGRAMM, .shown = BDA_HolidayShown, .draw = MEN_SubmenuMark};
// Circuit 2's flow and return as their actual values only.
inline constexpr MEN_Row BDA_FLOW_ACTUAL{.text = TXT_VORLAUFTEMPERATUR,
                                         .value = MEN_Temperature(BDA_FlowTemp2, BDA_FlowValid2)};
// Actual return temperature from DAT_GetReturnTemp, with validity taken from the selected circuit.
inline constexpr MEN_Row BDA_RETURN_ACTUAL{.text = TXT_RUECKLAUFTEMP,
                                           .shown = BDA_ReturnShown2,
                                           .value =
                                               MEN_Temperature(DAT_GetReturnTemp, BDA_ReturnValid)};

// Show-menu groups: the first row is the title, and the rows after it carry the values.
inline constexpr std::array<MEN_Row, 2> BDA_PROGRAMME_GROUP{{
    {.text = TXT_BETRIEBSPROGRAMM_DOPPELPUNKT},
    {.value = MEN_Text(BDA_ProgramState)},
}};
inline constexpr std::array<MEN_Row, 2> BDA_STATE_GROUP{{
    {.text = TXT_BETRIEBSSTATUS_DOPPELPUNKT},
    {.value = MEN_Text(BDA_HeatingState)},
}};
// An empty row that keeps the line free, because the bar drawn by the next row paints over it.
inline constexpr MEN_Row BDA_BAR_SPACE{};
// Weekday title first, the bar painter third, and the current time fourth.
inline constexpr std::array<MEN_Row, 4> BDA_TIME_PROGRAMME_GROUP{{
    {.text = TXT_ZEITPROGRAMM, .draw = BDA_DrawWeekday},
    BDA_BAR_SPACE,
    {.draw = BDA_DrawHeatingBar},
    BDA_TIME,
}};
// Start and end dates of the selected circuit's holiday.
inline constexpr std::array<MEN_Row, 3> BDA_HOLIDAY_GROUP{{
    {.text = TXT_FERIENPROGRAMM},
    {.text = TXT_ABREISETAG, .value = MEN_Date(BDA_HolidayStart)},
    {.text = TXT_RUECKREISETAG, .value = MEN_Date(BDA_HolidayEnd)},
}};
// Circuit 2's set and actual flow temperatures, whatever the selection.
inline constexpr std::array<MEN_Row, 3> BDA_FLOW_GROUP{{
    {.text = TXT_VORLAUFTEMPERATUR},
    {.text = TXT_SOLL, .value = MEN_Temperature(BDA_FlowSetTemp2)},
    {.text = TXT_IST, .value = MEN_Temperature(BDA_FlowTemp2, BDA_FlowValid2)},
}};
// The set value is circuit 2's; the actual value comes from DAT_GetReturnTemp, with the selected
// circuit's validity.
inline constexpr std::array<MEN_Row, 3> BDA_RETURN_GROUP{{
    {.text = TXT_RUECKLAUFTEMP},
    {.text = TXT_SOLL, .value = MEN_Temperature(BDA_ReturnSetTemp2)},
    {.text = TXT_IST, .value = MEN_Temperature(DAT_GetReturnTemp, BDA_ReturnValid)},
}};

// Hot water: the time programs of circuit 1 and circuit 2, then the other values.
inline constexpr MEN_Row BDA_DHW_PROGRAM_1{
    .text = TXT_ZEITPROGR_WARMWASSER, .shown = BDA_DhwProgramShown1, .draw = MEN_SubmenuMark};
// Same text as circuit 1's line; only the shown rule tells them apart.
inline constexpr MEN_Row BDA_DHW_PROGRAM_2{
    .text = TXT_ZEITPROGR_WARMWASSER, .shown = BDA_DhwProgramShown2, .draw = MEN_SubmenuMark};
inline constexpr MEN_Row BDA_CIRCULATION_PROGRAM_1{.text = TXT_ZEITPROGR_ZIRKULATION,
                                                   .shown = BDA_CirculationProgramShown1,
                                                   .draw = MEN_SubmenuMark};
inline constexpr MEN_Row BDA_CIRCULATION_PROGRAM_2{.text = TXT_ZEITPROGR_ZIRKULATION,
                                                   .shown = BDA_CirculationProgramShown2,
                                                   .draw = MEN_SubmenuMark};
// Same layout as the heating group, with circuit 1's hot-water bar.
inline constexpr std::array<MEN_Row, 4> BDA_DHW_PROGRAM_GROUP_1{{
    {.text = TXT_ZEITPROGR_WARMWASSER},
    BDA_BAR_SPACE,
    {.draw = BDA_DrawDhwBar1},
    BDA_TIME,
}};
// Circuit 2's hot-water bar, in the same layout.
inline constexpr std::array<MEN_Row, 4> BDA_DHW_PROGRAM_GROUP_2{{
    {.text = TXT_ZEITPROGR_WARMWASSER},
    BDA_BAR_SPACE,
    {.draw = BDA_DrawDhwBar2},
    BDA_TIME,
}};
// Circulation bars follow the same layout, one group per circuit.
inline constexpr std::array<MEN_Row, 4> BDA_CIRCULATION_PROGRAM_GROUP_1{{
    {.text = TXT_ZEITPROGR_ZIRKULATION},
    BDA_BAR_SPACE,
    {.draw = BDA_DrawCirculationBar1},
    BDA_TIME,
}};
inline constexpr std::array<MEN_Row, 4> BDA_CIRCULATION_PROGRAM_GROUP_2{{
    {.text = TXT_ZEITPROGR_ZIRKULATION},
    BDA_BAR_SPACE,
    {.draw = BDA_DrawCirculationBar2},
    BDA_TIME,
}};
// Shown according to the hot-water diagnosis mode.
inline constexpr MEN_Row BDA_DHW_TEMP_ACTUAL{.text = TXT_WARMWASSER_ISTT,
                                             .shown = BDA_DhwTempShown,
                                             .value =
                                                 MEN_Temperature(DAT_GetDhwTemp, DAT_DhwTempValid)};
inline constexpr MEN_Row BDA_STORAGE_PUMP{.text = TXT_SPEICHERLADEPUMPE,
                                          .value = MEN_OnOff(BDA_StoragePumpOn)};
// Shown only while the circulation pump is configured.
inline constexpr MEN_Row BDA_CIRCULATION_PUMP{.text = TXT_ZIRKULATIONSPUMPE,
                                              .shown = BDA_CirculationPumpConfigured,
                                              .value = MEN_OnOff(BDA_CirculationPumpOn)};
// Shown for diagnosis modes 1 and 2.
inline constexpr MEN_Row BDA_FLOW_SWITCH{.text = TXT_STROEMUNGSSCHALTER,
                                         .shown = BDA_FlowSwitchShown,
                                         .value = MEN_OnOff(BDA_FlowSwitchOn)};

// Solar.
inline constexpr MEN_Row BDA_COLLECTOR{
    .text = TXT_KOLLEKTORTEMP,
    .shown = BDA_CollectorShown,
    .value = MEN_Temperature(DAT_GetCollectorTemp, BDA_CollectorValid)};
// Has no shown rule; without solar its value reads invalid.
inline constexpr MEN_Row BDA_DHW_SOLAR{
    .text = TXT_WARMWASSER_SOLAR, .value = MEN_Temperature(DAT_GetDhwSolarTemp, BDA_DhwSolarValid)};
// Pump hours are shown in every case, unlike the four counters that follow.
inline constexpr MEN_Row BDA_SOLAR_PUMP_HOURS{
    .text = TXT_SOLARPUMPE, .value = MEN_Counter(BDA_SolarPumpHours, TXT_EINHEIT_H)};
inline constexpr MEN_Row BDA_SOLAR_ENERGY{
    .text = TXT_SOLARENERGIE, .value = MEN_Counter(DAT_GetSolarEnergy, TXT_EINHEIT_KWH)};
// This and the next three counters appear together under BDA_SolarCountersShown.
inline constexpr MEN_Row BDA_SOLAR_PUMP_STARTS{.text = TXT_SOLARPUMPE_STARTS,
                                               .shown = BDA_SolarCountersShown,
                                               .value = MEN_Counter(DAT_GetSolarPumpStarts)};
inline constexpr MEN_Row BDA_SOLAR_STAGNATION{
    .text = TXT_SOLAR_STAGNATION,
    .shown = BDA_SolarCountersShown,
    .value = MEN_Counter(DAT_GetSolarStagnationHours, TXT_EINHEIT_H)};
inline constexpr MEN_Row BDA_NIGHT_CIRCULATION{.text = TXT_NACHTZIRKULATION,
                                               .shown = BDA_SolarCountersShown,
                                               .value = MEN_Counter(DAT_GetNightCirculationCount)};
inline constexpr MEN_Row BDA_DIFF_TEMP_MONITOR{.text = TXT_DIFF_T_UEBERWACH,
                                               .shown = BDA_SolarCountersShown,
                                               .value = MEN_Counter(DAT_GetDiffTempMonitorCount)};
// This and the speed line exclude each other, so exactly one of them shows.
inline constexpr MEN_Row BDA_SOLAR_PUMP{
    .text = TXT_SOLARPUMPE, .shown = BDA_SolarPumpSwitchShown, .value = MEN_OnOff(BDA_SolarPumpOn)};
inline constexpr MEN_Row BDA_SOLAR_PUMP_SPEED{.text = TXT_DREHZAHL_SOLARPUMPE,
                                              .shown = BDA_SolarPumpSpeedShown,
                                              .value =
                                                  MEN_Counter(BDA_SolarPumpSpeed, TXT_PROZENT)};
// Has no shown rule; without solar the value reads off.
inline constexpr MEN_Row BDA_AFTER_HEATING{.text = TXT_NACHHEIZUNTERDR,
                                           .value = MEN_OnOff(BDA_AfterHeatingSuppressed)};
