// The time programs where a script cannot set the plant up: the circuit choice of the hot-water
// program when the configuration leaves it free, one heating circuit, no circuit selected, the
// days asked for again, and switching times the controller sends while the periods are shown.
#include <set>
#include <string>

#include "data/timeprog.h"
#include "link/dis_task.h"
#include "screens/bhks.h"
#include "screens/bwws.h"
#include "screens/screen_fixture.h"
#include "sim/hal/keys.h"
#include "support/controller_feed.h"
#include "widgets/screen.h"

namespace {

constexpr uint8_t CIRCUIT_CONFIG = 23, DHW_CONFIG = 24;
constexpr uint8_t ONLY_CIRCUIT_1 = 0x41; // circuit 1 and the hot-water part
constexpr uint8_t PROGRAMS_SHOWN = 1 << 6;

class TimePrograms : public ScreenTest {
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
    }
    static Hsm& machine() { return *EVT_Machine(PRIO_UI); }
    static void open(const State& s) { UI_Open(machine(), &s); }
    // The texts of the rows whose radio glyph shows "on" ("♲").
    static std::set<std::string> rowsMarkedOn()
    {
        std::set<std::string> rows;
        for (uint16_t i = 0; i < GFX_VisibleTextCount(); ++i) {
            const GFX_VisibleText& glyph = GFX_GetVisibleText(i);
            if (std::strcmp(glyph.text, "♲") != 0) continue;
            for (uint16_t j = 0; j < GFX_VisibleTextCount(); ++j)
                if (GFX_GetVisibleText(j).rect.y0 == glyph.rect.y0 && j != i)
                    rows.insert(GFX_GetVisibleText(j).text);
        }
        return rows;
    }
};

TEST_F(TimePrograms, WithTheCircuitChoiceLeftFreeTheHotWaterProgramNamesAndChoosesTheCircuit)
{
    DAT_Block(DatBlock::Config)[DHW_CONFIG] &= static_cast<uint8_t>(~PROGRAMS_SHOWN);
    open(BWWS_WWSchaltuhr);
    ASSERT_EQ(state(), "BWWS_AutomatikMenue");
    EXPECT_TRUE(shows("HK1")) << visibleTexts();
    tap(HARDKEY_RIGHT);
    EXPECT_EQ(state(), "BFA_Feedbackanzeige");
    EXPECT_EQ(DAT_GetSelectedCircuit(), 2);
    run(2300);
    ASSERT_EQ(state(), "BWWS_AutomatikMenue");
    EXPECT_TRUE(shows("HK2")) << visibleTexts();
    tap(HARDKEY_LEFT);
    run(2300);
    EXPECT_EQ(DAT_GetSelectedCircuit(), 1);

    // The bit that shows the programs locks the choice and drops the circuit from the title.
    DAT_Block(DatBlock::Config)[DHW_CONFIG] |= PROGRAMS_SHOWN;
    open(BWWS_WWSchaltuhr);
    EXPECT_FALSE(shows("HK1")) << visibleTexts();
    tap(HARDKEY_RIGHT);
    EXPECT_EQ(state(), "BWWS_AutomatikMenue");
    EXPECT_EQ(DAT_GetSelectedCircuit(), 1);
}

TEST_F(TimePrograms, TheHotWaterProgramStartsWithTheFirstCircuit)
{
    DAT_SelectCircuit(2);
    open(BWWS_WWSchaltuhr);
    EXPECT_EQ(DAT_GetSelectedCircuit(), 1);
    EXPECT_EQ(DAT_GetSelectedTimeProgram(), TimeProgram::Dhw);
}

TEST_F(TimePrograms, WithOneCircuitTheTitlesNameNone)
{
    DAT_Block(DatBlock::Config)[CIRCUIT_CONFIG] = ONLY_CIRCUIT_1;
    open(BHKS_HKSchaltuhr);
    ASSERT_EQ(state(), "BHKS_ZeitraumMenue");
    EXPECT_TRUE(shows("Zeitprogramm Heizung"));
    EXPECT_FALSE(shows("HK1")) << visibleTexts();
    tap(HARDKEY_OK);
    ASSERT_EQ(state(), "BHKS_SchaltintervallMenue");
    EXPECT_TRUE(shows("Mo-So"));
    EXPECT_FALSE(shows("HK1")) << visibleTexts();
}

TEST_F(TimePrograms, WithNoCircuitSelectedCircuit1sProgramIsEditedAndSent)
{
    DAT_SelectCircuit(0);
    DIS_InitLink();
    open(BHKS_HKSchaltuhr);
    tap(HARDKEY_DOWN);
    tap(HARDKEY_DOWN);
    tap(HARDKEY_DOWN);
    tap(HARDKEY_DOWN);
    tap(HARDKEY_OK); // Tuesday
    ASSERT_EQ(state(), "BHKS_SchaltintervallMenue");
    tap(HARDKEY_OK);
    tap(HARDKEY_UP);
    tap(HARDKEY_OK);
    tap(HARDKEY_OK);
    ASSERT_EQ(state(), "BHKS_SchaltintervallFeedback");
    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Heating, 1, 0, PhaseEdge::On), 37);
    EXPECT_EQ(DAT_GetSwitchingTime(1, TimeProgram::Heating, 1, 0, PhaseEdge::On), 36);
    ASSERT_GE(DIS_QueueCount(), 8);
    uint8_t sent = 0;
    for (uint8_t i = 0; i < DIS_QueueCount(); ++i) {
        const auto entry = DIS_QueuedEntry(i);
        if (entry[3] != 214) continue;
        ++sent;
        EXPECT_EQ(entry[0], DIS_LONG_BLOCK);
        EXPECT_EQ(entry[1] >> 3, 4) << "Tuesday's message";
        EXPECT_EQ(entry[2], 1) << "circuit 1";
        EXPECT_EQ(entry[6], 2) << "Tuesday";
    }
    EXPECT_EQ(sent, 8);
}

TEST_F(TimePrograms, AutomaticAsksForTheSevenDaysAgain)
{
    DAT_SetFlag(DatFlag::DhwTimeProgramAuto, false);
    DIS_InitLink();
    open(BWWS_WWSchaltuhr);
    ASSERT_EQ(state(), "BWWS_AutomatikMenue");
    EXPECT_EQ(rowsMarkedOn(), std::set<std::string>{"Individuell"});
    tap(HARDKEY_UP);
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BWWS_AutomatikMenueFeedback");
    EXPECT_TRUE(DAT_GetFlag(DatFlag::DhwTimeProgramAuto));
    EXPECT_EQ(rowsMarkedOn(), std::set<std::string>{"Automatik"});
    for (uint8_t slot = DIS_MSG_TP_DAY1; slot <= DIS_MSG_TP_DAY7; ++slot)
        EXPECT_NE(DIS_SlotState(slot), SLOT_IDLE) << int(slot);
}

// A new Monday arrives from the controller while the periods are shown: the store takes it
// and the groups' glyphs follow.
TEST_F(TimePrograms, SwitchingTimesFromTheControllerRedrawThePeriods)
{
    DAT_Block(DatBlock::Config)[CIRCUIT_CONFIG] = ONLY_CIRCUIT_1;
    open(BHKS_HKSchaltuhr);
    ASSERT_EQ(state(), "BHKS_ZeitraumMenue");
    EXPECT_EQ(rowsMarkedOn(), std::set<std::string>{"Montag-Sonntag"});

    ControllerFeed feed;
    HSM_Tran(*EVT_Machine(PRIO_LINK), &DIS_I2C_Task, &DIS_Run);
    DIS_InitLink();
    DIS_Request(DIS_MSG_TP_DAY1);
    ControllerFeed::service(); // the data request for Monday is queued and put up
    ASSERT_EQ(DIS_RequestBuffer()[3], 231);
    ASSERT_EQ(DIS_RequestBuffer()[1] >> 3, DIS_MSG_TP_DAY1);
    std::vector<uint8_t> monday(24, 0xFF);
    monday[0] = 0x38; // heating, phase 1: 07:00
    monday[1] = 0xA8; // to 21:00
    ASSERT_TRUE(ControllerFeed::answer(DIS_MSG_TP_DAY1, 1, monday));
    ASSERT_EQ(ControllerFeed::received().size(), 1u);
    EXPECT_TRUE(ControllerFeed::received()[0].accepted);

    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Heating, 0, 0, PhaseEdge::On), 42);
    EXPECT_EQ(DAT_GetSwitchingTime(0, TimeProgram::Heating, 0, 0, PhaseEdge::Off), 126);
    EXPECT_EQ(state(), "BHKS_ZeitraumMenue");
    EXPECT_EQ(rowsMarkedOn(), std::set<std::string>{"Samstag-Sonntag"}) << visibleTexts();
}

} // namespace
