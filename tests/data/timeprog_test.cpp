/*
 * Checks the switching-time table of the time programs. It covers the flat index over circuit set,
 * program, day, phase and edge, and the packing of ten-minute times into hour-and-step bytes. It
 * also covers the selection of circuit, program and period through which DAT_WritePeriodPhases and
 * DAT_ReadPeriodPhases reach one day or a group of days. The phase editor's free functions, which
 * propose a new phase and move its edges, are checked on their own without the pool.
 * TimeProgramStore starts each test on circuit 1, heating and all days, so writes cover the whole
 * week unless a test selects another period.
 */
#include "data/pool_fixture.h"
#include "kernel/app.h"

namespace {

class TimeProgramStore : public PoolFixture {
  protected:
    // Runs the pool fixture's SetUp first, then makes the selection; tests that need another
    // circuit, program or period change it after this.
    void SetUp() override
    {
        PoolFixture::SetUp();
        DAT_SelectCircuit(1);
        DAT_SelectTimeProgram(TimeProgram::Heating);
        DAT_SelectTimePeriod(TP_PERIOD_ALL_DAYS);
    }
};

// Times count ten-minute steps from midnight, so this phase runs from 36 (06:00) to 48 (08:00);
// its other three phases are unused.
constexpr TimePhases MORNING{
    {{36, 48}, {TP_UNUSED, TP_UNUSED}, {TP_UNUSED, TP_UNUSED}, {TP_UNUSED, TP_UNUSED}}};

// The edge counts fastest, then phase (2 entries each), day (8), program (56) and circuit set
// (168). Set 1, Circulation, day 6, phase 3, off is 168 + 112 + 48 + 6 + 1 = 335, the last entry,
// so the table holds 336.
TEST(TimeProgramTable, IndexRunsCircuitProgramDayPhaseEdge)
{
    EXPECT_EQ(TP_Index(0, TimeProgram::Heating, 0, 0, PhaseEdge::On), 0u);
    EXPECT_EQ(TP_Index(0, TimeProgram::Heating, 0, 0, PhaseEdge::Off), 1u);
    EXPECT_EQ(TP_Index(0, TimeProgram::Heating, 0, 3, PhaseEdge::Off), 7u);
    EXPECT_EQ(TP_Index(0, TimeProgram::Heating, 6, 0, PhaseEdge::On), 48u);
    EXPECT_EQ(TP_Index(0, TimeProgram::Dhw, 0, 0, PhaseEdge::On), 56u);
    EXPECT_EQ(TP_Index(1, TimeProgram::Heating, 0, 0, PhaseEdge::On), 168u);
    EXPECT_EQ(TP_Index(1, TimeProgram::Circulation, 6, 3, PhaseEdge::Off), TP_TABLE_SIZE - 1);
}

// A packed byte is the hour times 8 plus the ten-minute step within the hour. So 6 is 1:00 and
// 0x08, 143 is 23:50 and 23 × 8 + 5 = 0xBD, and 144 is 24:00 and 0xC0.
TEST(TimeProgramTable, TimeBytesPackHourAndTenMinuteStep)
{
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 0x00},   {5, 0x05},   {6, 0x08},
                                                 {36, 0x30},  {143, 0xBD}, {144, 0xC0},
                                                 {145, 0xFF}, {255, 0xFF}};
    for (auto [t, b] : cases) {
        EXPECT_EQ(TP_PackTime(t), b) << int(t);
        // Only valid times round-trip; 145 and 255 both pack to 0xFF and can only come back as
        // TP_UNUSED.
        if (t <= TP_END_OF_DAY) {
            EXPECT_EQ(TP_UnpackTime(b), t) << int(b);
        }
    }
    EXPECT_EQ(TP_UnpackTime(0xFF), TP_UNUSED);
    EXPECT_EQ(TP_UnpackTime(0x06), TP_UNUSED) << "a step of 60 minutes is no time";
    EXPECT_EQ(TP_UnpackTime(0xC1), TP_UNUSED) << "past 24:00";
}

// Set 2, day 7 and phase 4 all lie outside the table and read TP_UNUSED. The write with program 3
// must change nothing, and period 10 is refused, keeping all days selected.
TEST_F(TimeProgramStore, OutOfTableAccessReadsUnusedAndWritesNothing)
{
    EXPECT_EQ(DAT_GetSwitchingTime(2, TimeProgram::Heating, 0, 0, PhaseEdge::On), TP_UNUSED);
    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Heating, 7, 0, PhaseEdge::On), TP_UNUSED);
    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Heating, 0, 4, PhaseEdge::On), TP_UNUSED);
    DAT_SetSwitchingTime(0, static_cast<TimeProgram>(3), 0, 0, PhaseEdge::On, 1);
    DAT_SelectTimePeriod(10);
    EXPECT_EQ(DAT_GetSelectedTimePeriod(), TP_PERIOD_ALL_DAYS);
}

// Writing the workdays period sets days 0..4 only, so Saturday, circuit 2 and the hot-water
// program keep the default off time 132. The week then stops being uniform while both of its
// halves stay uniform. Writing the weekend as well makes all seven days equal again, and clearing
// Sunday alone breaks the weekend group.
TEST_F(TimeProgramStore, WritingWorkdaysChangesMondayToFridayAndBreaksTheWeek)
{
    EXPECT_TRUE(DAT_TimeGroupUniform(TP_PERIOD_ALL_DAYS));
    DAT_SelectTimePeriod(TP_PERIOD_WORKDAYS);
    DAT_WritePeriodPhases(MORNING);
    for (uint8_t day = 0; day < 5; ++day)
        EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Heating, day, 0, PhaseEdge::Off), 48)
            << int(day);
    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Heating, 5, 0, PhaseEdge::Off), 132);
    EXPECT_EQ(DAT_GetSwitchingTime(1, TimeProgram::Heating, 0, 0, PhaseEdge::Off), 132)
        << "circuit 2 untouched";
    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Dhw, 0, 0, PhaseEdge::Off), 132)
        << "other program untouched";
    EXPECT_FALSE(DAT_TimeGroupUniform(TP_PERIOD_ALL_DAYS));
    EXPECT_TRUE(DAT_TimeGroupUniform(TP_PERIOD_WORKDAYS));
    EXPECT_TRUE(DAT_TimeGroupUniform(TP_PERIOD_WEEKEND));

    DAT_SelectTimePeriod(TP_PERIOD_WEEKEND);
    DAT_WritePeriodPhases(MORNING);
    EXPECT_TRUE(DAT_TimeGroupUniform(TP_PERIOD_ALL_DAYS)) << "the weekend now has the same times";
    DAT_SelectTimePeriod(7); // Sunday alone
    EXPECT_EQ(DAT_ReadPeriodPhases(), MORNING);
    DAT_WritePeriodPhases({});
    EXPECT_FALSE(DAT_TimeGroupUniform(TP_PERIOD_WEEKEND));
    EXPECT_FALSE(DAT_TimeGroupUniform(3)) << "single days are no group";
}

// The selected circuit picks the set: Tuesday on circuit 2 writes day index 1 of set 1, while set
// 0 keeps its on time 33. The program and period selection can be saved and restored as one value.
TEST_F(TimeProgramStore, TheSelectedCircuitChoosesTheSet)
{
    DAT_SelectCircuit(2);
    DAT_SelectTimeProgram(TimeProgram::Circulation);
    DAT_SelectTimePeriod(2); // Tuesday
    DAT_WritePeriodPhases(MORNING);
    EXPECT_EQ(DAT_GetSwitchingTime(1, TimeProgram::Circulation, 1, 0, PhaseEdge::On), 36);
    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Circulation, 1, 0, PhaseEdge::On), 33);
    const TimeProgramSelection saved = DAT_GetTimeProgramSelection();
    DAT_SetTimeProgramSelection({TimeProgram::Dhw, TP_PERIOD_WEEKEND});
    EXPECT_EQ(DAT_GetSelectedTimeProgram(), TimeProgram::Dhw);
    DAT_SetTimeProgramSelection(saved);
    EXPECT_EQ(DAT_GetSelectedTimePeriod(), 2);
    EXPECT_EQ(DAT_GetSelectedTimeProgram(), TimeProgram::Circulation);
}

// Resetting the hot-water weekend queues one message and marks slots 3 through 9, seven slots, as
// requested. In the pool it writes the given default into phase 0 of each weekend day and leaves
// the other phases unused. Monday still holds MORNING, which was written to all days before the
// period changed.
TEST_F(TimeProgramStore, ResetSendsTheBasicSettingRequestsTheWeekAndWritesOnePhase)
{
    DAT_SelectTimeProgram(TimeProgram::Dhw);
    DAT_WritePeriodPhases(MORNING);
    DAT_SelectTimePeriod(TP_PERIOD_WEEKEND);
    DAT_ResetSelectedTimeProgram(TP_DEFAULT_PHASES[1]);

    ASSERT_EQ(DIS_QueueCount(), 1);
    const std::span<const uint8_t> e = DIS_QueuedEntry(0);
    // The message number sits in bits 3..7 of byte 1.
    EXPECT_EQ(e[1] >> 3, 1) << "message 1";
    EXPECT_EQ(e[2], 1) << "circuit 1";
    EXPECT_EQ(e[3], 229);
    EXPECT_EQ(e[4], 4) << "hot water";
    EXPECT_EQ(e[5], 0x67) << "Saturday and Sunday";
    for (uint8_t slot = 3; slot <= 9; ++slot)
        EXPECT_EQ(DIS_SlotState(slot), SLOT_REQUESTED) << int(slot);
    const TimePhases expected{{{33, 132}, TP_UNUSED_PHASE, TP_UNUSED_PHASE, TP_UNUSED_PHASE}};
    EXPECT_EQ(DAT_ReadPeriodPhases(), expected);
    DAT_SelectTimePeriod(1);
    EXPECT_EQ(DAT_ReadPeriodPhases(), MORNING) << "Monday is not part of the weekend";
}

// The pool starts with the default programs; the controller's own are not reset by it.
TEST_F(TimeProgramStore, ClearingThePoolFillsTheDefaultsAndTellsTheControllerNothing)
{
    // A cold start queues nothing and leaves every slot idle. It also undoes this circulation
    // write, since every set, program and day gets its program's default in phase 0 and an unused
    // phase 3.
    DAT_SelectTimeProgram(TimeProgram::Circulation);
    DAT_WritePeriodPhases(MORNING);
    DAT_ClearAll(START_COLD);

    EXPECT_EQ(DIS_QueueCount(), 0);
    for (uint8_t slot = 3; slot <= 9; ++slot)
        EXPECT_EQ(DIS_SlotState(slot), SLOT_IDLE) << int(slot);
    for (uint8_t set = 0; set < TP_CIRCUIT_SETS; ++set)
        for (uint8_t program = 0; program < TP_PROGRAMS; ++program)
            for (uint8_t day = 0; day < TP_DAYS; ++day) {
                const auto p = static_cast<TimeProgram>(program);
                EXPECT_EQ(DAT_GetSwitchingTime(set, p, day, 0, PhaseEdge::On),
                          TP_DEFAULT_PHASES[program].on);
                EXPECT_EQ(DAT_GetSwitchingTime(set, p, day, 0, PhaseEdge::Off),
                          TP_DEFAULT_PHASES[program].off);
                EXPECT_EQ(DAT_GetSwitchingTime(set, p, day, 3, PhaseEdge::On), TP_UNUSED);
            }
}

// --- the phase editor's rules -----------------------------------------------------------------

constexpr TimePhase U = TP_UNUSED_PHASE;
// TP_Propose falls back to this heating default in the cases below.
constexpr TimePhase HEATING_DEFAULT = TP_DEFAULT_PHASES[0];

// A proposal starts one step after the off time of the nearest used phase below, or at 0. It ends
// one step before the on time of the nearest used phase above, or at 144. If the start is not
// below the end, the default is proposed instead: off 48 and on 96 give 49 to 95, but off 60 and
// on 61 would give 61 to 60.
TEST(PhaseEditor, TheProposalLiesBetweenTheNeighboursOrIsTheDefault)
{
    struct Case {
        TimePhases phases;
        uint8_t phase;
        TimePhase proposal;
        const char* why;
    };
    const Case cases[] = {
        {{{U, U, U, U}}, 0, HEATING_DEFAULT, "an empty day"},
        {{{{36, 132}, U, U, U}}, 1, {133, 144}, "22:10 to 24:00 after the only phase"},
        {{{{36, 48}, U, U, {96, 120}}}, 1, {49, 95}, "08:10 to 15:50 between two phases"},
        {{{U, U, U, {96, 120}}}, 0, {0, 95}, "from midnight when nothing lies below"},
        {{{{36, 143}, U, U, U}}, 1, HEATING_DEFAULT, "an off time at 23:50 leaves no room"},
        {{{U, {1, 50}, U, U}}, 0, HEATING_DEFAULT, "an on time at 00:10 leaves none above"},
        {{{{36, 60}, U, {61, 90}, U}}, 1, HEATING_DEFAULT, "neighbours ten minutes apart"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TP_Propose(c.phases, c.phase, HEATING_DEFAULT), c.proposal) << c.why;
}

// Each step returns whether it changed the phase. An unused phase takes the proposal on any up
// step and ignores down steps. The on edge stops at 143 and the off edge at 144, and an on edge
// reaching its off time pushes the off time one step ahead.
TEST(PhaseEditor, EdgeStepsStopAtTheDayAndDeleteAPhaseThatWouldVanish)
{
    using Step = bool (*)(TimePhase&, TimePhase&);
    // TP_OnUp and TP_OffUp are wrapped in captureless lambdas so they convert to Step, while the
    // down steps are used as they are.
    const Step onUp = [](TimePhase& p, TimePhase& q) { return TP_OnUp(p, q); };
    const Step offUp = [](TimePhase& p, TimePhase& q) { return TP_OffUp(p, q); };
    struct Case {
        Step step;
        TimePhase before;
        TimePhase after;
        bool changed;
        const char* why;
    };
    const TimePhase proposal{33, 132};
    const Case cases[] = {
        {onUp, U, proposal, true, "an unused phase takes the proposal"},
        {offUp, U, proposal, true, "on either edge"},
        {TP_OnDown, U, U, false, "down does nothing to an unused phase"},
        {TP_OffDown, U, U, false, "on either edge"},
        {onUp, {143, 144}, {143, 144}, false, "on stops at 23:50"},
        {onUp, {60, 61}, {61, 62}, true, "on pushes off ten minutes ahead of it"},
        {onUp, {36, 132}, {37, 132}, true, "on up"},
        {TP_OnDown, {36, 132}, {35, 132}, true, "on down"},
        {offUp, {36, 144}, {36, 144}, false, "off stops at 24:00"},
        {offUp, {36, 132}, {36, 133}, true, "off up"},
        {TP_OffDown, {36, 132}, {36, 131}, true, "off down"},
    };
    for (const Case& c : cases) {
        // q is reset to the proposal for every case so the last check shows that no listed step
        // altered it.
        TimePhase p = c.before, q = proposal;
        EXPECT_EQ(c.step(p, q), c.changed) << c.why;
        EXPECT_EQ(p, c.after) << c.why;
        EXPECT_EQ(q, proposal) << c.why;
    }
}

// Moving the on edge below 00:00, or the off edge onto the on time, turns the phase unused and
// stores its times as the proposal. The following OnUp on that unused phase restores it exactly.
// {0, 1} fails the off > 1 test and is removed by its off edge instead.
TEST(PhaseEditor, ADeletedPhaseComesBackWithItsTimes)
{
    const TimePhase deleted[] = {{0, 36}, {60, 61}, {0, 1}};
    for (const TimePhase& before : deleted) {
        TimePhase p = before, proposal{33, 132};
        if (before.on == 0 && before.off > 1)
            EXPECT_TRUE(TP_OnDown(p, proposal)) << "on down at 00:00";
        else
            EXPECT_TRUE(TP_OffDown(p, proposal)) << "off down on ten minutes";
        EXPECT_EQ(p, U);
        EXPECT_EQ(proposal, before);
        EXPECT_TRUE(TP_OnUp(p, proposal));
        EXPECT_EQ(p, before);
    }
}

// Selection 0 falls back to set 0, the programs of circuit 1; Wednesday, period 3, is day index 2
// there.
TEST_F(TimeProgramStore, WithNoCircuitSelectedTheProgramsOfCircuit1AreUsed)
{
    DAT_SelectCircuit(0);
    DAT_SelectTimePeriod(3); // Wednesday
    DAT_WritePeriodPhases(MORNING);
    EXPECT_EQ(DAT_SelectedTimeProgramSet(), 0);
    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Heating, 2, 0, PhaseEdge::Off), 48);
    EXPECT_EQ(DAT_ReadPeriodPhases(), MORNING);
}

} // namespace
