// The pool's storage, flags, circuit selection and view, circuit labels and the clear at start.
#include "data/datapool.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/utf8.h"
#include "data/pool.h"
#include "data/timeprog.h"
#include "display/flash.h"
#include "display/lcd.h"
#include "display/text.h"
#include "kernel/app.h"
#include "kernel/evt.h"

namespace {

// Every function in this file reads and writes the one global pool through this reference.
DataPool& pool = dataPool;

// These asserts fix each array's byte length, so the hard-coded offsets used below and in the flag
// and field tables stay inside their blocks.
static_assert(sizeof(DataPool::statistics) == 24 && sizeof(DataPool::circuits[0]) == 28);
static_assert(sizeof(DataPool::settings) == 7 && sizeof(DataPool::system) == 10 &&
              sizeof(DataPool::burner) == 11);
static_assert(sizeof(DataPool::config) == 30 && sizeof(DataPool::coding) == 26 &&
              sizeof(DataPool::boiler) == 54);
static_assert(sizeof(DataPool::participant) == 37 && sizeof(DataPool::solar) == 25);
static_assert(sizeof(DataPool::circuitDiag) == 27 && sizeof(DataPool::faultList) == 110);
static_assert(sizeof(DataPool::extra) == 29 && sizeof(DataPool::solarStats) == 29);
static_assert(sizeof(DataPool::labels[0]) == 40 && sizeof(DataPool::status) == 20);

uint8_t circuitType(uint8_t n)
{
    // Config byte 23 packs a two-bit type per circuit: circuit 1 in bits 0..1, circuit 2 in bits
    // 2..3. For example, 0x09 gives circuit 1 type 1 and circuit 2 type 2, and type 0 means not
    // configured.
    return static_cast<uint8_t>(pool.config[23] >> (2 * (n - 1)) & 3);
}

std::span<uint8_t> statusSlot(uint8_t circuit)
{
    // Each circuit has a 4-byte slot in the status block at STATUS_SLOT_FIRST + 4 * circuit, so
    // the slots of consecutive circuits lie side by side.
    return std::span<uint8_t>(pool.status)
        .subspan(STATUS_SLOT_FIRST + 4 * circuit, DAT_CIRCUIT_STATUS_SIZE);
}

// Label of TXT_HEIZKREIS_1 or TXT_HEIZKREIS_2; -1 for any other text.
int labelIndex(TextId id)
{
    if (id == TXT_HEIZKREIS_1) return 0;
    if (id == TXT_HEIZKREIS_2) return 1;
    return -1;
}

bool flagIsCircuitValue(DatBlock b)
{
    // Flags in these two blocks live in the panel's working copy, so a change has to be written
    // back to the selected circuit's record.
    return b == DatBlock::CircuitView || b == DatBlock::CircuitStatus;
}

} // namespace

// Maps a block id to its pool array. The Count id falls through to an empty span, and every read
// through DAT_ReadByte then returns 0.
std::span<uint8_t> DAT_Block(DatBlock b)
{
    switch (b) {
    case DatBlock::Statistics: return pool.statistics;
    case DatBlock::Circuit1: return pool.circuits[0];
    case DatBlock::Circuit2: return pool.circuits[1];
    case DatBlock::Circuit3: return pool.circuits[2];
    case DatBlock::Settings: return pool.settings;
    case DatBlock::System: return pool.system;
    case DatBlock::Burner: return pool.burner;
    case DatBlock::Config: return pool.config;
    case DatBlock::Coding: return pool.coding;
    case DatBlock::Boiler: return pool.boiler;
    case DatBlock::Participant: return pool.participant;
    case DatBlock::Solar: return pool.solar;
    case DatBlock::CircuitDiag: return pool.circuitDiag;
    case DatBlock::FaultList: return pool.faultList;
    case DatBlock::FaultHistory: return pool.faultHistory;
    case DatBlock::Extra: return pool.extra;
    case DatBlock::SolarStats: return pool.solarStats;
    case DatBlock::Label1: return pool.labels[0];
    case DatBlock::Label2: return pool.labels[1];
    case DatBlock::Status: return pool.status;
    case DatBlock::CircuitView: return pool.view;
    case DatBlock::CircuitStatus: return pool.circuitStatus;
    case DatBlock::StatusFlags: return pool.statusFlags;
    case DatBlock::StatusByte7: return pool.statusByte7;
    case DatBlock::Count: break;
    }
    return {};
}

DatBlock DAT_CircuitRecord(uint8_t circuit)
{
    // The circuit records are consecutive in DatBlock, so circuit 2 maps to Circuit1 + 1, which is
    // Circuit2.
    return static_cast<DatBlock>(static_cast<uint8_t>(DatBlock::Circuit1) + circuit - 1);
}

uint8_t DAT_ReadByte(DatBlock b, size_t offset)
{
    const std::span<uint8_t> bytes = DAT_Block(b);
    // The check uses the real span size, so an offset past the block reads 0 instead of a
    // neighbouring block's byte.
    return offset < bytes.size() ? bytes[offset] : 0;
}

uint16_t DAT_ReadU16(DatBlock b, size_t offset)
{
    // Little-endian: bytes 0x34, 0x12 give 0x1234. Each byte is checked on its own, so a value
    // that crosses the block end gets 0 in its high part.
    return static_cast<uint16_t>(DAT_ReadByte(b, offset) | DAT_ReadByte(b, offset + 1) << 8);
}

uint32_t DAT_ReadU32(DatBlock b, size_t offset)
{
    // Built from two 16-bit halves, low half first, each with the same per-byte bounds check.
    return DAT_ReadU16(b, offset) | static_cast<uint32_t>(DAT_ReadU16(b, offset + 2)) << 16;
}

bool DAT_GetFlag(DatFlag f)
{
    // The row index equals the enum value, as the header's static_assert requires, so the lookup
    // needs no search.
    const DatFlagPlace& p = DAT_FLAG_PLACES[static_cast<size_t>(f)];
    return DAT_ReadByte(p.block, p.offset) >> p.bit & 1;
}

void DAT_SetFlag(DatFlag f, bool on)
{
    const DatFlagPlace& p = DAT_FLAG_PLACES[static_cast<size_t>(f)];
    // This write has no runtime bounds check; it relies on the compile-time check that every
    // flag's offset lies inside its block.
    uint8_t& byte = DAT_Block(p.block)[p.offset];
    const uint8_t mask = static_cast<uint8_t>(1u << p.bit);
    byte = static_cast<uint8_t>(on ? byte | mask : byte & ~mask);
    if (flagIsCircuitValue(p.block)) DAT_CommitCircuitView();
}

uint8_t DAT_GetField(DatField f, uint8_t i)
{
    const DatFieldPlace& p = DAT_FIELD_PLACES[static_cast<size_t>(f)];
    // A list index past its count reads 0; for example, ActuatorCodes with i = 25 reads 0.
    if (i >= p.count) return 0;
    const uint8_t bits = DAT_ReadByte(p.block, size_t{p.offset} + i) & p.mask;
    // The shift is the mask's trailing zero count. BurnerType (mask 0x30) on byte 0x20 gives 2.
    // ModuleType's mask 0x0D has no trailing zeros, so bits 2..3 stay in place and the LON value 1
    // needs them clear.
    return static_cast<uint8_t>(bits >> std::countr_zero(p.mask));
}

// ---------------------------------------------------------------------------------------------
// Circuit selection and view

uint8_t DAT_GetSelectedCircuit() { return pool.selectedCircuit; }

uint8_t DAT_CircuitCount()
{
    // Counts circuits with a non-zero type. When neither is configured it still reports 1, so
    // there is always one circuit to show.
    const uint8_t n = static_cast<uint8_t>((circuitType(1) != 0) + (circuitType(2) != 0));
    return n == 0 ? 1 : n;
}

uint8_t DAT_FirstCircuit()
{
    // Circuit 1 is the fallback when neither circuit is configured.
    if (circuitType(1) != 0) return 1;
    if (circuitType(2) != 0) return 2;
    return 1;
}

// Only circuits 1 and 2 can be present; the third record never counts here.
bool DAT_CircuitPresent(uint8_t n) { return (n == 1 || n == 2) && circuitType(n) != 0; }

void DAT_SelectCircuit(uint8_t n)
{
    if (n > 2) {
        EVT_Post(PRIO_UI, SIG_BED_ERROR_RESET, RESET_CIRCUIT_RANGE);
        return;
    }
    // The outgoing circuit's edits are committed before the selection changes, or they would be
    // overwritten by the load. Selecting 0 commits and then loads nothing, so the view keeps the
    // old circuit's bytes.
    DAT_CommitCircuitView();
    pool.selectedCircuit = n;
    DAT_LoadCircuitView(n);
}

namespace {

// Steps the selection through the present circuits; `step` maps a circuit to the next one to try.
void stepCircuit(uint8_t (*step)(uint8_t))
{
    uint8_t c = pool.selectedCircuit;
    // The number of tries is bounded by the circuit count. With only circuit 2 present and
    // selected, the single try reaches 1, which is absent, so the selection stays 2.
    for (uint8_t tries = DAT_CircuitCount(); tries > 0; --tries) {
        c = step(c);
        if (DAT_CircuitPresent(c)) {
            DAT_SelectCircuit(c);
            return;
        }
    }
}

} // namespace

void DAT_NextCircuit()
{
    // Next maps 1 to 2 and anything else to 1; previous maps 2 to 1 and anything else to 2. They
    // differ only when starting from 0.
    stepCircuit([](uint8_t c) -> uint8_t { return c == 1 ? 2 : 1; });
}

void DAT_PrevCircuit()
{
    stepCircuit([](uint8_t c) -> uint8_t { return c == 2 ? 1 : 2; });
}

void DAT_LoadCircuitView(uint8_t n)
{
    if (n >= 3) {
        EVT_Post(PRIO_UI, SIG_BED_ERROR_RESET, RESET_CIRCUIT_RANGE);
        return;
    }
    // Circuit 0 is not an error here; there is simply no record to load.
    if (n == 0) return;
    // A message for the circuit that is not selected only updates its record.
    if (n != pool.selectedCircuit && pool.selectedCircuit != 0) return;
    // The record fills the view and the circuit's status slot fills circuitStatus. The holiday
    // dates are converted to seconds once here, so the holiday getters do not need to convert.
    pool.view = pool.circuits[n - 1];
    const std::span<uint8_t> slot = statusSlot(n);
    std::copy(slot.begin(), slot.end(), pool.circuitStatus.begin());
    pool.holidayStart = DAT_PackedDateToSeconds(DAT_LoadU32(&pool.view[VIEW_HOLIDAY_START]));
    pool.holidayEnd = DAT_PackedDateToSeconds(DAT_LoadU32(&pool.view[VIEW_HOLIDAY_END]));
}

void DAT_CommitCircuitView()
{
    const uint8_t c = pool.selectedCircuit;
    if (c > 2) {
        EVT_Post(PRIO_UI, SIG_BED_ERROR_RESET, RESET_CIRCUIT_COMMIT);
        return;
    }
    // With no circuit selected there is no record to write the view back to.
    if (c == 0) return;
    pool.circuits[c - 1] = pool.view;
    std::copy(pool.circuitStatus.begin(), pool.circuitStatus.end(), statusSlot(c).begin());
}

bool DAT_HasRemoteControl()
{
    // Config bytes 17 and 18 belong to circuits 1 and 2. With none selected, the answer is false.
    if (pool.selectedCircuit == 1) return pool.config[17] != 0;
    if (pool.selectedCircuit == 2) return pool.config[18] != 0;
    return false;
}

bool DAT_CircuitFlag14(uint8_t n)
{
    if (n == 0 || n > 3) return false;
    // Reads the stored record, not the view, so for the selected circuit it sees a change only
    // after the change has been committed.
    return DAT_LoadU16(&pool.circuits[n - 1][VIEW_MODE_WORD]) >> 14 & 1;
}

// ---------------------------------------------------------------------------------------------
// Circuit labels

void DAT_SetCircuitLabel(TextId id, const char* utf8)
{
    const int i = labelIndex(id);
    // A null or empty string leaves any stored label as it was; only DAT_ClearCircuitLabel erases
    // one.
    if (i < 0 || utf8 == nullptr || utf8[0] == 0) return;
    // The buffer starts zeroed, so characters after the converted text are stored as 0, which ends
    // the label when it is read back.
    std::array<uint16_t, DAT_LABEL_CHARS> chars{};
    const size_t length = std::strlen(utf8);
    GFX_Utf8ToUcs2(utf8, static_cast<uint16_t>(length > 0xFFFF ? 0xFFFF : length), chars.data(),
                   DAT_LABEL_CHARS);
    for (size_t k = 0; k < DAT_LABEL_CHARS; ++k)
        DAT_StoreU16(&pool.labels[i][2 * k], chars[k]);
    pool.labelLanguage[i] = TXT_GetLanguage();
}

void DAT_ClearCircuitLabel(TextId id)
{
    const int i = labelIndex(id);
    if (i < 0) return;
    pool.labels[i].fill(0);
    pool.labelLanguage[i] = 0;
}

uint16_t DAT_GetCircuitLabel(TextId id, char* buffer, uint16_t size)
{
    // With a size of 0 the buffer is not even terminated, because it has no room.
    if (size == 0) return 0;
    buffer[0] = 0;
    const int i = labelIndex(id);
    if (i < 0 || DAT_LoadU16(&pool.labels[i][0]) == 0) return 0;
    // A label entered in another language returns 0, so the caller shows the catalogue text
    // instead.
    if (pool.labelLanguage[i] != TXT_GetLanguage()) return 0;
    std::array<uint16_t, DAT_LABEL_CHARS> chars{};
    uint16_t count = 0;
    // Stops at the first 0 unit or after 20 units, because a full-length label has no terminator.
    while (count < DAT_LABEL_CHARS && (chars[count] = DAT_LoadU16(&pool.labels[i][2 * count])) != 0)
        ++count;
    // Passing size - 1 keeps one byte free for the terminator written at buffer[length].
    const uint16_t length =
        GFX_Ucs2ToUtf8(chars.data(), count, buffer, static_cast<uint16_t>(size - 1));
    buffer[length] = 0;
    return length;
}

uint8_t DAT_GetLabelLanguage(uint8_t circuit)
{
    // Circuits other than 1 and 2 read 0 here and are ignored by the setter.
    return circuit == 1 || circuit == 2 ? pool.labelLanguage[circuit - 1] : 0;
}

void DAT_SetLabelLanguage(uint8_t circuit, uint8_t language)
{
    if (circuit == 1 || circuit == 2) pool.labelLanguage[circuit - 1] = language;
}

// ---------------------------------------------------------------------------------------------
// Display settings

uint8_t DAT_GetDisplayContrast() { return pool.displayContrast; }
void DAT_SetDisplayContrast(uint8_t contrast) { pool.displayContrast = contrast; }
uint8_t DAT_GetBrightnessOperation() { return pool.brightnessOperation; }
void DAT_SetBrightnessOperation(uint8_t level) { pool.brightnessOperation = level; }
uint8_t DAT_GetBrightnessIdle() { return pool.brightnessIdle; }
void DAT_SetBrightnessIdle(uint8_t level) { pool.brightnessIdle = level; }
uint8_t DAT_GetLanguageIndex() { return pool.languageIndex; }
void DAT_SetLanguageIndex(uint8_t language) { pool.languageIndex = language; }

void DAT_TakeDisplaySettings(uint8_t contrast, uint8_t language)
{
    pool.displayContrast = contrast;
    pool.languageIndex = language;
}

void DAT_ApplyDisplaySettings()
{
    // Contrast and language reach the display and the texts only through this call.
    lcd_setContrast(pool.displayContrast);
    TXT_SetLanguage(pool.languageIndex);
}

// ---------------------------------------------------------------------------------------------
// Clearing

void DAT_ClearAll(uint8_t reason)
{
    // Returns before anything is touched, so the selection, view, labels and display settings all
    // survive the restart.
    if (reason == START_3UHR) return;
    // Contrast and backlight fall back to their display and flash defaults, not to 0.
    pool.selectedCircuit = 1;
    pool.labelLanguage = {0, 0};
    pool.displayContrast = lcd_getDefaultContrast();
    pool.brightnessOperation = FLS_GetOperatingBacklight();
    pool.brightnessIdle = FLS_GetIdleBacklight();
    pool.faultAckHold = pool.maintAckHold = pool.flagHold = 0;

    for (Bytes<DAT_CIRCUIT_SIZE>& record : pool.circuits)
        record.fill(0);
    pool.status.fill(0);
    pool.circuitStatus.fill(0);
    pool.statusFlags.fill(0);
    pool.statusByte7.fill(0);
    pool.faultList.fill(0);
    pool.faultHistory.fill(0);
    pool.extra.fill(0);
    pool.solarStats.fill(0);
    pool.participant.fill(0);
    pool.boiler.fill(0);
    pool.solar.fill(0);
    pool.circuitDiag.fill(0);
    pool.view.fill(0);
    pool.statistics.fill(0);
    pool.settings.fill(0);
    pool.config.fill(0);
    pool.system.fill(0);
    pool.burner.fill(0);
    // Time programs are cleared together with the pool.
    DAT_ClearTimePrograms();
    for (Bytes<DAT_LABEL_SIZE>& label : pool.labels)
        label.fill(0);
    pool.faultPending = pool.maintenancePending = 0;
    // Runs last, after every block has been zeroed, so the simulated values are written over the
    // cleared pool.
    DAT_InitSimulatedValues();
}
