// Item accessors: temperatures, circuit values of the view, holiday dates, plant and service
// values, coding parameters.
#include "data/datapool.h"
#include "data/pool.h"
#include "kernel/dtm.h"

namespace {

// Every accessor below reads and writes through this one reference, so getters see whatever
// setters and the rest of the program put into the shared pool blocks.
DataPool& pool = dataPool;

// View offsets of the circuit values.
constexpr size_t VIEW_ROOM_TEMP = 2;
constexpr size_t VIEW_DHW_SET = 7;
constexpr size_t VIEW_DHW_SET_MAX = 8;
constexpr size_t VIEW_ROOM_SET = 9;
constexpr size_t VIEW_ROOM_SET_REDUCED = 10;
constexpr size_t VIEW_PARTY_SET = 11;
constexpr size_t VIEW_CURVE_SLOPE = 12;
constexpr size_t VIEW_CURVE_LEVEL = 13;
// These two index only a circuit's own record in pool.circuits, read through recordByte;
// VIEW_ROOM_TEMP is used both in the view and in those records.
constexpr size_t RECORD_FLOW_SET = 23;
constexpr size_t RECORD_RETURN_SET = 26;

// A byte of circuit 1's or circuit 2's record; other circuits read 0.
uint8_t recordByte(uint8_t circuit, size_t offset)
{
    // Circuit 1 maps to record 0 and circuit 2 to record 1; 0, 3 and higher never index the array,
    // and their 0 reads as 0 degrees through DAT_HalfToDegrees.
    return circuit == 1 || circuit == 2 ? pool.circuits[circuit - 1][offset] : 0;
}

// Writes one view byte and commits the view at once, so each setter below commits on its own;
// changing two values means two commits.
void setViewByte(size_t offset, uint8_t value)
{
    pool.view[offset] = value;
    DAT_CommitCircuitView();
}

// Fan-speed values per stage: minimum, maximum, value.
constexpr size_t fanOffset(uint8_t stage) { return stage == 2 ? 3 : 0; }

// The coding entry whose address and group match the request; the second when none does.
size_t codingEntry()
{
    // Each entry spans eight bytes from its start: group in the low three bits of byte e, address
    // at e+1, then 16-bit value, minimum and maximum at e+2, e+4 and e+6. Example: a request for
    // address 5, group 2 matches at 9 when coding[10] is 5 and coding[9] & 7 is 2.
    constexpr size_t entries[] = {1, 9, 17};
    for (size_t e : entries)
        if (pool.coding[e + 1] == pool.codingRequest.address &&
            (pool.coding[e] & 7) == pool.codingRequest.group)
            return e;
    // An unmatched request therefore reads and writes the entry at 9 as if it had matched.
    return entries[1];
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Temperatures

int16_t DAT_HalfToDegrees(int16_t v)
{
    // Half-degree steps are rounded half away from zero: 5 gives 3 and -5 gives (-6)/2 = -3, while
    // 4 and -4 give 2 and -2 because integer division truncates toward zero.
    return static_cast<int16_t>(v >= 0 ? (v + 1) / 2 : (v - 1) / 2);
}

int16_t DAT_ToDisplayTemp(int16_t c)
{
    // Returns the value unchanged for Celsius, so callers may use it without checking the unit.
    if (!DAT_GetTempUnitFahrenheit()) return c;
    // Multiplies by 1.8 in tenths and rounds away from zero before adding 32: 20 gives 365/10 =
    // 36, so 68; -3 gives -59/10 = -5, so 27.
    return static_cast<int16_t>((c >= 0 ? (18 * c + 5) / 10 : (18 * c - 5) / 10) + 32);
}

int16_t DAT_FromDisplayTemp(int16_t f)
{
    if (!DAT_GetTempUnitFahrenheit()) return f;
    // Inverse of DAT_ToDisplayTemp with the same rounding, applied to the difference from 32: 68
    // gives 369/18 = 20, and 0 gives -329/18 = -18.
    return static_cast<int16_t>(f >= 32 ? (10 * (f - 32) + 9) / 18 : (10 * (f - 32) - 9) / 18);
}

int16_t DAT_GetBoilerTemp() { return DAT_UnsignedHalfToDegrees(pool.status[2]); }
bool DAT_BoilerTempValid() { return !DAT_GetFlag(DatFlag::BoilerSensorFault); }
int16_t DAT_GetBoilerSetTemp() { return DAT_UnsignedHalfToDegrees(pool.system[2]); }
int16_t DAT_GetDhwTemp() { return DAT_UnsignedHalfToDegrees(pool.status[3]); }
bool DAT_DhwTempValid() { return !DAT_GetFlag(DatFlag::DhwSensorFault); }
// The byte is taken as signed, so 0xF6 reads -10 half-degrees and then -5 degrees; the boiler and
// hot-water bytes above are read unsigned.
int16_t DAT_GetOutsideTemp() { return DAT_HalfToDegrees(static_cast<int8_t>(pool.status[6])); }
bool DAT_OutsideTempValid() { return !DAT_GetFlag(DatFlag::OutsideSensorFault); }
int16_t DAT_GetOutsideTempDamped()
{
    return DAT_HalfToDegrees(static_cast<int8_t>(pool.statistics[0]));
}
int16_t DAT_GetRoomTemp()
{
    return DAT_HalfToDegrees(static_cast<int8_t>(pool.view[VIEW_ROOM_TEMP]));
}
int16_t DAT_GetCollectorTemp()
{
    // The collector value spans solar[8] and solar[9] and is read as a signed 16-bit count of
    // half-degrees, so it can go below zero.
    return DAT_HalfToDegrees(static_cast<int16_t>(DAT_LoadU16(&pool.solar[8])));
}
int16_t DAT_GetDhwSolarTemp() { return DAT_UnsignedHalfToDegrees(pool.solar[10]); }
int16_t DAT_GetCommonFlowTemp() { return DAT_UnsignedHalfToDegrees(pool.boiler[36]); }
int16_t DAT_GetCommonDemandTemp() { return DAT_UnsignedHalfToDegrees(pool.boiler[41]); }
int16_t DAT_GetDhwDiagSetTemp() { return DAT_UnsignedHalfToDegrees(pool.system[3]); }
int16_t DAT_GetCircuitRoomTemp(uint8_t circuit)
{
    return DAT_HalfToDegrees(static_cast<int8_t>(recordByte(circuit, VIEW_ROOM_TEMP)));
}
int16_t DAT_GetFlowSetTemp(uint8_t circuit)
{
    return DAT_UnsignedHalfToDegrees(recordByte(circuit, RECORD_FLOW_SET));
}
int16_t DAT_GetReturnSetTemp(uint8_t circuit)
{
    return DAT_UnsignedHalfToDegrees(recordByte(circuit, RECORD_RETURN_SET));
}
int16_t DAT_GetCircuitFlowTemp(uint8_t circuit)
{
    if (circuit != 1 && circuit != 2) return 0;
    // Circuit 1's flow value lies four bytes past STATUS_SLOT_FIRST and circuit 2's eight bytes
    // past it; other circuits return 0 before indexing.
    return DAT_UnsignedHalfToDegrees(pool.status[STATUS_SLOT_FIRST + 4 * circuit]);
}
uint8_t DAT_GetExternalRoomSetTemp(uint8_t circuit)
{
    // Returns the diagnosis byte raw, without the half-degree conversion the other temperatures
    // get.
    if (circuit == 1) return pool.circuitDiag[1];
    if (circuit == 2) return pool.circuitDiag[10];
    return 0;
}
int16_t DAT_GetReturnTemp() { return DAT_UnsignedHalfToDegrees(pool.circuitStatus[1]); }
// Shift binds tighter than &, so this yields bits 4 and 5: 0x2A gives 2.
uint8_t DAT_GetMixerState() { return pool.circuitStatus[2] >> 4 & 3; }

// ---------------------------------------------------------------------------------------------
// Circuit values

uint16_t DAT_GetCircuitModeWord() { return DAT_LoadU16(&pool.view[VIEW_MODE_WORD]); }
// The program sits in the low three bits of the mode word's first byte, 0 to 7.
uint8_t DAT_GetOperatingProgram() { return pool.view[VIEW_MODE_WORD] & 7; }

void DAT_SetOperatingProgram(uint8_t program)
{
    // Keeps the upper five bits of that byte and masks the program to three bits, so 9 is stored
    // as 1.
    setViewByte(VIEW_MODE_WORD,
                static_cast<uint8_t>((pool.view[VIEW_MODE_WORD] & ~7) | (program & 7)));
}

// Set temperatures are passed through as raw view bytes, with no half-degree or unit conversion;
// setters store the given byte.
uint8_t DAT_GetRoomSetTemp() { return pool.view[VIEW_ROOM_SET]; }
void DAT_SetRoomSetTemp(uint8_t c) { setViewByte(VIEW_ROOM_SET, c); }
uint8_t DAT_GetRoomSetTempReduced() { return pool.view[VIEW_ROOM_SET_REDUCED]; }
void DAT_SetRoomSetTempReduced(uint8_t c) { setViewByte(VIEW_ROOM_SET_REDUCED, c); }
uint8_t DAT_GetPartySetTemp() { return pool.view[VIEW_PARTY_SET]; }
void DAT_SetPartySetTemp(uint8_t c) { setViewByte(VIEW_PARTY_SET, c); }
uint8_t DAT_GetDhwSetTemp() { return pool.view[VIEW_DHW_SET]; }
void DAT_SetDhwSetTemp(uint8_t c) { setViewByte(VIEW_DHW_SET, c); }
uint8_t DAT_GetDhwSetTempMax() { return pool.view[VIEW_DHW_SET_MAX]; }
// The minimum comes from the settings block, not the view, and neither limit has a setter here.
uint8_t DAT_GetDhwSetTempMin() { return pool.settings[3]; }
uint8_t DAT_GetHeatingCurveSlope() { return pool.view[VIEW_CURVE_SLOPE]; }
void DAT_SetHeatingCurveSlope(uint8_t tenths) { setViewByte(VIEW_CURVE_SLOPE, tenths); }
// The level is a signed value kept in a byte: -3 is stored as 0xFD and read back as -3.
int8_t DAT_GetHeatingCurveLevel() { return static_cast<int8_t>(pool.view[VIEW_CURVE_LEVEL]); }
void DAT_SetHeatingCurveLevel(int8_t level)
{
    setViewByte(VIEW_CURVE_LEVEL, static_cast<uint8_t>(level));
}

// ---------------------------------------------------------------------------------------------
// Holiday dates

uint32_t DAT_PackedDateToSeconds(uint32_t packed)
{
    DateTime date{};
    // Packed layout: year in bits 0 to 15, month in bits 16 to 23, day in bits 24 to 31.
    date.year = static_cast<uint16_t>(packed & 0xFFFF);
    date.month = static_cast<uint8_t>(packed >> 16);
    date.day = static_cast<uint8_t>(packed >> 24);
    // Any field out of range gives 0; the day is checked only against 1 to 31.
    if (date.year < 1970 || date.year > 2099 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > 31)
        return 0;
    // Whole days times 86400, so the result is the start of that day in seconds.
    return DTM_DateToDays(date) * 86400u;
}

uint32_t DAT_SecondsToPackedDate(uint32_t seconds)
{
    const DateTime d = DTM_SecondsToDateTime(seconds);
    // The time of day is dropped; the packing mirrors the layout DAT_PackedDateToSeconds unpacks.
    return static_cast<uint32_t>(d.day) << 24 | static_cast<uint32_t>(d.month) << 16 | d.year;
}

uint32_t DAT_GetHolidayStart() { return pool.holidayStart; }
uint32_t DAT_GetHolidayEnd() { return pool.holidayEnd; }
// Packed copies live in the view while the seconds live in separate pool fields; the setters below
// write both so they stay in step.
uint32_t DAT_GetHolidayStartPacked() { return DAT_LoadU32(&pool.view[VIEW_HOLIDAY_START]); }
uint32_t DAT_GetHolidayEndPacked() { return DAT_LoadU32(&pool.view[VIEW_HOLIDAY_END]); }

void DAT_SetHolidayStart(uint32_t seconds)
{
    // The packed date goes to the view and the seconds to pool.holidayStart before the single
    // commit, so the committed view and the seconds agree.
    DAT_StoreU32(&pool.view[VIEW_HOLIDAY_START], DAT_SecondsToPackedDate(seconds));
    pool.holidayStart = seconds;
    DAT_CommitCircuitView();
}

void DAT_SetHolidayEnd(uint32_t seconds)
{
    // Same order as DAT_SetHolidayStart, for the end date.
    DAT_StoreU32(&pool.view[VIEW_HOLIDAY_END], DAT_SecondsToPackedDate(seconds));
    pool.holidayEnd = seconds;
    DAT_CommitCircuitView();
}

void DAT_ClearHoliday()
{
    // Both view dates take the DAT_NO_DATE marker and both second counts drop to 0 before the flag
    // change.
    DAT_StoreU32(&pool.view[VIEW_HOLIDAY_START], DAT_NO_DATE);
    DAT_StoreU32(&pool.view[VIEW_HOLIDAY_END], DAT_NO_DATE);
    pool.holidayStart = pool.holidayEnd = 0;
    DAT_SetFlag(DatFlag::HolidayActive, false); // commits
}

// ---------------------------------------------------------------------------------------------
// Plant values

uint32_t DAT_GetClockSeconds() { return DAT_LoadU32(&pool.system[6]); }
// Writes only the pool bytes, with no view commit, unlike the circuit setters.
void DAT_SetClockSeconds(uint32_t seconds) { DAT_StoreU32(&pool.system[6], seconds); }
uint16_t DAT_GetCodingPlug() { return DAT_LoadU16(&pool.config[0]); }
// Only a value of exactly 1 counts as two-stage.
bool DAT_TwoStageBurner() { return pool.config[3] == 1; }
// The lock level is the upper nibble of config[5], 0 to 15.
uint8_t DAT_GetOperatingLockLevel() { return pool.config[5] >> 4; }
uint8_t DAT_GetStatusNibble7() { return pool.status[7] & 0x0F; }
uint8_t DAT_GetExternalControlLevel() { return pool.boiler[43]; }
uint8_t DAT_GetDhwDiagnosisMode() { return pool.settings[4]; }
uint32_t DAT_GetFuelConsumption() { return DAT_LoadU32(&pool.statistics[2]); }
uint32_t DAT_GetOperatingHoursStage1() { return DAT_LoadU32(&pool.statistics[6]); }
uint32_t DAT_GetOperatingHoursStage2() { return DAT_LoadU32(&pool.statistics[10]); }
uint32_t DAT_GetBurnerStarts() { return DAT_LoadU32(&pool.statistics[14]); }
// Maintenance hours start at offset 19, after the 32-bit starts counter at 14 to 17.
uint16_t DAT_GetMaintenanceHours() { return DAT_LoadU16(&pool.statistics[19]); }
uint8_t DAT_GetMaintenanceInterval() { return pool.statistics[23]; }
uint32_t DAT_GetSolarEnergy() { return DAT_LoadU32(&pool.solar[0]); }
uint16_t DAT_GetSolarPumpHours() { return DAT_LoadU16(&pool.solar[4]); }
uint8_t DAT_GetSolarPumpSpeed() { return pool.solar[12]; }
uint32_t DAT_GetSolarStagnationHours() { return DAT_LoadU32(&pool.solar[17]); }
uint32_t DAT_GetSolarPumpStarts() { return DAT_LoadU32(&pool.solar[21]); }
uint32_t DAT_GetNightCirculationCount() { return DAT_LoadU32(&pool.solarStats[0]); }
uint32_t DAT_GetDiffTempMonitorCount() { return DAT_LoadU32(&pool.solarStats[4]); }
// Only the exact value 99 in solar[11] shows the counters.
bool DAT_SolarCountersShown() { return pool.solar[11] == 99; }

uint32_t DAT_GetDailySolarYield(uint8_t day)
{
    // Today's yield sits in the solar block, the seven days before in the extra block.
    if (day == 0) return DAT_LoadU32(&pool.solar[13]);
    // Day 1 reads extra[0..3], day 3 reads extra[8..11] and day 7 reads extra[24..27]; day 8 and
    // above read 0.
    if (day < 8) return DAT_LoadU32(&pool.extra[4 * (day - 1)]);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Service values

uint8_t DAT_GetFanSpeedMin(uint8_t stage) { return pool.burner[fanOffset(stage)]; }
uint8_t DAT_GetFanSpeedMax(uint8_t stage) { return pool.burner[fanOffset(stage) + 1]; }
uint8_t DAT_GetFanSpeed(uint8_t stage) { return pool.burner[fanOffset(stage) + 2]; }
// Writes the pool byte directly, with no commit.
void DAT_SetFanSpeed(uint8_t stage, uint8_t value) { pool.burner[fanOffset(stage) + 2] = value; }
uint8_t DAT_GetHeatOutputMin() { return pool.boiler[39]; }
uint8_t DAT_GetHeatOutputMax() { return pool.boiler[40]; }
// The current output is byte 38, with its limits just after it at 39 and 40.
uint8_t DAT_GetHeatOutput() { return pool.boiler[38]; }
void DAT_SetHeatOutput(uint8_t value) { pool.boiler[38] = value; }

// ---------------------------------------------------------------------------------------------
// Coding parameters

void DAT_SetCodingRequest(const CodingRequest& r) { pool.codingRequest = r; }
CodingRequest DAT_GetCodingRequest() { return pool.codingRequest; }
void DAT_SetCodingLevel(uint8_t level) { pool.codingLevel = level; }
uint8_t DAT_GetCodingLevel() { return pool.codingLevel; }
void DAT_SetCodingGroup(uint32_t group) { pool.codingGroup = group; }
uint32_t DAT_GetCodingGroup() { return pool.codingGroup; }
// Address byte of the entry codingEntry picks for the current request.
uint8_t DAT_GetCodingEntryAddress() { return pool.coding[codingEntry() + 1]; }
int16_t DAT_GetCodingEntryValue()
{
    // Value, minimum and maximum are signed 16-bit fields at offsets 2, 4 and 6 of the entry.
    return static_cast<int16_t>(DAT_LoadU16(&pool.coding[codingEntry() + 2]));
}
int16_t DAT_GetCodingEntryMin()
{
    return static_cast<int16_t>(DAT_LoadU16(&pool.coding[codingEntry() + 4]));
}
int16_t DAT_GetCodingEntryMax()
{
    return static_cast<int16_t>(DAT_LoadU16(&pool.coding[codingEntry() + 6]));
}

void DAT_SetCodingEntryValue(int16_t value)
{
    // Writes only the value field of the matched entry; minimum and maximum stay untouched.
    DAT_StoreU16(&pool.coding[codingEntry() + 2], static_cast<uint16_t>(value));
}
