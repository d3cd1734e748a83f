// The counter reset of the service level and the end user's data reset: the items each plant
// shows, the question naming the item, the commands of each reset with the counters zeroed at
// the panel first, and the ways back.
#include <string>

#include "screens/beid.h"
#include "screens/bgz.h"
#include "screens/bsvm.h"
#include "screens/screen_fixture.h"
#include "screens/sent_commands.h"
#include "sim/hal/keys.h"
#include "widgets/men.h"
#include "widgets/screen.h"

namespace {

// These plant properties are written into the store by plant() before a menu opens, and they
// decide which rows are visible.
struct Plant {
    bool twoStage, fuel, solar, outside;
};

class CounterReset : public ScreenTest {
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
    }
    static Hsm& machine() { return *EVT_Machine(PRIO_UI); }
    static void plant(const Plant& p)
    {
        // twoStage goes to byte 3 of the config block.
        DAT_Block(DatBlock::Config)[3] = p.twoStage ? 1 : 0;
        DAT_SetFlag(DatFlag::FuelConsumptionReported, p.fuel);
        DAT_SetFlag(DatFlag::SolarPresent, p.solar);
        // Solar sets both the flag and byte 11 of the solar block, so both places agree.
        DAT_Block(DatBlock::Solar)[11] = p.solar ? 99 : 0;
        DAT_SetFlag(DatFlag::OutsideTempReported, p.outside);
    }
    // The service menu stands in for the menus that open both resets the same way.
    void open(const State& menu)
    {
        // The service menu is put under the reset menu, so Back from a reset has that opener to
        // return to.
        UI_Open(machine(), &BSVM_Servicemenue);
        UI_Open(machine(), &menu);
        run(100);
        // The link is initialised after the menu has settled, so SentCommands() starts empty for
        // each case.
        DIS_InitLink();
        ASSERT_EQ(state(), menu.name);
    }
    // Down to the row showing `text` (at most 13 rows).
    void choose(const char* text)
    {
        // The loop stops as soon as the cursor is on the text. Its bound of 13, the longest list,
        // turns a missing row into a failed assertion instead of an endless loop.
        for (int i = 0; i < 13 && !cursorShows(text); ++i)
            tap(HARDKEY_DOWN);
        ASSERT_TRUE(cursorShows(text)) << text << ": " << visibleTexts();
    }
    static bool cursorShows(const char* text)
    {
        // A text counts only when its rectangle lies wholly inside the cursor's rows.
        const GFX_Rect r = MEN_GetCursorRect();
        for (uint16_t i = 0; i < GFX_VisibleTextCount(); ++i) {
            const GFX_VisibleText t = GFX_GetVisibleText(i);
            if (t.rect.y0 >= r.y0 && t.rect.y1 <= r.y1 && std::string(t.text) == text) return true;
        }
        return false;
    }
    // OK, "Ja", OK: the feedback.
    void confirm()
    {
        tap(HARDKEY_OK);
        // The dialog starts on "Nein", so Down is needed before the second OK confirms.
        tap(HARDKEY_DOWN);
        tap(HARDKEY_OK);
    }
    static std::string rows()
    {
        std::string all;
        // Builds one character per menu row in list order, '1' for visible and '0' for hidden, to
        // compare with the case strings.
        for (uint8_t i = 0; i < MEN_GetCount(); ++i)
            all += MEN_IsVisible(i) ? '1' : '0';
        return all;
    }
};

TEST_F(CounterReset, EachPlantShowsItsItems)
{
    struct Case {
        Plant plant;
        const char* service; // visibility of the 13 service rows
        const char* endUser; // of the 8 end-user rows
    };
    // For example, the two-stage plant hides the second service row and shows the third and
    // fourth. The plant with fuel, solar and outside temperature shows every service row except
    // the third and fourth.
    const Case cases[] = {
        {{false, false, false, false}, "0100100000001", "00110001"},
        {{true, false, false, false}, "0011100000001", "11010001"},
        {{false, true, true, true}, "1100111111111", "00111111"},
    };
    for (const Case& c : cases) {
        plant(c.plant);
        open(BGZ_GrundstellungZaehlerMenue);
        EXPECT_EQ(rows(), c.service) << c.service;
        open(BEID_ExpertInfoDatenResetMenue);
        EXPECT_EQ(rows(), c.endUser) << c.endUser;
    }
}

TEST_F(CounterReset, OneCounterIsZeroedAndItsCommandSent)
{
    struct Case {
        const char* row;
        const char* question;
        const char* sent;
        uint32_t (*counter)();
    };
    // The outside-temperature row has no counter at the panel, so only its question and command
    // are checked.
    const Case cases[] = {
        {"Brenner 1.Stufe", "Brenner 1.Stufe", "224/0@1", DAT_GetOperatingHoursStage1},
        {"Brenner 2.Stufe", "Brenner 2.Stufe", "225/0@1", DAT_GetOperatingHoursStage2},
        {"Brennerstarts", "Brennerstarts", "226/0@1", DAT_GetBurnerStarts},
        {"Brennst.Verbr.", "Brennst.Verbr.", "223/0@1", DAT_GetFuelConsumption},
        {"Solarenergie", "Solarenergie", "229/8@0", DAT_GetSolarEnergy},
        {"Solarpumpe-Starts", "Solarpumpe-Starts", "229/12@0", DAT_GetSolarPumpStarts},
        {"Außentemperatur", "Außentemperatur gedämpft", "232/0@1", nullptr},
    };
    // Every plant property is on, so every row in the table is visible.
    plant({true, true, true, true});
    for (const Case& c : cases) {
        open(BGZ_GrundstellungZaehlerMenue);
        choose(c.row);
        tap(HARDKEY_OK);
        EXPECT_EQ(state(), "BGZ_LoeschenDialog");
        EXPECT_TRUE(shows(c.question)) << visibleTexts();
        EXPECT_TRUE(shows("Nein"));
        tap(HARDKEY_DOWN);
        tap(HARDKEY_OK);
        EXPECT_EQ(state(), "BGZ_Feedback");
        EXPECT_TRUE(shows("Übernommen"));
        EXPECT_EQ(SentCommands(), c.sent) << c.row;
        if (c.counter != nullptr) {
            EXPECT_EQ(c.counter(), 0u) << c.row;
        }
        // 4.1 s lets the feedback time out, after which the cursor must stand on the item just
        // reset.
        run(4100);
        EXPECT_EQ(state(), "BGZ_GrundstellungZaehlerMenue");
        EXPECT_TRUE(cursorShows(c.row)) << "back at the item";
    }
}

TEST_F(CounterReset, AllDataSendsWhatThePlantHasInOrder)
{
    struct Case {
        const State* menu;
        Plant plant;
        const char* sent;
    };
    // The expected strings fix the order of the commands, not just the set. The end-user reset
    // sends a subset of the service reset's commands: no 232 and no 229 entries after 229/7.
    const Case cases[] = {
        {&BGZ_GrundstellungZaehlerMenue, {false, false, false, false}, "226/0@1 224/0@1"},
        {&BGZ_GrundstellungZaehlerMenue,
         {true, true, true, true},
         "232/0@1 226/0@1 224/0@1 225/0@1 223/0@1 229/8@0 229/7@0 229/12@0 229/11@0 229/13@0 "
         "229/14@0"},
        {&BEID_ExpertInfoDatenResetMenue, {false, true, false, true}, "226/0@1 224/0@1 223/0@1"},
        {&BEID_ExpertInfoDatenResetMenue,
         {true, true, true, true},
         "226/0@1 224/0@1 225/0@1 223/0@1 229/8@0 229/7@0"},
    };
    for (const Case& c : cases) {
        plant(c.plant);
        open(*c.menu);
        choose("Alle Daten");
        confirm();
        EXPECT_EQ(SentCommands(), c.sent) << c.menu->name;
    }
    // These reads come once after the last case, the full end-user reset.
    EXPECT_EQ(DAT_GetBurnerStarts(), 0u);
    EXPECT_EQ(DAT_GetSolarPumpHours(), 0u);
    EXPECT_EQ(DAT_GetSolarEnergy(), 0u);
}

TEST_F(CounterReset, NoAndBackSendNothingAndBackLeavesForTheOpener)
{
    // OK opens the dialog and OK on "Nein" returns. The dialog is then opened again and left with
    // Back from "Ja". Neither way may send anything.
    for (const State* menu : {&BGZ_GrundstellungZaehlerMenue, &BEID_ExpertInfoDatenResetMenue}) {
        open(*menu);
        tap(HARDKEY_OK);
        tap(HARDKEY_OK); // "Nein"
        EXPECT_EQ(state(), menu->name);
        tap(HARDKEY_OK);
        tap(HARDKEY_DOWN);
        tap(HARDKEY_BACK);
        EXPECT_EQ(state(), menu->name);
        EXPECT_EQ(SentCommands(), "");
        // A second Back leaves the reset menu for the service menu that open() put under it.
        tap(HARDKEY_BACK);
        EXPECT_EQ(state(), "BSVM_Servicemenue") << menu->name;
    }
}

TEST_F(CounterReset, TheValuesFollowThePoolEveryFiveSeconds)
{
    plant({false, false, false, false});
    for (const State* menu : {&BGZ_GrundstellungZaehlerMenue, &BEID_ExpertInfoDatenResetMenue}) {
        open(*menu);
        const std::string starts = std::to_string(DAT_GetBurnerStarts());
        EXPECT_TRUE(shows(starts.c_str())) << visibleTexts();
        auto statistics = DAT_Block(DatBlock::Statistics);
        statistics[14] = 0x39; // burner starts 12345 = 0x3039
        statistics[15] = 0x30;
        // The upper two bytes are cleared, so the four-byte count reads exactly 12345.
        statistics[16] = statistics[17] = 0;
        // run(5000) lets the periodic refresh read the pool again.
        run(5000);
        EXPECT_TRUE(shows("12345")) << menu->name << ": " << visibleTexts();
        EXPECT_TRUE(shows("900h")) << "hours with their unit";
    }
}

} // namespace
