/*
 * Checks the panel's command builders against the link's transmit queue. Each Case runs one
 * builder on a freshly cleared pool and link. It then checks both the change the builder makes to
 * the data pool at once and the exact queue entries: block, message in the high five bits of byte
 * 1, circuit, command code and zero-padded parameters. The remaining tests follow commands out of
 * the queue: the slot states they set, the rule that a second command waits until the first is
 * answered, and how a circuit label is split over two long entries.
 */
#include <functional>
#include <string>
#include <vector>

#include "data/pool_fixture.h"
#include "display/lcd.h"
#include "display/text.h"

namespace {

// One expected queue entry: message for the high bits of byte 1, circuit for byte 2 and command
// code for byte 3.
struct Cmd {
    uint8_t message;
    uint8_t circuit;
    uint8_t code;
    std::vector<uint8_t> params; // bytes 4.., the rest up to byte 12 is 0
};

// One builder under test. act calls it after any pool setup it needs, queued lists the entries
// expected in queue order, and localChange checks the pool right after act, before anything is
// sent or answered.
struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<Cmd> queued;
    std::function<bool()> localChange;
};

// Whole days of 86400 seconds. The start is the last second of its day and the end the first, so
// both edges show in the sent bytes: DEPARTURE is 0x6A581EFF, sent as FF 1E 58 6A.
constexpr uint32_t DEPARTURE = 20649u * 86400 + 86399; // 15 July 2026 23:59:59
constexpr uint32_t RETURN_DAY = 20660u * 86400;        // 26 July 2026 00:00:00

// For builders that change nothing locally, or whose local change is not checked here.
bool Always() { return true; }

// Built once as a function-local static. The order of cases does not matter, because the loop
// clears the pool and the link before each one.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases{
        {"data request, circuit message",
         [] { DIS_SendDataRequest(0); },
         {{0, 1, 231, {0}}, {0, 2, 231, {0}}},
         Always},
        {"data request, day", [] { DIS_SendDataRequest(5); }, {{5, 1, 231, {0}}}, Always},
        {"data request, fault part",
         [] { DIS_SendDataRequest(22, 3); },
         {{22, 0, 231, {3}}},
         Always},
        {"data request, label part",
         [] { DIS_SendDataRequest(25, 2); },
         {{25, 1, 231, {2}}},
         Always},
        {"standby",
         [] {
             // The flags are set first so the check can see standby clear them: program 5,
             // external program and economy off, and bit 1 of status byte 11 cleared, with the
             // economy-off command 221 queued after 200.
             DAT_SetFlag(DatFlag::ExternalProgram, true);
             DAT_SetEconomyMode(true);
             DIS_SendOperatingProgram(OperatingProgram::Standby);
         },
         {{1, 1, 200, {}}, {1, 1, 221, {}}},
         [] {
             return DAT_GetOperatingProgram() == 5 && !DAT_GetFlag(DatFlag::ExternalProgram) &&
                    !DAT_GetEconomyMode() && (DAT_ReadByte(DatBlock::Status, 11) & 2) == 0;
         }},
        {"only hot water",
         [] { DIS_SendOperatingProgram(OperatingProgram::OnlyHotWater); },
         {{1, 1, 201, {}}, {1, 1, 221, {}}},
         [] { return DAT_GetOperatingProgram() == 0; }},
        {"heating and hot water",
         [] { DIS_SendOperatingProgram(OperatingProgram::HeatingAndHotWater); },
         {{1, 1, 202, {}}, {1, 1, 221, {}}},
         [] {
             // Besides program 3, the circuit-1 word at offset 3 must read 0x0FC0, its low three
             // bits ignored.
             return DAT_GetOperatingProgram() == 3 &&
                    (DAT_ReadU16(DatBlock::Circuit1, 3) & ~7) == 0x0FC0;
         }},
        {"party on",
         [] {
             // Party on is sent while economy is on, so it also switches economy off, locally and
             // by queuing 221 after its own 203.
             DAT_SetEconomyMode(true);
             DIS_SendPartyMode(true);
         },
         {{1, 1, 203, {}}, {1, 1, 221, {}}},
         [] { return DAT_GetPartyMode() && !DAT_GetEconomyMode(); }},
        {"party off",
         [] {
             // Party off has nothing else to cancel and queues only 204.
             DAT_SetPartyMode(true);
             DIS_SendPartyMode(false);
         },
         {{1, 1, 204, {}}},
         [] { return !DAT_GetPartyMode(); }},
        {"economy on",
         [] {
             // The reverse of party on: economy on clears party and queues the party-off 204 after
             // its own 220.
             DAT_SetPartyMode(true);
             DIS_SendEconomyMode(true);
         },
         {{1, 1, 220, {}}, {1, 1, 204, {}}},
         [] { return DAT_GetEconomyMode() && !DAT_GetPartyMode(); }},
        {"economy off",
         [] {
             DAT_SetEconomyMode(true);
             DIS_SendEconomyMode(false);
         },
         {{1, 1, 221, {}}},
         [] { return !DAT_GetEconomyMode(); }},
        {"room set temperature",
         [] { DIS_SendRoomSetTemp(22); },
         {{1, 1, 205, {22}}},
         [] { return DAT_GetRoomSetTemp() == 22 && DAT_ReadByte(DatBlock::Circuit1, 9) == 22; }},
        {"reduced room set temperature",
         [] { DIS_SendRoomSetTempReduced(15); },
         {{1, 1, 206, {15}}},
         [] { return DAT_GetRoomSetTempReduced() == 15; }},
        {"party set temperature",
         [] { DIS_SendPartySetTemp(24); },
         {{1, 1, 207, {24}}},
         [] { return DAT_GetPartySetTemp() == 24; }},
        {"hot-water set temperature",
         [] { DIS_SendDhwSetTemp(55); },
         {{1, 1, 208, {55}}},
         [] { return DAT_GetDhwSetTemp() == 55; }},
        {"settings byte 0",
         [] { DIS_SendSettingsValue(7); },
         {{1, 1, 209, {7}}},
         [] { return DAT_ReadByte(DatBlock::Settings, 0) == 7; }},
        {"heating-curve slope",
         [] { DIS_SendHeatingCurveSlope(12); },
         {{1, 1, 210, {12}}},
         [] { return DAT_GetHeatingCurveSlope() == 12; }},
        {"heating-curve level",
         [] { DIS_SendHeatingCurveLevel(-5); },
         {{1, 1, 211, {0xFB}}},
         [] { return DAT_GetHeatingCurveLevel() == -5; }},
        {"hot-water program automatic",
         [] { DIS_SendDhwTimeProgramAuto(true); },
         {{1, 1, 215, {}}},
         [] { return DAT_GetFlag(DatFlag::DhwTimeProgramAuto); }},
        {"hot-water program individual",
         [] { DIS_SendDhwTimeProgramAuto(false); },
         {{1, 1, 237, {}}},
         [] { return !DAT_GetFlag(DatFlag::DhwTimeProgramAuto); }},
        {"circulation program automatic",
         [] { DIS_SendCirculationTimeProgramAuto(true); },
         {{1, 1, 216, {}}},
         [] { return DAT_GetFlag(DatFlag::CirculationTimeProgramAuto); }},
        {"circulation program individual",
         [] { DIS_SendCirculationTimeProgramAuto(false); },
         {{1, 1, 238, {}}},
         [] { return !DAT_GetFlag(DatFlag::CirculationTimeProgramAuto); }},
        {"holiday start",
         [] { DIS_SendHolidayStart(DEPARTURE); },
         {{1, 1, 217, {0xFF, 0x1E, 0x58, 0x6A}}},
         [] {
             // The seconds are checked along with a second, packed value at offset 14 of circuit
             // 1's block.
             return DAT_GetHolidayStart() == DEPARTURE &&
                    DAT_ReadU32(DatBlock::Circuit1, 14) == 0x0F0707EA;
         }},
        {"holiday end",
         [] { DIS_SendHolidayEnd(RETURN_DAY); },
         {{1, 1, 218, {0x00, 0x4E, 0x65, 0x6A}}},
         [] {
             // RETURN_DAY is 0x6A654E00, sent low byte first as 00 4E 65 6A. The end keeps its own
             // packed value too.
             return DAT_GetHolidayEnd() == RETURN_DAY && DAT_GetHolidayEndPacked() == 0x1A0707EA;
         }},
        {"holiday delete",
         [] {
             // Start and active flag are set so that the delete visibly sets both packed values to
             // DAT_NO_DATE, the start seconds to 0 and the flag off.
             DAT_SetHolidayStart(DEPARTURE);
             DAT_SetFlag(DatFlag::HolidayActive, true);
             DIS_SendHolidayDelete();
         },
         {{1, 1, 219, {}}},
         [] {
             return DAT_GetHolidayStartPacked() == DAT_NO_DATE &&
                    DAT_GetHolidayEndPacked() == DAT_NO_DATE && DAT_GetHolidayStart() == 0 &&
                    !DAT_GetFlag(DatFlag::HolidayActive);
         }},
        {"circuit basic setting",
         [] { DIS_SendCircuitBasicSetting(); },
         {{1, 1, 229, {1}}},
         Always},
        {"factory setting of the codings",
         [] { DIS_SendCodingFactorySetting(); },
         {{1, 1, 229, {2}}},
         Always},
        {"time-program basic setting",
         [] { DIS_SendTimeProgramBasicSetting(2, TimeProgram::Circulation, 0x15); },
         {{1, 2, 229, {5, 0x15}}},
         Always},
        {"solar energy reset",
         [] { DIS_SendSolarCounterReset(8); },
         {{17, 0, 229, {8}}},
         [] { return DAT_GetSolarEnergy() == 0 && DAT_GetSolarPumpHours() == 600; }},
        {"solar pump hours reset",
         [] { DIS_SendSolarCounterReset(7); },
         {{17, 0, 229, {7}}},
         [] { return DAT_GetSolarPumpHours() == 0 && DAT_GetSolarEnergy() == 1260; }},
        {"solar pump starts reset",
         [] { DIS_SendSolarCounterReset(12); },
         {{17, 0, 229, {12}}},
         [] { return DAT_GetSolarPumpStarts() == 0; }},
        {"night circulation reset",
         [] {
             // A 9 in byte 0 of the solar statistics comes before the reset with code 13, which
             // expects the night-circulation count to read 0 afterwards.
             DAT_Block(DatBlock::SolarStats)[0] = 9;
             DIS_SendSolarCounterReset(13);
         },
         {{17, 0, 229, {13}}},
         [] { return DAT_GetNightCirculationCount() == 0; }},
        {"operating brightness",
         [] { DIS_SendBrightness(BrightnessKind::Operation, 150); },
         {{1, 1, 252, {1, 150}}},
         [] { return DAT_GetBrightnessOperation() == 150; }},
        {"idle brightness",
         [] { DIS_SendBrightness(BrightnessKind::Idle, 9); },
         {{1, 1, 252, {0, 9}}},
         [] { return DAT_GetBrightnessIdle() == 9; }},
        {"time",
         [] {
             // The time command clears the clock-must-be-set flag. The seconds go out low byte
             // first, 0x6A000000 as 00 00 00 6A; the date case differs only in its lowest byte.
             DAT_SetFlag(DatFlag::ClockMustBeSet, true);
             DIS_SendTime(0x6A000000);
         },
         {{2, 1, 212, {0, 0, 0, 0x6A}}},
         [] {
             return DAT_GetClockSeconds() == 0x6A000000 && !DAT_GetFlag(DatFlag::ClockMustBeSet);
         }},
        {"date",
         [] { DIS_SendDate(0x6A000001); },
         {{2, 1, 213, {1, 0, 0, 0x6A}}},
         [] { return DAT_GetClockSeconds() == 0x6A000001; }},
        {"fan speed",
         [] { DIS_SendFanSpeed(2, FanMode::Preview, 70); },
         {{2, 1, 250, {2, 85, 70}}},
         [] { return DAT_GetFanSpeed(2) == 70 && DAT_GetFanSpeed(1) == 0x20; }},
        {"burner starts reset",
         [] { DIS_SendCounterReset(StatisticsCounter::BurnerStarts); },
         {{0, 1, 226, {}}},
         [] { return DAT_GetBurnerStarts() == 0 && DAT_GetOperatingHoursStage1() == 900; }},
        {"fuel reset",
         [] { DIS_SendCounterReset(StatisticsCounter::FuelConsumption); },
         {{0, 1, 223, {}}},
         [] { return DAT_GetFuelConsumption() == 0; }},
        {"hours stage 1 reset",
         [] { DIS_SendCounterReset(StatisticsCounter::HoursStage1); },
         {{0, 1, 224, {}}},
         [] { return DAT_GetOperatingHoursStage1() == 0; }},
        {"hours stage 2 reset",
         [] { DIS_SendCounterReset(StatisticsCounter::HoursStage2); },
         {{0, 1, 225, {}}},
         [] { return DAT_GetOperatingHoursStage2() == 0; }},
        {"statistics byte 1 reset",
         [] { DIS_SendCounterReset(StatisticsCounter::Offset1); },
         {{0, 1, 227, {}}},
         [] {
             // Resetting statistics byte 1 leaves the fuel consumption at 3248, the value the pool
             // holds before the reset.
             return DAT_ReadByte(DatBlock::Statistics, 1) == 0 && DAT_GetFuelConsumption() == 3248;
         }},
        {"damped outside temperature reset",
         [] { DIS_SendDampedOutsideTempReset(); },
         {{0, 1, 232, {}}},
         Always},
        {"fault acknowledgement",
         [] {
             // A fault is entered first so that the acknowledgement with 3 has one to clear. The
             // pool then holds the acknowledgement hold at 5.
             DAT_EnterPanelFault(7);
             DIS_SendFaultAck(3);
         },
         {{0, 1, 235, {3}}},
         [] { return !DAT_GetFaultPresent() && DAT_GetFaultAckHold() == 5; }},
        {"maintenance reset",
         [] {
             // With both maintenance flags set, code 170 clears the due state and both flags and
             // sets the hold to 5. The next case sends 1, which clears only the due state and
             // leaves the flag by hours standing.
             DAT_SetMaintenanceDue(true);
             DAT_SetFlag(DatFlag::MaintenanceByHours, true);
             DAT_SetFlag(DatFlag::MaintenanceByInterval, true);
             DIS_SendMaintenanceAck(170);
         },
         {{0, 1, 242, {170}}},
         [] {
             return !DAT_GetMaintenanceDue() && !DAT_MaintenanceFlagged() &&
                    DAT_GetMaintAckHold() == 5;
         }},
        {"maintenance acknowledgement",
         [] {
             DAT_SetMaintenanceDue(true);
             DAT_SetFlag(DatFlag::MaintenanceByHours, true);
             DIS_SendMaintenanceAck(1);
         },
         {{0, 1, 242, {1}}},
         [] { return !DAT_GetMaintenanceDue() && DAT_MaintenanceFlagged(); }},
        {"clear fault history", [] { DIS_SendClearFaultHistory(); }, {{12, 0, 239, {}}}, Always},
        {"announcement",
         [] { DIS_SendAnnouncement(0x1234, 1, 2); },
         {{10, 0, 240, {0x34, 0x12, 1, 2, 0}}},
         Always},
        {"display settings",
         [] {
             // The contrast put into the pool is what the display-settings command carries as its
             // second parameter.
             DAT_SetDisplayContrast(33);
             DIS_SendDisplaySettings();
         },
         {{15, 0, 234, {3, 33, 0, 85, 0}}},
         Always},
        {"filling on",
         [] { DIS_SendTestFunction(FN_FILLING, true); },
         {{15, 0, 247, {13, 255}}},
         [] { return DAT_GetFlag(DatFlag::FillingActive); }},
        {"venting off",
         [] {
             // Test functions send their number, then 255 for on or 0 for off, and set or clear
             // the matching pool flag.
             DAT_SetFlag(DatFlag::VentingActive, true);
             DIS_SendTestFunction(FN_VENTING, false);
         },
         {{15, 0, 247, {14, 0}}},
         [] { return !DAT_GetFlag(DatFlag::VentingActive); }},
        {"flue-gas test on",
         [] { DIS_SendTestFunction(FN_FLUE_GAS, true); },
         {{15, 0, 247, {1, 255}}},
         [] { return DAT_GetFlag(DatFlag::FlueGasTestActive); }},
        {"commissioning off",
         [] {
             DAT_SetFlag(DatFlag::CommissioningRequired, true);
             DIS_SendTestFunction(FN_COMMISSIONING, false);
         },
         {{15, 0, 247, {4, 0}}},
         [] { return !DAT_GetFlag(DatFlag::CommissioningRequired); }},
        {"Fahrenheit",
         [] { DIS_SendTestFunction(FN_FAHRENHEIT, true); },
         {{15, 0, 247, {12, 255}}},
         [] { return DAT_GetTempUnitFahrenheit(); }},
        {"service pin", [] { DIS_SendServicePin(); }, {{15, 0, 245, {}}}, Always},
        {"heat output stored",
         [] { DIS_SendHeatOutput(HeatOutputMode::Store, 60); },
         {{15, 0, 248, {60, 170}}},
         [] { return DAT_GetHeatOutput() == 60; }},
        {"heat output preview",
         [] { DIS_SendHeatOutput(HeatOutputMode::Preview, 61); },
         {{15, 0, 248, {61, 85}}},
         [] { return DAT_GetHeatOutput() == 68; }},
        {"participant check",
         [] { DIS_SendParticipantCommand(ParticipantCommand::Check, 3, 9); },
         {{16, 0, 243, {3, 0, 0, 0, 9}}},
         Always},
        {"actuator test", [] { DIS_SendActuatorTest(194); }, {{13, 0, 222, {194}}}, Always},
        {"coding write",
         [] {
             // A coding entry for group 2, address 0x21 goes in at offset 17 of the coding block,
             // so that the write of -3 can be seen replacing the value byte at offset 19 with
             // 0xFD.
             const uint8_t entry[] = {2,    0x21, 5,  0,
                                      0xF6, 0xFF, 10, 0}; // group 2, address 0x21, value 5
             std::copy(std::begin(entry), std::end(entry),
                       DAT_Block(DatBlock::Coding).begin() + 17);
             // Group 2 and 1 share the first parameter byte as 0x21, and -3 goes out as FD FF.
             DIS_SendCodingWrite(2, 1, 0x21, -3, 0);
         },
         {{14, 0, 228, {0x21, 0x21, 0xFD, 0xFF, 0xFF}}},
         [] {
             return DAT_GetCodingEntryValue() == -3 && DAT_ReadByte(DatBlock::Coding, 19) == 0xFD;
         }},
        {"coding read",
         [] { DIS_SendCodingRead(2, 1, 0x22, 1); },
         {{14, 0, 230, {0x21, 0x22, 0, 0, 1}}},
         [] {
             // A read queues its address and direction and also records them as the pending coding
             // request.
             return DAT_GetCodingRequest().address == 0x22 && DAT_GetCodingRequest().direction == 1;
         }},
        {"switching time, weekend",
         [] { DIS_SendSwitchingTime(PhaseEdge::Off, 1, TP_PERIOD_WEEKEND, TimeProgram::Dhw, 132); },
         {{8, 1, 214, {1, 1, 0x67, 0, 1, 0, 0, 0, 0xB0}}},
         Always},
        {"switching time, unused phase",
         [] { DIS_SendSwitchingTime(PhaseEdge::On, 3, 0, TimeProgram::Heating, 255); },
         {{3, 1, 214, {0, 3, 0, 0, 0, 0, 0, 0, 0xFF}}},
         Always},
        {"switching time, Sunday, circuit 2",
         [] {
             // With circuit 2 selected, the circulation program's switching time goes to circuit 2
             // under message 9.
             DAT_SelectCircuit(2);
             DIS_SendSwitchingTime(PhaseEdge::On, 0, 7, TimeProgram::Circulation, 0);
         },
         {{9, 2, 214, {0, 0, 7, 0, 2, 0, 0, 0, 0}}},
         Always},
        {"switching time, no circuit selected: circuit 1, as its program set",
         [] {
             // With no circuit selected the command goes to circuit 1. The fifth parameter names
             // the program (0 heating, 1 hot water, 2 circulation) and the message follows it (3,
             // 8, 9). The last parameter is four thirds of the given time: 96 goes out as 0x80
             // (128) and 132 as 0xB0 (176), while 255 stays 0xFF for an unused phase.
             DAT_SelectCircuit(0);
             DIS_SendSwitchingTime(PhaseEdge::Off, 2, TP_PERIOD_WORKDAYS, TimeProgram::Heating, 96);
         },
         {{3, 1, 214, {1, 2, 0x15, 0, 0, 0, 0, 0, 0x80}}},
         Always},
    };
    return cases;
}

class Commands : public PoolFixture {};

TEST_F(Commands, EachBuilderChangesThePoolAndQueuesItsCommand)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each case starts from a cleared pool, an empty link queue and language 0, so no case
        // depends on the one before.
        DAT_ClearAll(1);
        DIS_InitLink();
        TXT_SetLanguage(0);
        c.act();
        // Checked before anything is sent, so the change comes from the builder itself and not
        // from an answer.
        EXPECT_TRUE(c.localChange()) << "local change";
        // ASSERT ends the whole test on a wrong count, so entries are never read past the queue's
        // end, and the cases after it are not run.
        ASSERT_EQ(DIS_QueueCount(), c.queued.size());
        for (size_t i = 0; i < c.queued.size(); ++i) {
            const std::span<const uint8_t> e = DIS_QueuedEntry(static_cast<uint8_t>(i));
            const Cmd& x = c.queued[i];
            // The switching time travels long, so that its time byte reaches the controller.
            EXPECT_EQ(e[0], x.code == 214 ? DIS_LONG_BLOCK : DIS_OWN_BLOCK);
            // Only the bits above the low three hold the message; the label test shows the low
            // three carrying a sequence number.
            EXPECT_EQ(e[1] >> 3, x.message) << "entry " << i;
            EXPECT_EQ(e[2], x.circuit) << "entry " << i;
            EXPECT_EQ(e[3], x.code) << "entry " << i;
            // Parameters run from byte 4 to the builder size. The expected list is padded with
            // zeros to that length, so a stray nonzero byte after the listed parameters fails.
            std::vector<uint8_t> params(e.begin() + 4, e.begin() + DIS_TX_BUILDER_SIZE);
            std::vector<uint8_t> expected = x.params;
            expected.resize(DIS_TX_BUILDER_SIZE - 4, 0);
            EXPECT_EQ(params, expected) << "entry " << i;
        }
    }
}

TEST_F(Commands, ACommandMarksItsSlotAndItsCircuitSlot)
{
    // With circuit 2 selected, the command marks the slot for message 1 on circuit 2 and base slot
    // 1, but not circuit 1's slot.
    DAT_SelectCircuit(2);
    DIS_SendRoomSetTemp(21);
    EXPECT_EQ(DIS_SlotState(DIS_CircuitSlot(1, 2)), SLOT_QUEUED);
    EXPECT_EQ(DIS_SlotState(1), SLOT_QUEUED) << "the base slot mirrors the selected circuit";
    EXPECT_EQ(DIS_SlotState(DIS_CircuitSlot(1, 1)), SLOT_IDLE);
    // Sending moves the circuit slot from queued to waiting. The request buffer carries code 205
    // in byte 3 and the temperature 21 in byte 4.
    DIS_SendNext();
    EXPECT_EQ(DIS_SlotState(DIS_CircuitSlot(1, 2)), SLOT_WAITING);
    EXPECT_EQ(DIS_RequestBuffer()[3], 205);
    EXPECT_EQ(DIS_RequestBuffer()[4], 21);
}

TEST_F(Commands, TheNextCommandWaitsForTheAnswerToTheStandingOne)
{
    // Two commands are queued. The second SendNext must not replace the standing request while it
    // is unanswered.
    DIS_SendRoomSetTemp(21);
    DIS_SendDhwSetTemp(45);
    DIS_SendNext();
    DIS_SendNext();
    EXPECT_EQ(DIS_RequestBuffer()[3], 205) << "not answered yet";
    // Count 1: the first command has left the queue for the request buffer.
    EXPECT_EQ(DIS_QueueCount(), 1);
    // Answer(1, ...) with 28 bytes lets the next SendNext go out, and it sends 208.
    Answer(1, std::vector<uint8_t>(28, 1));
    DIS_SendNext();
    EXPECT_EQ(DIS_RequestBuffer()[3], 208);
}

TEST_F(Commands, ALabelTravelsInTwoLongEntries)
{
    // The language is sent with the label: byte 29 of both entries is 4.
    TXT_SetLanguage(4);
    // 16 characters, but 17 bytes in UTF-8 because of the ü.
    DIS_SendCircuitLabel(2, "Wintergarten Süd");
    char text[61];
    EXPECT_GT(DAT_GetCircuitLabel(117, text, sizeof text), 0) << "stored locally first";
    EXPECT_STREQ(text, "Wintergarten Süd");
    ASSERT_EQ(DIS_QueueCount(), 2);
    const std::span<const uint8_t> a = DIS_QueuedEntry(0);
    const std::span<const uint8_t> b = DIS_QueuedEntry(1);
    // Block 35 in byte 0. Message 25 sits in the high bits of byte 1 with the sequence numbers 2
    // and 3 in the low three, and byte 3 repeats them.
    EXPECT_EQ(a[0], 35);
    EXPECT_EQ(a[1], 25 << 3 | 2);
    EXPECT_EQ(b[1], 25 << 3 | 3) << "each entry takes the next sequence number";
    EXPECT_EQ(a[2], 2);
    EXPECT_EQ(a[3], 2);
    EXPECT_EQ(b[3], 3);
    // Character counts per entry, 10 then 6, add up to 16: the split counts characters, not UTF-8
    // bytes.
    EXPECT_EQ(a[4], 10);
    EXPECT_EQ(b[4], 6);
    // Characters take two bytes each from byte 5, low byte first, so 'W' is followed by 0.
    EXPECT_EQ(a[5], 'W');
    EXPECT_EQ(a[6], 0);
    EXPECT_EQ(b[5], 'e');
    // The 11th character, 'e', starts the second entry. ü is its fifth character, at 5 + 2*4, and
    // a zero follows the sixth.
    EXPECT_EQ(b[5 + 2 * 4], 0xFC) << "ü in UTF-16";
    EXPECT_EQ(b[5 + 2 * 6], 0);
    EXPECT_EQ(a[29], 4);
    EXPECT_EQ(b[29], 4);
    EXPECT_EQ(DIS_SlotState(25), SLOT_QUEUED + 1);

    // Only the first entry goes out: the long buffer holds it whole, and the request buffer gets
    // its header and circuit.
    DIS_SendNext();
    EXPECT_EQ(DIS_LongBuffer()[0], 35);
    EXPECT_EQ(DIS_LongBuffer()[5], 'W');
    EXPECT_EQ(DIS_RequestBuffer()[1], 25 << 3 | 2)
        << "header and circuit copied for the controller";
    EXPECT_EQ(DIS_RequestBuffer()[2], 2);
    // A master read with command 0x00 then reports block 35 in its second byte.
    const std::vector<uint8_t> read = BUS_ReadBytes(0x00, 32);
    EXPECT_EQ(read[0], 30) << "block 35 is armed";
    EXPECT_EQ(read[1], 35);
    // Back to language 0 so that later tests do not inherit language 4.
    TXT_SetLanguage(0);
}

} // namespace
