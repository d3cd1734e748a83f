// The maintenance reset of the commissioning menu: its question, the reset sent with 170 and
// both maintenance reasons cleared at the panel, and the way back to the menu that opened it.
#include "screens/bsvm.h"
#include "screens/bwd.h"
#include "screens/screen_fixture.h"
#include "screens/sent_commands.h"
#include "sim/hal/keys.h"
#include "widgets/screen.h"

namespace {

class MaintenanceReset : public ScreenTest {
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startToBasicDisplay();
        DAT_SetFlag(DatFlag::MaintenanceByHours, true);
        DAT_SetFlag(DatFlag::MaintenanceByInterval, true);
        // The service menu stands in for the commissioning menu, which opens it the same way.
        UI_Open(machine(), &BSVM_Servicemenue);
        UI_Open(machine(), &BWD_WartungsReset);
        run(100);
        DIS_InitLink();
        ASSERT_EQ(state(), "BWD_WartungsReset");
    }
    static Hsm& machine() { return *EVT_Machine(PRIO_UI); }
};

TEST_F(MaintenanceReset, YesResetsBothReasonsAndGoesBackToTheMenu)
{
    EXPECT_TRUE(shows("Zurücksetzen?")) << visibleTexts();
    EXPECT_TRUE(shows("Nein"));
    tap(HARDKEY_DOWN);
    EXPECT_TRUE(shows("Ja"));
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BWD_ResetFeedback");
    EXPECT_TRUE(shows("Übernommen"));
    EXPECT_EQ(SentCommands(), "242/170@1");
    EXPECT_FALSE(DAT_GetFlag(DatFlag::MaintenanceByHours));
    EXPECT_FALSE(DAT_GetFlag(DatFlag::MaintenanceByInterval));
    run(4100);
    EXPECT_EQ(state(), "BSVM_Servicemenue");
}

TEST_F(MaintenanceReset, NoAndBackLeaveTheMaintenanceAsItIs)
{
    tap(HARDKEY_OK); // on "Nein"
    EXPECT_EQ(state(), "BSVM_Servicemenue");
    UI_Open(machine(), &BWD_WartungsReset);
    run(100);
    tap(HARDKEY_BACK);
    EXPECT_EQ(state(), "BSVM_Servicemenue");
    // Help in between keeps the way back.
    UI_Open(machine(), &BWD_WartungsReset);
    run(100);
    tap(HARDKEY_HELP);
    EXPECT_EQ(state(), "BHA_Hilfeanzeige");
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BWD_WartungsReset");
    tap(HARDKEY_BACK);
    EXPECT_EQ(state(), "BSVM_Servicemenue");
    EXPECT_EQ(SentCommands(), "");
    EXPECT_TRUE(DAT_GetFlag(DatFlag::MaintenanceByHours));
}

} // namespace
