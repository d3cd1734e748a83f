// The events the emulator raises, as the panel's screens and status processing see them.
#include "controller/controller_fixture.h"
#include "kernel/evt.h"
#include "screens/btc.h"
#include "sim/hal/keys.h"

namespace {

// Adds nothing to ControllerPanel; it only groups these tests under their own name while they use
// its run, tap, state and report helpers.
class ControllerEvents : public ControllerPanel {};

TEST_F(ControllerEvents, AFaultIsShownFetchedAcknowledgedAndGone)
{
    startToBasicDisplay();
    // The checks below expect fault 0x30 to be listed as the boiler sensor with the code shown as
    // 30.
    CTL_InjectFault(0x30);
    run(2000);
    ASSERT_EQ(state(), "BMA_Stoerung");
    // OK on the fault message opens the fault data dialog, which has fetched the list from the
    // controller by the end of the following two seconds.
    tap(HARDKEY_OK);
    run(2000);
    ASSERT_EQ(state(), "BSD_StoerungsdatenMenue") << "the dialog fetched the list";
    EXPECT_TRUE(shows("Kesselsensor"));
    EXPECT_TRUE(shows("30"));
    EXPECT_TRUE(shows("Quittieren mit OK"));
    tap(HARDKEY_HELP);
    EXPECT_TRUE(shows("Der Brenner ist gesperrt")) << "the record's help category";
    // Back closes the help text, so the next OK asks whether to acknowledge.
    tap(HARDKEY_BACK);
    tap(HARDKEY_OK);
    ASSERT_EQ(state(), "BSD_QuittierungsAbfrage");
    // Up moves the choice to "Ja", which is checked before OK confirms it.
    tap(HARDKEY_UP);
    ASSERT_TRUE(shows("Ja"));
    tap(HARDKEY_OK);
    EXPECT_EQ(state(), "BSD_QuittierungsFeedback");
    run(2000);
    EXPECT_TRUE(reported("controller 235 circuit 1: 1 fault(s) acknowledged (parameter 85)"))
        << allReports();
    // Ten more seconds give the controller time to clear the fault and the panel time to return to
    // the basic display, where the boiler temperature is shown again instead of dashes.
    run(10000);
    EXPECT_EQ(state(), "BGA_GrundanzeigeMenue") << "the fault has gone";
    EXPECT_FALSE(DAT_GetFaultPresent());
    EXPECT_TRUE(shows("Kesseltemperatur"));
    EXPECT_FALSE(shows("---")) << "the boiler sensor reports again";
}

TEST_F(ControllerEvents, ALockOutStaysUntilTheBoilerIsUnlocked)
{
    startToBasicDisplay();
    CTL_InjectLockout();
    run(2000);
    EXPECT_EQ(state(), "BMA_Feuerungsautomat");
    EXPECT_TRUE(DAT_GetFlag(DatFlag::BurnerLockedOut));
    // Ten minutes of running show that the lockout neither ends by itself nor lets the burner
    // start.
    run(600000);
    EXPECT_FALSE(DAT_BurnerOn()) << "no burner while locked out";
    EXPECT_EQ(state(), "BMA_Feuerungsautomat");
    // Clearing the injected events unlocks the boiler, and within six seconds the panel leaves the
    // lockout screen and drops the flag.
    CTL_ClearEvents();
    run(6000);
    EXPECT_EQ(state(), "BGA_GrundanzeigeMenue");
    EXPECT_FALSE(DAT_GetFlag(DatFlag::BurnerLockedOut));
}

TEST_F(ControllerEvents, MaintenanceDueIsShownAndAcknowledged)
{
    startToBasicDisplay();
    CTL_InjectMaintenance();
    run(2000);
    EXPECT_EQ(state(), "BMA_Wartung");
    EXPECT_TRUE(DAT_GetMaintenanceDue());
    EXPECT_TRUE(DAT_GetFlag(DatFlag::MaintenanceByHours));
    // After the acknowledgement only the due message is cleared; the maintenance flag itself stays
    // set.
    DIS_SendMaintenanceAck(85);
    run(10000);
    EXPECT_TRUE(reported("242 circuit 1: maintenance message acknowledged")) << allReports();
    EXPECT_FALSE(DAT_GetMaintenanceDue());
    EXPECT_TRUE(DAT_MaintenanceFlagged()) << "the maintenance itself is still due";
}

TEST_F(ControllerEvents, APanelResetRequestRestartsThePanelOnce)
{
    startToBasicDisplay();
    CTL_InjectPanelReset();
    run(2000);
    EXPECT_TRUE(log.contains("\n*SIG_REG_RESET"));
    // The log is cleared so that a second reset signal after the restart would show up.
    log.clear();
    // The test restarts the panel itself, in the main task's place, and then waits through the
    // whole startup.
    panel.start(); // the main task's restart
    run(STARTUP_MS + 30000);
    EXPECT_FALSE(log.contains("*SIG_REG_RESET")) << "one request, one restart";
    EXPECT_EQ(EVT_CurrentState(PRIO_LINK), &DIS_Run);
}

TEST_F(ControllerEvents, WinkAndCommissioningRequestsReachThePanel)
{
    startToBasicDisplay();
    // Both requests are injected before a single run, so they reach the panel together.
    CTL_InjectWink();
    CTL_InjectCommissioning();
    run(2000);
    EXPECT_TRUE(DAT_GetFlag(DatFlag::CommissioningRequired));
    EXPECT_TRUE(DAT_GetFlag(DatFlag::CommissioningPending));
    // The wink request opened the panel's wink display, which tells the controller it winks.
    EXPECT_EQ(EVT_CurrentState(PRIO_UI), &BTC_TeilnehmerWink);
    run(7000);
    EXPECT_TRUE(reported("243: wink request served")) << allReports();
    EXPECT_FALSE(DAT_GetFlag(DatFlag::WinkRequest));
    // The wink has already been served, so clearing now only has the commissioning flag left to
    // take away.
    CTL_ClearEvents();
    run(7000);
    EXPECT_FALSE(DAT_GetFlag(DatFlag::CommissioningRequired));
}

TEST_F(ControllerEvents, AWinkRequestIsServedAndTheWinkEndsAfterAMinute)
{
    startToBasicDisplay();
    CTL_InjectWink();
    run(2000);
    EXPECT_EQ(EVT_CurrentState(PRIO_UI), &BTC_TeilnehmerWink);
    // Eighty seconds reach past the minute the wink lasts.
    run(80000);
    EXPECT_FALSE(DAT_GetFlag(DatFlag::WinkRequest));
    EXPECT_NE(EVT_CurrentState(PRIO_UI), &BTC_TeilnehmerWink);
}

} // namespace
