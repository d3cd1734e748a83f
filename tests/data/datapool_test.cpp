/*
 * Checks the data pool through its accessors on a PoolFixture. It covers which heating circuits
 * the configuration byte enables, and how a shared circuit view is loaded from each circuit's
 * record and committed back to it when the selection changes. It also covers how setters reach
 * records and status slots, and how raw block reads, module bytes and participant fields are laid
 * out. Free helpers for half degrees, Fahrenheit, packed dates and UTF-8 labels are checked with
 * worked values. Values expected without being written first, such as a room set temperature of 20
 * or a slope of 4, are the pool's values under the fixture.
 */
#include <cstring>
#include <string>

#include "data/pool_fixture.h"
#include "display/flash.h"
#include "display/lcd.h"
#include "display/text.h"

namespace {

using DataPoolTest = PoolFixture;

// Bit 0 of the configuration byte enables circuit 1 and bit 3 enables circuit 2, as 0x01, 0x08 and
// 0x09 show. The first circuit is the lowest enabled one.
TEST_F(DataPoolTest, CircuitCountAndFirstCircuitFollowTheConfigurationByte)
{
    struct Case {
        uint8_t config;
        uint8_t count;
        uint8_t first;
        bool present1;
        bool present2;
    };
    const Case cases[] = {
        {0x00, 1, 1, false, false}, // nothing configured: still one circuit, the first
        {0x01, 1, 1, true, false},  {0x08, 1, 2, false, true},
        {0x09, 2, 1, true, true},   {0xF0, 1, 1, false, false}, // circuit 3 and flags do not count
    };
    // Each failure streams the configuration byte as an int, because a uint8_t would print as a
    // raw character.
    for (const Case& c : cases) {
        SetCircuitConfiguration(c.config);
        EXPECT_EQ(DAT_CircuitCount(), c.count) << int(c.config);
        EXPECT_EQ(DAT_FirstCircuit(), c.first) << int(c.config);
        EXPECT_EQ(DAT_CircuitPresent(1), c.present1) << int(c.config);
        EXPECT_EQ(DAT_CircuitPresent(2), c.present2) << int(c.config);
        EXPECT_FALSE(DAT_CircuitPresent(3));
    }
}

// With only circuit 2 configured, stepping from 1 lands on 2. Both Next and Prev then stay there
// because no other circuit is present to move to.
TEST_F(DataPoolTest, NextCircuitWithOnlyCircuitTwoSelectsTwoAndStaysThere)
{
    SetCircuitConfiguration(0x08);
    DAT_SelectCircuit(1);
    DAT_NextCircuit();
    EXPECT_EQ(DAT_GetSelectedCircuit(), 2);
    DAT_NextCircuit();
    EXPECT_EQ(DAT_GetSelectedCircuit(), 2);
    DAT_PrevCircuit();
    EXPECT_EQ(DAT_GetSelectedCircuit(), 2);
}

// SetRoomSetTemp writes offset 9 of the view, and the direct write to that byte afterwards wins.
// So NextCircuit commits 25, not 23, into circuit 1's record. Circuit 2's view then comes from its
// own record, and stepping back reloads circuit 1 with the committed 25.
TEST_F(DataPoolTest, SteppingCircuitsCommitsTheViewToItsOwnRecord)
{
    DAT_SelectCircuit(1);
    DAT_SetRoomSetTemp(23);
    DAT_Block(DatBlock::CircuitView)[9] = 25; // an edit not yet committed
    DAT_NextCircuit();
    EXPECT_EQ(DAT_GetSelectedCircuit(), 2);
    EXPECT_EQ(DAT_ReadByte(DatBlock::Circuit1, 9), 25);
    EXPECT_EQ(DAT_ReadByte(DatBlock::Circuit2, 9), 20) << "circuit 2 keeps its own value";
    EXPECT_EQ(DAT_GetRoomSetTemp(), 20);
    EXPECT_EQ(DAT_GetHeatingCurveSlope(), 4);
    DAT_PrevCircuit();
    EXPECT_EQ(DAT_GetRoomSetTemp(), 25);
}

// An impossible selection keeps the current circuit and posts exactly one error-reset signal at UI
// priority. Clearing PostedEvents before loading circuit 7's view shows that the load dispatches
// that same signal and nothing else.
TEST_F(DataPoolTest, SelectingAnImpossibleCircuitRestartsAndChangesNothing)
{
    DAT_SelectCircuit(1);
    DAT_SelectCircuit(3);
    EXPECT_EQ(DAT_GetSelectedCircuit(), 1);
    EXPECT_EQ(Count(PRIO_UI, SIG_BED_ERROR_RESET), 1u);
    EXPECT_EQ(Dispatched().back().par, 133u);
    PostedEvents().clear();
    DAT_LoadCircuitView(7);
    EXPECT_EQ(Dispatched(), (std::vector<Posted>{{PRIO_UI, SIG_BED_ERROR_RESET, 133}}));
}

// Loading circuit 2's view while circuit 1 is selected leaves the view on circuit 1's values. With
// selection 0 the setter's 11 reaches no record, and the next load of circuit 2 replaces the view
// with the 30 written into its record.
TEST_F(DataPoolTest, ViewLoadForAnotherCircuitOnlyUpdatesItsRecord)
{
    DAT_SelectCircuit(1);
    DAT_Block(DatBlock::Circuit2)[9] = 30;
    DAT_LoadCircuitView(2);
    EXPECT_EQ(DAT_GetRoomSetTemp(), 20);
    DAT_SelectCircuit(0);
    EXPECT_EQ(DAT_GetSelectedCircuit(), 0);
    DAT_SetRoomSetTemp(11); // no circuit selected: the view is committed nowhere
    EXPECT_EQ(DAT_ReadByte(DatBlock::Circuit1, 9), 20);
    DAT_LoadCircuitView(2);
    EXPECT_EQ(DAT_GetRoomSetTemp(), 30) << "with none selected any circuit loads";
}

// The operating program goes into bits 0..2 of the selected record's 16-bit word at offset 3, so
// 0x4F04 becomes 0x4F05 with the upper bits kept. Program 5 then reads as standby and program 4 as
// heating with hot water.
TEST_F(DataPoolTest, SettersWriteTheSelectedRecordAndStatusSlot)
{
    DAT_SelectCircuit(2);
    DAT_SetOperatingProgram(5);
    DAT_SetFlag(DatFlag::ExternalProgram, true);
    EXPECT_EQ(DAT_ReadU16(DatBlock::Circuit2, 3), 0x4F05) << "only bits 0..2 replaced";
    EXPECT_EQ(DAT_ReadByte(DatBlock::Status, 15), 0x02) << "circuit 2's slot byte 3";
    EXPECT_TRUE(DAT_IsStandby());
    DAT_SetOperatingProgram(4);
    EXPECT_TRUE(DAT_IsHeatingAndHotWater());
    EXPECT_FALSE(DAT_IsOnlyHotWater());
}

// With Config byte 18 set to 1, only circuit 2 reports a remote control, and selection 0 reports
// none. CircuitFlag14 matches bit 14 of each record's mode word: 0x4F04 has 0x4000 set, circuit
// 1's word does not, and index 0 gives false.
TEST_F(DataPoolTest, RemoteControlAndFlag14FollowTheirCircuit)
{
    DAT_Block(DatBlock::Config)[18] = 1;
    DAT_SelectCircuit(1);
    EXPECT_FALSE(DAT_HasRemoteControl());
    DAT_SelectCircuit(2);
    EXPECT_TRUE(DAT_HasRemoteControl());
    DAT_SelectCircuit(0);
    EXPECT_FALSE(DAT_HasRemoteControl());
    EXPECT_FALSE(DAT_CircuitFlag14(0));
    EXPECT_FALSE(DAT_CircuitFlag14(1));
    EXPECT_TRUE(DAT_CircuitFlag14(2)); // simulated mode word 0x4F04
}

// Values count half degrees, and halves round away from zero: 3 (1.5) gives 2, -3 gives -2 and 127
// gives 64. The unsigned form reads the byte without sign, so 255 (127.5) rounds to 128 and 0x89
// (137, that is 68.5) rounds to 69.
TEST(Temperatures, HalfDegreesRoundAwayFromZero)
{
    const std::pair<int16_t, int16_t> cases[] = {
        {-1, -1}, {1, 1}, {3, 2}, {0, 0}, {-2, -1}, {-3, -2}, {100, 50}, {-128, -64}, {127, 64}};
    for (auto [half, degrees] : cases)
        EXPECT_EQ(DAT_HalfToDegrees(half), degrees) << half;
    EXPECT_EQ(DAT_UnsignedHalfToDegrees(255), 128);
    EXPECT_EQ(DAT_UnsignedHalfToDegrees(0x89), 69);
}

TEST_F(DataPoolTest, FahrenheitRoundsToTheNearestDegreeBothWays)
{
    EXPECT_EQ(DAT_ToDisplayTemp(20), 20) << "Celsius: unchanged";
    EXPECT_EQ(DAT_FromDisplayTemp(68), 68);
    DAT_SetTempUnitFahrenheit(true);
    const std::pair<int16_t, int16_t> toF[] = {{20, 68},  {0, 32},    {37, 99},   {3, 37}, {-1, 30},
                                               {-10, 14}, {-40, -40}, {100, 212}, {1, 34}};
    for (auto [c, f] : toF)
        EXPECT_EQ(DAT_ToDisplayTemp(c), f) << c;
    const std::pair<int16_t, int16_t> toC[] = {{68, 20}, {32, 0},   {99, 37},   {37, 3},   {33, 1},
                                               {31, -1}, {14, -10}, {-40, -40}, {212, 100}};
    for (auto [f, c] : toC)
        EXPECT_EQ(DAT_FromDisplayTemp(f), c) << f;
    // Choosing Fahrenheit is reflected in bit 0x0200 of the status flags.
    EXPECT_EQ(DAT_GetStatusFlags() & 0x0200, 0x0200);
}

// A packed date holds the year in its low 16 bits, the month in the next byte and the day in the
// top byte, so 0x0F0707EA is day 0x0F, month 0x07, year 0x07EA. A day outside 1..31, a month
// outside 1..12, or a year of 1969 or 2100 converts to 0, the same as 1 January 1970.
TEST(PackedDates, ImpossibleDatesAreNoDate)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x010107B2, 0},              // 1 January 1970 stands for no date
        {0x020107B2, 86400},          // 2 January 1970
        {0x0F0707EA, 20649u * 86400}, // 15 July 2026
        {0x000107EA, 0},
        {0x200107EA, 0}, // day 0, day 32
        {0x010007EA, 0},
        {0x010D07EA, 0}, // month 0, month 13
        {0x010107B1, 0},
        {0x01010834, 0}, // 1969, 2100
        {0xFFFFFFFF, 0},
        {0, 0},
    };
    for (auto [packed, seconds] : cases)
        EXPECT_EQ(DAT_PackedDateToSeconds(packed), seconds) << std::hex << packed;
    // Converting back drops the time of day: the extra 3600 seconds still yield that day's packed
    // date.
    EXPECT_EQ(DAT_SecondsToPackedDate(20649u * 86400 + 3600), 0x0F0707EAu);
}

// A circuit record keeps the holiday start and end as little-endian packed dates at offsets 14 and
// 18, so bytes EA 07 07 0F read as 0x0F0707EA. Selecting the circuit converts both dates to
// seconds; the bad end converts to 0 while its raw bytes stay. ClearHoliday then writes
// DAT_NO_DATE to both and clears HolidayActive.
TEST_F(DataPoolTest, HolidayDatesAreConvertedOnSelectionAndBadBytesKept)
{
    std::span<uint8_t> record = DAT_Block(DatBlock::Circuit2);
    const uint8_t start[] = {0xEA, 0x07, 0x07, 0x0F}; // 15 July 2026
    const uint8_t bad[] = {0xEA, 0x07, 0x0D, 0x0F};   // month 13
    std::copy(std::begin(start), std::end(start), record.begin() + 14);
    std::copy(std::begin(bad), std::end(bad), record.begin() + 18);
    DAT_SelectCircuit(2);
    EXPECT_EQ(DAT_GetHolidayStart(), 20649u * 86400);
    EXPECT_EQ(DAT_GetHolidayEnd(), 0u);
    EXPECT_EQ(DAT_GetHolidayEndPacked(), 0x0F0D07EAu) << "the stored bytes stay as received";
    DAT_ClearHoliday();
    EXPECT_EQ(DAT_ReadU32(DatBlock::Circuit2, 14), DAT_NO_DATE);
    EXPECT_EQ(DAT_ReadU32(DatBlock::Circuit2, 18), DAT_NO_DATE);
    EXPECT_FALSE(DAT_GetFlag(DatFlag::HolidayActive));
}

// Texts 116 and 117 are the labels of circuits 1 and 2, as DAT_GetLabelLanguage shows after 116 is
// set. A label is returned only while the text language matches the one it was stored in;
// otherwise the call returns 0 with an empty string. Lengths count UTF-8 bytes, so "Küche unten"
// returns 12, and a four-byte buffer takes K, the two bytes of ü and the terminator.
TEST_F(DataPoolTest, LabelsShowOnlyInTheLanguageTheyWereEnteredIn)
{
    char buffer[61];
    TXT_SetLanguage(0);
    EXPECT_EQ(DAT_GetCircuitLabel(116, buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "Erdgeschoss");
    EXPECT_EQ(DAT_GetCircuitLabel(117, buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "Obergeschoss");
    EXPECT_EQ(DAT_GetCircuitLabel(118, buffer, sizeof buffer), 0) << "not a label text";

    TXT_SetLanguage(1);
    EXPECT_EQ(DAT_GetCircuitLabel(116, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    DAT_SetCircuitLabel(116, "Küche unten");
    DAT_SetCircuitLabel(117, ""); // ignored
    EXPECT_EQ(DAT_GetCircuitLabel(116, buffer, sizeof buffer), std::strlen("Küche unten"));
    EXPECT_STREQ(buffer, "Küche unten");
    EXPECT_EQ(DAT_GetLabelLanguage(1), 1);
    EXPECT_EQ(DAT_GetLabelLanguage(2), 0);
    EXPECT_EQ(DAT_GetCircuitLabel(116, buffer, 4), 3) << "cut at a character boundary";
    EXPECT_STREQ(buffer, "K\xC3\xBC");

    DAT_SetCircuitLabel(116, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The 26-letter label comes back as its first 20 characters.
    EXPECT_EQ(DAT_GetCircuitLabel(116, buffer, sizeof buffer), 20) << "twenty characters at most";
    DAT_ClearCircuitLabel(116);
    EXPECT_EQ(DAT_GetCircuitLabel(116, buffer, sizeof buffer), 0);
    // The language goes back to 0 so the change does not carry into later tests.
    TXT_SetLanguage(0);
}

// DAT_ClearAll(2) leaves the pool as it is. DAT_ClearAll(1) restores the room set temperature,
// both brightness levels, the contrast and the selected circuit, taking the brightness levels from
// flash.
TEST_F(DataPoolTest, ClearAllKeepsThePoolOnAThreeOClockRestart)
{
    DAT_SetRoomSetTemp(27);
    DAT_SetBrightnessOperation(99);
    DAT_ClearAll(2);
    EXPECT_EQ(DAT_GetRoomSetTemp(), 27);
    EXPECT_EQ(DAT_GetBrightnessOperation(), 99);
    DAT_ClearAll(1);
    EXPECT_EQ(DAT_GetRoomSetTemp(), 20);
    EXPECT_EQ(DAT_GetBrightnessOperation(), FLS_GetOperatingBacklight()) << "stored level or 168";
    EXPECT_EQ(DAT_GetBrightnessIdle(), FLS_GetIdleBacklight()) << "stored level or 24";
    EXPECT_EQ(DAT_GetDisplayContrast(), lcd_getDefaultContrast());
    EXPECT_EQ(DAT_GetSelectedCircuit(), 1);
}

// Reads past a block's end yield zero: offset 7 of Settings is already outside it, and a four-byte
// read at 5 takes 0x05 and 0x41 from bytes 5 and 6 with zeros above. DatBlock::Count as an index
// returns an empty span, and every real block matches DAT_BLOCK_SIZES.
TEST_F(DataPoolTest, RawReadsPastABlockReadZero)
{
    EXPECT_EQ(DAT_ReadByte(DatBlock::Settings, 7), 0);
    EXPECT_EQ(DAT_ReadU32(DatBlock::Settings, 5), 0x4105u);
    EXPECT_EQ(DAT_Block(DatBlock::Count).size(), 0u);
    for (size_t b = 0; b < static_cast<size_t>(DatBlock::Count); ++b)
        EXPECT_EQ(DAT_Block(static_cast<DatBlock>(b)).size(), DAT_BLOCK_SIZES[b]) << b;
}

TEST_F(DataPoolTest, ModuleByteCarriesModuleTypeBurnerTypeAndFlagsApart)
{
    struct Case {
        uint8_t module;
        bool lon;
        uint8_t burnerType;
        bool checkAvailable;
    };
    const Case cases[] = {
        {0x01, true, 0, false},  {0x03, true, 0, true},   {0x05, false, 0, false},
        {0x09, false, 0, false}, {0x11, true, 1, false},  {0x30, false, 3, false},
        {0xE3, true, 2, true},   {0x00, false, 0, false},
    };
    for (const Case& c : cases) {
        DAT_Block(DatBlock::Boiler)[0] = c.module;
        EXPECT_EQ(DAT_LonModulePresent(), c.lon) << int(c.module);
        EXPECT_EQ(DAT_GetBurnerType(), c.burnerType) << int(c.module);
        EXPECT_EQ(DAT_GetFlag(DatFlag::ParticipantCheckAvailable), c.checkAvailable)
            << int(c.module);
    }
}

// Filling the participant block with 1, 2, 3 and so on exposes its layout. Byte 0 is the
// participant number, byte 1 the address, and the actuator codes follow from byte 2, so the last
// code reads 27. Indices at or past DAT_ACTUATOR_CODES return 0, and the own number and the check
// result come from boiler bytes 2 and 3.
TEST_F(DataPoolTest, ParticipantFieldsAndActuatorListEndWithTheirBlock)
{
    std::span<uint8_t> participant = DAT_Block(DatBlock::Participant);
    for (size_t i = 0; i < participant.size(); ++i)
        participant[i] = static_cast<uint8_t>(i + 1);
    DAT_Block(DatBlock::Boiler)[2] = 8;
    DAT_Block(DatBlock::Boiler)[3] = 254;
    EXPECT_EQ(DAT_GetParticipantNumber(), 1);
    EXPECT_EQ(DAT_GetParticipantAddress(), 2);
    EXPECT_EQ(DAT_GetActuatorCode(0), 3);
    EXPECT_EQ(DAT_GetActuatorCode(DAT_ACTUATOR_CODES - 1), 27);
    EXPECT_EQ(DAT_GetActuatorCode(DAT_ACTUATOR_CODES), 0) << "past the list";
    EXPECT_EQ(DAT_GetActuatorCode(255), 0);
    EXPECT_EQ(DAT_GetOwnParticipantNumber(), 8);
    EXPECT_EQ(DAT_GetParticipantCheckResult(), DAT_CHECK_NOT_OK);
}

} // namespace
